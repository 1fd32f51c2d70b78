/*
 * Hands the address to Qt's desktop services and returns their verdict.
 */
#include "Shell.h"

#include <QDesktopServices>

namespace platform {

bool DesktopServicesShell::openWithoutLauncher(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

}  // namespace platform
