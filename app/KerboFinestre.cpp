// libKerboFinestre.so: the program with windows (the classic window, the wizard, the dialogs of
// a person's verb lines), which kerbo loads from its own folder only when the run needs a
// window; its static libraries stay its own.

#include "CAmbienteEsecuzione.h"
#include "CAvvioProcesso.h"
#include "CCodificaNomi.h"
#include "CInterazioneUi.h"
#include "CKerboApp.h"
#include "CKerboDoc.h"
#include "FloppyAwareUiService.h"
#include "MissingQtTranslations.h"
#include "Shell.h"
#include "UiService.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

extern "C" __attribute__((visibility("default"))) int KerboFinestre(int argc, char* argv[])
{
    const bool bNonPresidiato = platform::UnattendedUiService::requestedByEnvironment();
    const bool bSenzaSchermo = !CAvvioProcesso::DisplayDisponibile();
    QApplication applicazione(argc, argv);
    // Wayland compositors find the window's icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("kerbo"));
    const CAmbienteEsecuzione ambiente(bNonPresidiato, bSenzaSchermo);

    // Qt's own dialogs speak Italian too.
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioneQt);
    platform::MissingQtTranslations traduzioniMancanti;
    QApplication::installTranslator(&traduzioniMancanti);

    platform::FloppyAwareUiService interattivo;
    platform::DesktopServicesShell desktop;
    if (!ambiente.SenzaPersona()) {
        platform::UiService::setCurrent(&interattivo);
        platform::Shell::setCurrent(&desktop);
    }
    // The documents' questions and wait dialog as the windows show them.
    CKerboDoc::ImpostaInterazionePredefinita(&CInterazioneUi::Predefinita());

    QStringList argomenti = QApplication::arguments();
    argomenti.removeFirst();
    QString strErrore;
    CCodificaNomi::OpzioneDaArgomenti(argomenti, strErrore);
    int nUscita = 0;
    {
        CKerboApp app(argomenti);
        nUscita = app.InitInstance() ? QApplication::exec() : app.CodiceUscita();
        app.ExitInstance();
    }
    CKerboDoc::ImpostaInterazionePredefinita(nullptr);
    return nUscita;
}
