// kerboext: the program the file managers run with the selection. It hosts KerboExt the way a
// file manager hosts an in-process extension, and shows the "Lumvane Kerbo" menu.

#include "KerboResources.h"
#include "Launcher.h"
#include "LauncherOptions.h"
#include "UiService.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LauncherOptions options = LauncherOptions::parse(arguments);
    if (!options.error.isEmpty()) {
        std::fputs(("kerboext: " + options.error + "\nkerboext --help spiega l'uso.\n").toUtf8().constData(), stderr);
        return 2;
    }

    const bool unattended = platform::UnattendedUiService::requestedByEnvironment();
    std::unique_ptr<QCoreApplication> application;
    if (options.command == LauncherOptions::Command::Popup) {
        if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A popup at the pointer needs to know where the pointer is, which X tells and
        // Wayland does not: under Wayland its X server shows the menu.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        if (!hasDisplay()) {
            std::fputs("kerboext: nessuno schermo su cui mostrare il menu\n", stderr);
            return 1;
        }
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kerboext"));
    QCoreApplication::setOrganizationName(QStringLiteral("Lumvane"));
    initKerboResources();

    std::unique_ptr<platform::UiService> ui(platform::UnattendedUiService::fromEnvironment());
    // The menu at the pointer is for a person; the other commands have nobody to ask.
    if (!ui && options.command == LauncherOptions::Command::Popup)
        ui = std::make_unique<platform::InteractiveUiService>();
    platform::UiService::setCurrent(ui.get());
    const int status = Launcher(options).run();
    platform::UiService::setCurrent(nullptr);
    return status;
}
