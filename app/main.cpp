#include "CAvvioProcesso.h"
#include "CCodificaNomi.h"
#include "CKerboApp.h"
#include "FloppyAwareUiService.h"
#include "MissingQtTranslations.h"
#include "Shell.h"
#include "UiService.h"
#include "UnattendedShell.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

int Stampa(std::FILE* pFlusso, const QString& strTesto, int nUscita)
{
    std::fputs(strTesto.toLocal8Bit().constData(), pFlusso);
    return nUscita;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Asked before Qt starts: the usage and the version need no display, and a window that
    // nobody can see must not wait for a person.
    QStringList aArgomentiGrezzi;
    for (int i = 1; i < argc; ++i)
        aArgomentiGrezzi << QString::fromLocal8Bit(argv[i]);
    QString strErrore;
    if (!CCodificaNomi::OpzioneDaArgomenti(aArgomentiGrezzi, strErrore))
        return Stampa(stderr, strErrore, CKerboApp::UscitaRigaErrata);
    const CAvvioProcesso avvio(aArgomentiGrezzi);
    if (avvio.Tipo() == CAvvioProcesso::Richiesta::Uso)
        return Stampa(stdout, CAvvioProcesso::TestoUso(), 0);
    if (avvio.Tipo() == CAvvioProcesso::Richiesta::Versione)
        return Stampa(stdout, CAvvioProcesso::TestoVersione(), 0);
    const bool bNonPresidiato = platform::UnattendedUiService::requestedByEnvironment();
    const bool bSenzaSchermo = !CAvvioProcesso::DisplayDisponibile();
    if (bSenzaSchermo && avvio.Interattivo())
        return Stampa(stderr, CAvvioProcesso::TestoSenzaDisplay(), CKerboApp::UscitaFallita);
    // Nothing waits for a person in an unattended run or a verb line with no screen, and
    // nothing is drawn on a screen.
    if ((bNonPresidiato || bSenzaSchermo) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication applicazione(argc, argv);
    applicazione.setApplicationName(QStringLiteral("Kerbo"));
    applicazione.setOrganizationName(QStringLiteral("Lumvane"));
    // Wayland compositors find the window's icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("kerbo"));

    // The program speaks Italian whatever the desktop's language: type names, Qt's own dialogs.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator traduzioneQt;
    if (traduzioneQt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioneQt);
    platform::MissingQtTranslations traduzioniMancanti;
    QApplication::installTranslator(&traduzioniMancanti);

    std::unique_ptr<platform::UnattendedUiService> pUi;
    platform::FloppyAwareUiService interattivo;
    std::unique_ptr<platform::Shell> pShell;
    if (bNonPresidiato) {
        pUi.reset(platform::UnattendedUiService::fromEnvironment());
        platform::UiService::setCurrent(pUi.get());
        pShell = platform::UnattendedShell::fromEnvironment();
        platform::Shell::setCurrent(pShell.get());
    } else if (bSenzaSchermo) {
        pUi.reset(platform::UnattendedUiService::forHeadlessRun());
        platform::UiService::setCurrent(pUi.get());
    } else {
        platform::UiService::setCurrent(&interattivo);
    }

    QStringList argomenti = QApplication::arguments();
    argomenti.removeFirst();
    CCodificaNomi::OpzioneDaArgomenti(argomenti, strErrore);
    int nUscita = 0;
    {
        CKerboApp app(argomenti);
        nUscita = app.InitInstance() ? QApplication::exec() : app.CodiceUscita();
        app.ExitInstance();
    }
    platform::UiService::setCurrent(nullptr);
    platform::Shell::setCurrent(nullptr);
    return nUscita;
}
