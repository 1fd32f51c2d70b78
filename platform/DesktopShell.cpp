#include "Shell.h"

#include "MimeAssociations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const QString mailProgram = QStringLiteral("xdg-email");
const QString openProgram = QStringLiteral("xdg-open");
constexpr int launcherWaitMs = 3000;

}  // namespace

QUrl DesktopShell::urlForPath(const QString& path)
{
    const QUrl address(path);
    // The scheme compares in lower case; a file name that merely holds a colon is no address.
    const QString scheme = address.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return address;
    return QUrl::fromLocalFile(path);
}

bool DesktopShell::openPath(const QString& path)
{
    if (QStandardPaths::findExecutable(openProgram).isEmpty())
        return openWithoutLauncher(urlForPath(path));
    // The launcher is watched for a moment: when no program could show the file (one that does
    // not start, a terminal program with no terminal) it says so at once, and the caller can
    // show it another way. Past that moment the program it started has taken over.
    auto* launcher = new QProcess(QCoreApplication::instance());
    launcher->setProgram(openProgram);
    launcher->setArguments({path});
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    launcher->start();
    if (!launcher->waitForStarted(launcherWaitMs)) {
        delete launcher;
        return false;
    }
    if (!launcher->waitForFinished(launcherWaitMs))
        return true;
    return launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
}

bool DesktopShell::openWithoutLauncher(const QUrl& /*address*/)
{
    return false;
}

bool DesktopShell::hasAssociatedApplication(const QString& filePath) const
{
    return MimeAssociations().hasApplicationForFile(filePath);
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool DesktopShell::canSendMail() const
{
    return !QStandardPaths::findExecutable(mailProgram).isEmpty();
}

bool DesktopShell::sendMail(const QString& attachment)
{
    return QProcess::startDetached(mailProgram, {QStringLiteral("--attach"), attachment});
}

}  // namespace platform
