// The classic window as a person starts it, offscreen: the application object with its main
// window, an archive opened in it in the flat layout (every entry a row), then the window's
// extract command over every entry, or with --selezione over half the rows (the files whose
// number ends in an even digit), the destination answered as the extract dialog would be.
// Prints to stderr the time from the command to the end of the operation and the longest time
// the window went without repainting meanwhile. Exits 0 when the command asked nothing and
// reported no failure.

#include "CChildFrame.h"
#include "CInterazioneUi.h"
#include "CKerboApp.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "CTabellaComandi.h"
#include "IdComandi.h"
#include "MisuraRidisegni.h"
#include "Shell.h"
#include "UiService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

// A classic start with no start page, tips or association question, in the flat layout.
void ScriviImpostazioni()
{
    CLVRegistro registro;
    registro.Open(QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"), true);
    for (const char* nome : {"KerboClassico", "NonMostrareAssociazioni", "Visualizzazione"})
        registro.WriteDWORD(QString::fromLatin1(nome), 1);
    for (const char* nome : {"StartPage", "MostraTrucchi"})
        registro.WriteDWORD(QString::fromLatin1(nome), 0);
}

QList<int> MetaDelleRighe(const CKerboView& lista)
{
    static const QRegularExpression pari(QStringLiteral("[02468]\\.[^.]*$"));
    QList<int> aRighe;
    for (qsizetype i = 0; i < lista.Righe().size(); ++i)
        if (pari.match(lista.Righe().at(i).m_strNome).hasMatch())
            aRighe << static_cast<int>(i);
    return aRighe;
}

// Some other window still open (the wait dialog) means the operation has not ended.
bool AltraFinestraAperta(const QWidget* pPrincipale)
{
    for (const QWidget* pFinestra : QApplication::topLevelWidgets())
        if (pFinestra != pPrincipale && pFinestra->isVisible())
            return true;
    return false;
}

// What the extract command showed from nDa on: its destination dialog first, then at most the
// information that the files were extracted. A question, a warning or an error means the run
// is no measure of a working extraction.
bool SoloAttesi(const platform::ScriptedUiService& ui, qsizetype nDa)
{
    bool bAttesi = true;
    for (qsizetype i = nDa; i < ui.shown().size(); ++i) {
        const platform::ShownDialog& mostrato = ui.shown().at(i);
        const bool bAtteso = mostrato.answer != QStringLiteral("chiuso") &&
                             (i == nDa ? mostrato.kind == QStringLiteral("dialogo")
                                       : mostrato.kind == QStringLiteral("messaggio") &&
                                             mostrato.icon == platform::MessageIcon::Information);
        if (bAtteso)
            continue;
        bAttesi = false;
        std::fprintf(stderr, "%s: %s: %s [%s]\n", qPrintable(mostrato.kind), qPrintable(mostrato.caption),
                     qPrintable(mostrato.text), qPrintable(mostrato.answer));
    }
    return bAttesi && ui.shown().size() > nDa;
}

int Estrai(CKerboApp& app, platform::ScriptedUiService& ui, const QString& strArchivio, const QString& strDestinazione,
           bool bSelezione)
{
    CMainFrame* pFrame = app.MainFrame();
    if (!pFrame || !app.ApriArchivio(strArchivio) || !pFrame->FinestraAttiva())
        return 1;
    CKerboView* pLista = pFrame->FinestraAttiva()->Lista();
    const QList<int> aRighe = bSelezione ? MetaDelleRighe(*pLista) : QList<int>();
    pLista->SelezionaRighe(aRighe);
    QApplication::processEvents();

    const qsizetype nMostrati = ui.shown().size();
    ui.addAnswer(QStringLiteral("percorso:") + strDestinazione);
    ui.addAnswer(QStringLiteral("ok"));
    MisuraRidisegni misura(pLista->VistaCorrente()->viewport());
    QElapsedTimer tempo;
    misura.Inizia();
    tempo.start();
    pFrame->Tabella()->Esegui(IdComandi::Estrai);
    while (AltraFinestraAperta(pFrame))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 nMs = tempo.elapsed();
    misura.Termina();

    std::fprintf(stderr, "righe: %d di %d\n", static_cast<int>(aRighe.size()), pLista->NumeroRighe());
    std::fprintf(stderr, "estrazione: %lld ms\n", static_cast<long long>(nMs));
    std::fprintf(stderr, "pausa pittura: %lld ms\n", static_cast<long long>(misura.PausaPitturaMs()));
    std::fprintf(stderr, "pausa ciclo: %lld ms\n", static_cast<long long>(misura.PausaTimerMs()));
    std::fprintf(stderr, "pitture: %d, altre finestre: %d\n", misura.PittureBersaglio(), misura.PittureAltreFinestre());
    return SoloAttesi(ui, nMostrati) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool bSelezione = argc == 4 && QByteArray(argv[3]) == "--selezione";
    if (argc != 3 && !bSelezione) {
        std::fprintf(stderr, "uso: bench_estrazione_finestra ARCHIVIO DESTINAZIONE [--selezione]\n");
        return 2;
    }
    QApplication applicazione(argc, argv);
    applicazione.setApplicationName(QStringLiteral("Kerbo"));
    applicazione.setOrganizationName(QStringLiteral("Lumvane"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    platform::ScriptedUiService ui;
    platform::RecordingShell shell;
    platform::UiService::setCurrent(&ui);
    platform::Shell::setCurrent(&shell);
    // The documents ask and wait in the windows' dialogs, as in the program with windows.
    CKerboDoc::ImpostaInterazionePredefinita(&CInterazioneUi::Predefinita());
    ScriviImpostazioni();

    int nUscita = 1;
    {
        CKerboApp app;
        if (app.InitInstance())
            nUscita = Estrai(app, ui, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), bSelezione);
        app.ExitInstance();
    }
    CKerboDoc::ImpostaInterazionePredefinita(nullptr);
    platform::UiService::setCurrent(nullptr);
    platform::Shell::setCurrent(nullptr);
    return nUscita;
}
