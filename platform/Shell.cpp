/*
 * Holds the process-wide shell pointer; until one is installed, callers share a DesktopShell built
 * on first use.
 */
#include "Shell.h"

namespace platform {

namespace {

Shell* installedShell = nullptr;

}  // namespace

Shell& Shell::current()
{
    if (installedShell)
        return *installedShell;
    static DesktopShell desktop;
    return desktop;
}

void Shell::setCurrent(Shell* shell)
{
    installedShell = shell;
}

}  // namespace platform
