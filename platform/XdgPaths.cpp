/*
 * Works out the user's base folders from the environment, with defaults under home, and the
 * templates folder from user-dirs.dirs. Nothing is cached or created, so each call reflects the
 * current environment and file.
 */
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace platform {

namespace {

QString environmentFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // Relative values are invalid and must be ignored.
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return fallback;
    return QDir::cleanPath(value);
}

}  // namespace

QString XdgPaths::home()
{
    return QDir::homePath();
}

QString XdgPaths::dataHome()
{
    return environmentFolder("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
}

QString XdgPaths::configHome()
{
    return environmentFolder("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
}

QString XdgPaths::templatesFolder()
{
    QFile file(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Anchored at both ends, so a line commented out with "#" does not match; the capture runs to
    // the last quote.
    static const QRegularExpression line(QStringLiteral(R"re(^\s*XDG_TEMPLATES_DIR\s*=\s*"(.*)"\s*$)re"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const auto match = line.match(in.readLine());
        if (!match.hasMatch())
            continue;
        QString folder = match.captured(1);
        folder.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        // Five is the length of "$HOME": with home /home/u, "$HOME/Modelli" becomes
        // /home/u/Modelli.
        if (folder.startsWith(QStringLiteral("$HOME")))
            folder = home() + folder.mid(5);
        if (!QDir::isAbsolutePath(folder))
            return {};
        // Cleaning drops a trailing slash, so "$HOME/" compares equal to home and gives an empty
        // result.
        folder = QDir::cleanPath(folder);
        // A templates folder equal to home means "disabled".
        return folder == QDir::cleanPath(home()) ? QString() : folder;
    }
    return {};
}

QString XdgPaths::sendToFolder()
{
    return dataHome() + QStringLiteral("/Thunar/sendto");
}

}  // namespace platform
