#include "CKerboApp.h"
#include "CUsoRigaComando.h"
#include "Shell.h"
#include "UiService.h"
#include "UnattendedShell.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char* argv[])
{
    // Answered before anything needs a display.
    int nUscitaUso = 0;
    if (CUsoRigaComando::Gestisci(argc, argv, nUscitaUso))
        return nUscitaUso;

    // Nothing waits for a person in an unattended run, and nothing is drawn on a screen.
    const bool bNonPresidiato = platform::UnattendedUiService::requestedByEnvironment();
    if (bNonPresidiato && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication applicazione(argc, argv);
    applicazione.setApplicationName(QStringLiteral("Kerbo"));
    applicazione.setOrganizationName(QStringLiteral("Lumvane"));

    // The program speaks Italian whatever the desktop's language: type names, Qt's own dialogs.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioneQt);

    std::unique_ptr<platform::UnattendedUiService> pUi;
    std::unique_ptr<platform::Shell> pShell;
    if (bNonPresidiato) {
        pUi.reset(platform::UnattendedUiService::fromEnvironment());
        platform::UiService::setCurrent(pUi.get());
        pShell = platform::UnattendedShell::fromEnvironment();
        platform::Shell::setCurrent(pShell.get());
    }

    QStringList argomenti = QApplication::arguments();
    argomenti.removeFirst();
    int nUscita = 0;
    {
        CKerboApp app(argomenti);
        if (app.InitInstance())
            nUscita = QApplication::exec();
        else
            nUscita = app.CodiceUscita();
        app.ExitInstance();
    }
    platform::UiService::setCurrent(nullptr);
    platform::Shell::setCurrent(nullptr);
    return nUscita;
}
