#include "Shell.h"

#include "MimeAssociations.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

const QString mailProgram = QStringLiteral("xdg-email");
const QString openProgram = QStringLiteral("xdg-open");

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
    if (QDesktopServices::openUrl(urlForPath(path)))
        return true;
    // Platform plugins without desktop services (offscreen, minimal) still have the launcher.
    return QProcess::startDetached(openProgram, {path});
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
