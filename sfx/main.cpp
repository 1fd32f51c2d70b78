#include "CAutoestroApp.h"
#include "UiService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Nothing waits for a person in an unattended run, and nothing is drawn on a screen.
    if (platform::UnattendedUiService::requestedByEnvironment() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Autoestro"));
    QApplication::setOrganizationName(QStringLiteral("Lumvane"));
    return CAutoestroApp().Esegui();
}
