// The options command in the running classic window: each option changed in the dialog lands
// in its setting and takes its effect on OK; Cancel changes nothing; a new user's first choices
// hold at the next start.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CAvvisoEstensione.h"
#include "CChildFrame.h"
#include "CClassicLeftView.h"
#include "CComandoOpzioni.h"
#include "CImpostazioniVista.h"
#include "CIntegrazioneShell.h"
#include "CKerboApp.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "COperazioneAggiunta.h"
#include "COptions.h"
#include "CTabellaComandi.h"
#include "IdComandi.h"

#include "Archive.h"
#include "EntryInfo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString impostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

// Writes to the store directly, without going through the dialog or the application's table in
// memory.
void Scrivi(const QString& strNome, int nValore)
{
    CLVRegistro registro;
    registro.Open(impostazioni, true);
    registro.WriteDWORD(strNome, nValore);
}

// -100 means the settings key could not be opened, and -99 is what ReadDWORD is given to hand back
// for a value it does not find. Both lie outside the values tested here, which include -1 for
// Compressione.
int Leggi(const QString& strNome)
{
    CLVRegistro registro;
    return registro.Open(impostazioni, false) ? registro.ReadDWORD(strNome, false, -99) : -100;
}

// A snapshot of the store, not of the application's table. The keys come from a fresh table, so a
// new option is covered without a change here.
QMap<QString, int> TutteLeImpostazioni()
{
    QMap<QString, int> valori;
    for (const QString& strChiave : COptions::Kerbo().Chiavi())
        valori.insert(strChiave, Leggi(strChiave));
    return valori;
}

// Reads the unnamed value of ".zip" under HKCR, the class the extension belongs to. A missing key
// gives an empty string, which simply differs from Kerbo's class name.
QString ClasseZip()
{
    CLVRegistro registro;
    registro.SetRoot(CLVRegistro::HKCR);
    return registro.Open(QStringLiteral(".zip"), false) ? registro.ReadString(QString(), false) : QString();
}

// What the file-manager extension was told, as bits: 1 menu on, 2 smart items on.
struct AvvisiEstensione {
    // One number for each call, in order of arrival, so a test can check how often the extension
    // was told as well as what.
    QList<int> aRicevuti;
    AvvisiEstensione() { Installa(); }
    // In place of the application's own handler, which registers the real extension.
    void Installa()
    {
        // The sum is formed before it is appended. Menu off with smart items on gives 0 + 2 = 2;
        // menu on with smart items off gives 1 + 0 = 1.
        CAvvisoEstensione::Imposta([this](bool bUsa, bool bSmart) { aRicevuti << (bUsa ? 1 : 0) + (bSmart ? 2 : 0); });
    }
    // The handler holds a pointer to this object, so it must be taken out before the object goes.
    ~AvvisiEstensione() { CAvvisoEstensione::Imposta({}); }
};

// The classic window of a user who has started Kerbo before, with one archive open in the tree
// layout.
struct AppOpzioni {
    // Declaration order matters here: the folder must exist before strArchivio is built from it,
    // and the test environment, declared first, outlives the application that runs in it.
    AmbienteProva ambiente;
    AvvisiEstensione estensione;
    QTemporaryDir cartella;
    std::unique_ptr<CKerboApp> pApp;
    QString strArchivio = cartella.filePath(QStringLiteral("a.zip"));

    AppOpzioni()
    {
        // These four must be in the store before Avvia. They give the classic window with no start
        // page, association question or tip, so the dialogs shown later belong to the test.
        Scrivi(QStringLiteral("KerboClassico"), 1);
        Scrivi(QStringLiteral("StartPage"), 0);
        Scrivi(QStringLiteral("NonMostrareAssociazioni"), 1);
        Scrivi(QStringLiteral("MostraTrucchi"), 0);
        Avvia();
        // The single entry lies in folder d. That suits both layouts: the tree has a folder to
        // show, and the flat list has exactly one row.
        ArchivioProva::Crea(strArchivio, {VoceProva(QStringLiteral("d\\a.txt"), "a")});
        Frame().ApriArchivio(strArchivio);
    }
    // Closes the application while the environment, the handler and the folder still exist.
    ~AppOpzioni() { Chiudi(); }
    AppOpzioni(const AppOpzioni&) = delete;
    AppOpzioni& operator=(const AppOpzioni&) = delete;

    // Returns what InitInstance gives: true when the classic window starts, false when the wizard
    // was shown instead. The recording handler is installed again after each start, so that it is
    // the one in force when the dialog is confirmed.
    bool Avvia()
    {
        pApp = std::make_unique<CKerboApp>();
        const bool bAvviata = pApp->InitInstance();
        estensione.Installa();
        return bAvviata;
    }
    // Does nothing when there is no application. ExitInstance runs before the object is destroyed.
    void Chiudi()
    {
        if (pApp)
            pApp->ExitInstance();
        pApp.reset();
    }
    // A new start: what it showed, by caption.
    QStringList Riavvia(bool* pClassico = nullptr)
    {
        // Closing comes before the count is taken, so dialogs shown on the way out are not listed
        // as shown by the new start. The store and the environment stay as they were, which is how
        // changed settings reach the new start.
        Chiudi();
        const auto nPrima = ambiente.ui.shown().size();
        const bool bClassico = Avvia();
        if (pClassico)
            *pClassico = bClassico;
        QStringList aDidascalie;
        for (auto i = nPrima; i < ambiente.ui.shown().size(); ++i)
            aDidascalie << ambiente.ui.shown().at(i).caption;
        return aDidascalie;
    }

    CMainFrame& Frame() const { return *pApp->MainFrame(); }
    CChildFrame* Attiva() const { return Frame().FinestraAttiva(); }
    // Runs the command through the frame's command table. The answer must be queued first, because
    // the dialog opens and closes inside Esegui.
    void Opzioni(const QString& strRisposta)
    {
        ambiente.ui.addAnswer(strRisposta);
        QVERIFY(Frame().Tabella()->Esegui(IdComandi::Configura));
    }
    QStringList Didascalie() const { return ambiente.Mostrati(QStringLiteral("dialogo")); }
};

// Names the check VerificaEffetto makes for a row of the data table. Rows store it as an int and
// the test casts it back.
enum Effetto {
    Nessuno,
    FinestraPiatta,
    StileNuovaLista,      // the view type of a list made afterwards
    LivelloCompressione,  // the level new entries get
    Associazione,         // 1: ".zip" written for Kerbo and for the desktop
    Collegamento,         // 1: the "Send To" shortcut exists
    Estensione,           // what the extension was told
    NotaPassword,         // 1: the note follows a password
    SoloNome,             // what the list reads
    RiavvioWizard,
    RiavvioStartPage,
    RiavvioTrucco,
    RiavvioDomanda,  // the association question
};

}  // namespace

// The tests with an open window use AppOpzioni. Those that need an empty settings store build
// their own AmbienteProva instead.
class TestComandoOpzioni : public QObject {
    Q_OBJECT
private slots:
    void opzioneImpostazioneEffetto_data();
    void opzioneImpostazioneEffetto();
    void annullaNonCambiaNulla();
    void okSenzaCambiScriveOgniChiave();
    void layoutDiOgniFinestra();
    void nuovoUtente();

private:
    // Kept out of the slots section, since Qt Test would otherwise try to run it as a test of its
    // own.
    void VerificaEffetto(AppOpzioni& prova, Effetto effetto, int nAtteso);
};

// A row gives the items clicked, the key and value they must leave in the store, and the effect to
// look for. With empty voci nothing is clicked, and OK alone must leave the value shown.
void TestComandoOpzioni::opzioneImpostazioneEffetto_data()
{
    QTest::addColumn<int>("prima");  // written before the dialog opens; -1: left as it is
    QTest::addColumn<QString>("voci");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("valore");
    QTest::addColumn<int>("effetto");
    QTest::addColumn<int>("atteso");

    QTest::newRow("solo lista") << -1 << "Solo Lista di File"
                                << "Visualizzazione" << 1 << int(FinestraPiatta) << 1;
    QTest::newRow("stile lista") << -1 << "Lista"
                                 << "Stile" << 3 << int(StileNuovaLista) << 3;
    QTest::newRow("stile icone piccole") << -1 << "Icone Piccole"
                                         << "Stile" << 2 << int(StileNuovaLista) << 2;
    QTest::newRow("compressione minima") << -1 << "Compressione Minima"
                                         << "Compressione" << 0 << int(LivelloCompressione) << 0;
    QTest::newRow("compressione massima") << -1 << "Compressione Massima"
                                          << "Compressione" << 9 << int(LivelloCompressione) << 9;
    QTest::newRow("compressione veloce") << -1 << "Compressione Veloce"
                                         << "Compressione" << 1 << int(LivelloCompressione) << 1;
    // The first start answered the association question with No.
    QTest::newRow("associa") << -1 << "Associa Lumvane Kerbo ai Files .zip"
                             << "AssociaZip" << 1 << int(Associazione) << 1;
    QTest::newRow("non associa") << -1 << ""
                                 << "AssociaZip" << 0 << int(Associazione) << 0;
    QTest::newRow("invia a") << -1 << "Metti Lumvane Kerbo nell'Invia a (Send To)"
                             << "NelSendTo" << 1 << int(Collegamento) << 1;
    // The reverse of the row above: the setting is first written as 1, so the click clears it and
    // the shortcut must go.
    QTest::newRow("non invia a") << 1 << "Metti Lumvane Kerbo nell'Invia a (Send To)"
                                 << "NelSendTo" << 0 << int(Collegamento) << 0;
    // Switching the menu off leaves the smart items on, so the extension is told 2. The next row
    // is the opposite case and gives 1.
    QTest::newRow("estensioni spente") << -1 << "Attiva le estensioni di Lumvane Kerbo"
                                       << "UsaShellExt" << 0 << int(Estensione) << 2;
    QTest::newRow("smart spento") << -1 << "Mostra Scompatta intelligente nelle estensioni"
                                  << "ShellSmart" << 0 << int(Estensione) << 1;
    QTest::newRow("avvertimento password") << -1 << ""
                                           << "AvvertimentoPassword" << 1 << int(NotaPassword) << 1;
    QTest::newRow("senza avvertimento password") << -1 << "Mostra l'avvertimento sull'inserimento della Password"
                                                 << "AvvertimentoPassword" << 0 << int(NotaPassword) << 0;
    QTest::newRow("selezione solo nome") << -1 << "Seleziona i file della lista cliccando solo sul nome"
                                         << "SelezioneSoloNome" << 1 << int(SoloNome) << 1;
    QTest::newRow("wizard") << -1 << "Utilizza al prossimo riavvio Lumvane Kerbo Wizard"
                            << "KerboClassico" << 0 << int(RiavvioWizard) << 1;
    // Clicking the start mode already chosen clears it to 0, so this row ends in the same wizard
    // start as the one above.
    QTest::newRow("classico tolto") << -1 << "Utilizza al prossimo riavvio Lumvane Kerbo Classico"
                                    << "KerboClassico" << 0 << int(RiavvioWizard) << 1;
    QTest::newRow("pagina di benvenuto") << -1 << "Mostra la Pagina di Benvenuto all'avvio"
                                         << "StartPage" << 1 << int(RiavvioStartPage) << 1;
    QTest::newRow("trucchi") << -1 << "Mostra i trucchi all'avvio"
                             << "MostraTrucchi" << 1 << int(RiavvioTrucco) << 1;
    // The fixture stores 0, so 1 is written first to give the click something to switch off.
    QTest::newRow("trucchi spenti") << 1 << "Mostra i trucchi all'avvio"
                                    << "MostraTrucchi" << 0 << int(RiavvioTrucco) << 0;
    // The fixture stores 1, meaning do not ask. The click clears it, and the question must come
    // back at the next start.
    QTest::newRow("chiedi associazione") << -1 << "Non chiedere di ripristinare le associazioni all'avvio"
                                         << "NonMostrareAssociazioni" << 0 << int(RiavvioDomanda) << 1;
    // For this row and the next just the stored value is checked; with Nessuno the last column is
    // not used.
    QTest::newRow("tema") << -1 << "Tema Vela Kerbo"
                          << "Skin" << 0 << int(Nessuno) << 0;
    QTest::newRow("cifratura aes") << -1 << "Cifra con AES-256 (più sicura, non letta dai programmi più vecchi)"
                                   << "CifraturaAES" << 1 << int(Nessuno) << 0;
}

// Changes one option through the dialog, then checks the store, the application's table and the
// effect, in that order.
void TestComandoOpzioni::opzioneImpostazioneEffetto()
{
    QFETCH(int, prima);
    QFETCH(QString, voci);
    QFETCH(QString, chiave);
    QFETCH(int, valore);
    QFETCH(int, effetto);
    QFETCH(int, atteso);

    AppOpzioni prova;
    QVERIFY(prova.Attiva() && prova.Attiva()->LayoutEsplora());
    // Written while the application is running, so it counts because the dialog takes its values
    // from the store. In the row "trucchi spenti" the 1 written here becomes 0 on the click;
    // starting from the fixture's 0, the click would give 1.
    if (prima >= 0)
        Scrivi(chiave, prima);
    // Writing the setting does not create the shortcut, so it is made here. Otherwise the later
    // check that it is gone would prove nothing.
    if (effetto == Collegamento && prima == 1)
        QVERIFY(CIntegrazioneShell(QCoreApplication::applicationFilePath()).CreaCollegamentoInviaA());
    // Set before the dialog opens, so that the flat layout check can see it carried over to the
    // new window.
    prova.Attiva()->Documento().ImpostaPassword(QStringLiteral("segreta"));

    prova.Opzioni(QStringLiteral("testo:") + voci);
    QCOMPARE(prova.Didascalie().last(), QString("Opzioni"));
    // The stored value and the table the running windows read must agree.
    QCOMPARE(Leggi(chiave), valore);
    QCOMPARE(prova.pApp->m_opzioni.Valore(chiave), valore);
    VerificaEffetto(prova, Effetto(effetto), atteso);
}

// For the restart effects, prova.pApp is a new object after Riavvia, so pointers taken from the
// old application must not be used past that call.
void TestComandoOpzioni::VerificaEffetto(AppOpzioni& prova, Effetto effetto, int nAtteso)
{
    switch (effetto) {
    case Nessuno:
        break;
    case FinestraPiatta: {
        // The same archive, now in a window of the flat layout, its password kept.
        QCOMPARE(prova.Frame().Finestre().size(), 1);
        CChildFrame* pFinestra = prova.Attiva();
        QVERIFY(!pFinestra->LayoutEsplora());
        QVERIFY(pFinestra->Pannello());
        QCOMPARE(pFinestra->Documento().Percorso(), prova.strArchivio);
        QCOMPARE(pFinestra->Documento().Password(), QString("segreta"));
        // The flat list shows the file from folder d directly, hence one row.
        QCOMPARE(pFinestra->Lista()->Righe().size(), 1);
        break;
    }
    case StileNuovaLista: {
        // The open window keeps its view; the next list takes the new one.
        QCOMPARE(prova.Attiva()->Lista()->m_nStile, 0);
        const QString strAltro = prova.cartella.filePath(QStringLiteral("b.zip"));
        QVERIFY(ArchivioProva::Crea(strAltro, {VoceProva(QStringLiteral("b.txt"), "b")}));
        QVERIFY(prova.Frame().ApriArchivio(strAltro));
        QCOMPARE(prova.Attiva()->Lista()->m_nStile, nAtteso);
        break;
    }
    case LivelloCompressione: {
        QCOMPARE(prova.pApp->Compressione(), nAtteso);
        const QString strFile = prova.cartella.filePath(QStringLiteral("nuovo.txt"));
        // Long and repetitive, so that compressing it clearly pays off and the method tells the
        // levels apart.
        ArchivioProva::Scrivi(strFile, QByteArray("compressibile ").repeated(400));
        CKerboDoc& doc = prova.Attiva()->Documento();
        // Clears the password set by the calling test, so the file is added without it.
        doc.ImpostaPassword({});
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.aFile = {strFile};
        QVERIFY(COperazioneAggiunta(doc, *prova.pApp).Esegui(richiesta));
        // The added file is expected as the last entry, at index count minus one; the name check
        // confirms it before the method is read.
        const zip::EntryInfo* pInfo = doc.Voce(doc.NumeroFile() - 1);
        QVERIFY(pInfo);
        QCOMPARE(pInfo->name, std::string("nuovo.txt"));
        // In the ZIP format, method 0 is stored and 8 is deflated. Level 0 must give 0, while
        // levels 1 and 9 both give 8.
        QCOMPARE(int(pInfo->method), nAtteso == 0 ? 0 : 8);
        break;
    }
    case Associazione:
        // Comparing two truth values lets one line serve both rows: with 0 expected, the class
        // must not be Kerbo's and the desktop entry must not exist.
        QCOMPARE(ClasseZip() == QStringLiteral("Kerbo.Archivio.Zip"), nAtteso == 1);
        QCOMPARE(QFileInfo::exists(CIntegrazioneShell::PercorsoVoceDesktop()), nAtteso == 1);
        break;
    case Collegamento:
        QCOMPARE(QFileInfo::exists(CIntegrazioneShell::PercorsoCollegamentoInviaA()), nAtteso == 1);
        break;
    case Estensione:
        // Compares the whole list, so a second call on the same OK fails the test as well as a
        // wrong value.
        QCOMPARE(prova.estensione.aRicevuti, QList<int>{nAtteso});
        break;
    case NotaPassword: {
        // Two answers are queued: the password itself, then OK for the note that may follow it.
        prova.ambiente.ui.addAnswer(QStringLiteral("testo:abc"));
        prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
        prova.Attiva()->Documento().ChiediPassword();
        QCOMPARE(prova.Didascalie().contains(QStringLiteral("Note sulla Password")), nAtteso == 1);
        break;
    }
    case SoloNome:
        QCOMPARE(CImpostazioniVista::Opzione(QStringLiteral("SelezioneSoloNome")), nAtteso);
        break;
    case RiavvioWizard: {
        // Starts as true, the opposite of what a wizard start must report, so the comparison
        // cannot pass by chance.
        bool bClassico = true;
        const QStringList aMostrati = prova.Riavvia(&bClassico);
        QCOMPARE(aMostrati.contains(QStringLiteral("Lumvane Kerbo Wizard")), nAtteso == 1);
        QCOMPARE(bClassico, nAtteso != 1);
        break;
    }
    case RiavvioStartPage:
        prova.Riavvia();
        // Read after the restart, from the new application.
        QCOMPARE(prova.pApp->m_pStartPage != nullptr, nAtteso == 1);
        break;
    case RiavvioTrucco:
        QCOMPARE(prova.Riavvia().contains(QStringLiteral("Trucco del Giorno :")), nAtteso == 1);
        break;
    case RiavvioDomanda: {
        // Another program took ".zip" meanwhile.
        CLVRegistro classi;
        // With ".zip" in another program's hands there is an association to restore, so the
        // question has a reason to appear.
        classi.SetRoot(CLVRegistro::HKCR);
        QVERIFY(classi.Create(QStringLiteral(".zip")));
        QVERIFY(classi.WriteString(QString(), QStringLiteral("Altro.Zip")));
        QCOMPARE(prova.Riavvia().contains(QStringLiteral("Associazione degli Zip")), nAtteso == 1);
        break;
    }
    }
}

// Compares the store, the table in memory, the window, the level, the shortcut and the extension's
// calls before and after cancelling.
void TestComandoOpzioni::annullaNonCambiaNulla()
{
    AppOpzioni prova;
    // An OK without clicks first writes all the keys, so the snapshot below holds real values and
    // not the markers for missing ones.
    prova.Opzioni(QStringLiteral("ok"));
    const QMap<QString, int> prima = TutteLeImpostazioni();
    CChildFrame* pFinestra = prova.Attiva();
    const int nLivello = prova.pApp->Compressione();
    const bool bCollegamento = QFileInfo::exists(CIntegrazioneShell::PercorsoCollegamentoInviaA());
    // Forgets what the OK above may have caused, so that anything received later comes from a
    // cancelled dialog.
    prova.estensione.aRicevuti.clear();

    // Clicks on many items, then Annulla; then the dialog closed with nothing clicked.
    platform::DialogAnswer risposta;
    // The items in the text, separated by "|", are clicked first; the button then closes the
    // dialog with Cancel.
    risposta.button = platform::Answer::Cancel;
    risposta.hasText = true;
    risposta.text =
        QStringLiteral("Solo Lista di File|Compressione Minima|Metti Lumvane Kerbo nell'Invia a (Send To)|"
                       "Attiva le estensioni di Lumvane Kerbo|Utilizza al prossimo riavvio Lumvane Kerbo Wizard|"
                       "Mostra i trucchi all'avvio");
    prova.ambiente.ui.addAnswer(risposta);
    // The first pass uses up the queued answer, and the second runs with none left.
    for (int nVolta = 0; nVolta < 2; ++nVolta) {
        QVERIFY(prova.Frame().Tabella()->Esegui(IdComandi::Configura));
        QCOMPARE(TutteLeImpostazioni(), prima);
        // The table the windows read is back as well.
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            QCOMPARE(prova.pApp->m_opzioni.Valore(it.key()), it.value());
        // The same pointer means the window was kept and not rebuilt in the same layout.
        QCOMPARE(prova.Attiva(), pFinestra);
        QVERIFY(pFinestra->LayoutEsplora());
        QCOMPARE(prova.pApp->Compressione(), nLivello);
        QCOMPARE(QFileInfo::exists(CIntegrazioneShell::PercorsoCollegamentoInviaA()), bCollegamento);
        QVERIFY(prova.estensione.aRicevuti.isEmpty());
    }
}

// Runs the command without an application or a parent window, on an empty store. A key left out on
// OK would read as a missing value and fail the comparison with a fresh table.
void TestComandoOpzioni::okSenzaCambiScriveOgniChiave()
{
    AmbienteProva ambiente;
    COptions opzioni = COptions::Kerbo();
    ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(CComandoOpzioni(opzioni, nullptr, QCoreApplication::applicationFilePath()).Esegui());
    const COptions predefinite = COptions::Kerbo();
    for (const QString& strChiave : predefinite.Chiavi())
        QCOMPARE(Leggi(strChiave), predefinite.Valore(strChiave));
    // "(*)" marks the chosen item in the dialog's transcript, so the classic start mode is the one
    // offered by default.
    QVERIFY(ambiente.ui.shown().last().text.contains(
        QStringLiteral("(*) Utilizza al prossimo riavvio Lumvane Kerbo Classico")));
}

// Three windows are open: the start page and two archives. A layout change must reach the archive
// in the background too, and keep the start page and the active archive.
void TestComandoOpzioni::layoutDiOgniFinestra()
{
    AppOpzioni prova;
    CChildFrame* pStart = prova.Frame().ApriStartPage();
    const QString strSeconda = prova.cartella.filePath(QStringLiteral("b.zip"));
    QVERIFY(ArchivioProva::Crea(strSeconda, {VoceProva(QStringLiteral("b.txt"), "b")}));
    QVERIFY(prova.Frame().ApriArchivio(strSeconda));
    // The first archive is the active one.
    QVERIFY(prova.Frame().ApriArchivio(prova.strArchivio));
    QCOMPARE(prova.Attiva()->Documento().Percorso(), prova.strArchivio);

    prova.Opzioni(QStringLiteral("testo:Solo Lista di File"));
    QStringList aPercorsi;
    // The start page is left out of this check because it holds no archive; further down it must
    // still be the same window.
    for (CChildFrame* pFinestra : prova.Frame().Finestre()) {
        if (pFinestra == pStart)
            continue;
        QVERIFY(!pFinestra->LayoutEsplora());
        aPercorsi << pFinestra->Documento().Percorso();
    }
    // Sorted because the windows may come back in a different order. Both archives lie in the same
    // folder, so a.zip comes before b.zip.
    aPercorsi.sort();
    QCOMPARE(aPercorsi, (QStringList{prova.strArchivio, strSeconda}));
    QCOMPARE(prova.Attiva()->Documento().Percorso(), prova.strArchivio);
    QCOMPARE(prova.Frame().StartPage(), pStart);
    QCOMPARE(prova.Frame().Finestre().size(), 3);

    // Back to the tree layout: flat windows come back with the tree; none is left over.
    prova.Opzioni(QStringLiteral("testo:Come Esplora Risorse con Stile :"));
    // Still three, so each flat window was replaced and not joined by a second one. The loop
    // includes the start page, which reports the tree layout as well.
    QCOMPARE(prova.Frame().Finestre().size(), 3);
    for (CChildFrame* pFinestra : prova.Frame().Finestre())
        QVERIFY(pFinestra->LayoutEsplora());
    // The archive that was not active is still open after both changes.
    QCOMPARE(prova.pApp->FinestraAperta(strSeconda) != nullptr, true);
}

// Goes from the wizard start, through the options dialog, to a second start that must open the
// classic window in the flat layout.
void TestComandoOpzioni::nuovoUtente()
{
    // A fresh settings store: the first start is the wizard.
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strArchivio = cartella.filePath(QStringLiteral("primo.zip"));
    QVERIFY(ArchivioProva::Crea(strArchivio, {VoceProva(QStringLiteral("d\\a.txt"), "a")}));
    {
        // The block ends the first application before the second is created; the two share nothing
        // but the settings store.
        CKerboApp app;
        // False here means the wizard took the place of the classic window.
        QVERIFY(!app.InitInstance());
        QVERIFY(ambiente.Mostrati("dialogo").contains(QStringLiteral("Lumvane Kerbo Wizard")));
        // The classic start mode is what the dialog offers; the flat list is chosen.
        ambiente.ui.addAnswer(QStringLiteral("testo:Solo Lista di File"));
        QVERIFY(CComandoOpzioni(app.m_opzioni, app.MainFrame(), QCoreApplication::applicationFilePath()).Esegui());
        app.ExitInstance();
    }
    // The start mode was not clicked, yet OK stores the value on offer, and that is what turns the
    // next start into a classic one.
    QCOMPARE(Leggi("KerboClassico"), 1);
    QCOMPARE(Leggi("Visualizzazione"), 1);

    // The wizard of the first start is already in the list, so the check below begins after it.
    const auto nPrima = ambiente.ui.shown().size();
    // The path stands for a file given on the command line: the second start must open it without
    // being asked.
    CKerboApp app({strArchivio});
    QVERIFY(app.InitInstance());
    QVERIFY(app.m_bClassico);
    for (auto i = nPrima; i < ambiente.ui.shown().size(); ++i)
        QVERIFY(ambiente.ui.shown().at(i).caption != QStringLiteral("Lumvane Kerbo Wizard"));
    CChildFrame* pFinestra = app.MainFrame()->FinestraAttiva();
    QVERIFY(pFinestra);
    QCOMPARE(pFinestra->Documento().Percorso(), strArchivio);
    QVERIFY(!pFinestra->LayoutEsplora());
    QVERIFY(pFinestra->Pannello());
    app.ExitInstance();
}

QTEST_MAIN(TestComandoOpzioni)
#include "tst_comando_opzioni.moc"
