/*
 * Qt Test cases that drive the classic main window and check the HTML pages it fills for the flat
 * layout's side pane and for the start page. FinestraConPagine gives the window a private copy of
 * the page folder, so a test acts on the window (a click, a link, a change to the recent files)
 * and then reads the marked sections back from the page files on disk. Links on the start page
 * become commands, and GestoreRegistrato notes what passes the window and reaches the application.
 * Updates of the start page are posted, so the checks that follow one wait for the event loop. The
 * last test uses a real CKerboApp in place of the fixture.
 */
#include "BancoFinestra.h"

#include "CClassicLeftView.h"
#include "CKerboApp.h"
#include "CLVRegistro.h"
#include "CLeftStartPage.h"
#include "CStartPage.h"
#include "CVistaDettagli.h"
#include "CartellaProgrammaProva.h"
#include "IdComandi.h"

#include <QFocusEvent>
#include <QMdiArea>
#include <QSignalSpy>

namespace {

// Cuts out what stands between a pair of comment markers. In "<!--NOME-->b.txt<!--/NOME-->" the
// opening marker is at 0 and 11 characters long and the closing one at 16, so mid(11, 16 - 0 - 11)
// gives the 5 characters "b.txt".
QByteArray Sezione(const QByteArray& pagina, const char* nome)
{
    const QByteArray apertura = QByteArray("<!--") + nome + "-->";
    const qsizetype nInizio = pagina.indexOf(apertura);
    const qsizetype nFine = pagina.indexOf(QByteArray("<!--/") + nome + "-->");
    // A missing marker must not look like an empty section: the tests compare with QByteArray() to
    // check that a section is there and blank, and this text makes that comparison fail.
    if (nInizio < 0 || nFine < 0)
        return "(manca)";
    return pagina.mid(nInizio + apertura.size(), nFine - nInizio - apertura.size());
}

// The application's last stop on the route: records the commands that reach it.
class GestoreRegistrato : public IGestoreComandi {
public:
    bool AggiornaComando(int nComando, CStatoComando&) override
    {
        // Both ends of the range count. The state object is left as it came.
        return nComando >= IdComandi::FileRecente1 && nComando <= IdComandi::FileRecente16;
    }
    // Takes whatever number arrives, with no range check, so a command that the window should have
    // handled itself also lands in the list and fails the comparison in linkDellaStartPage.
    bool EseguiComando(int nComando) override
    {
        m_aComandi << nComando;
        return true;
    }
    // In order of arrival and with repeats, so a command sent twice shows as two items.
    QList<int> m_aComandi;
};

// A main window whose page folder is a copy of the shipped one, with a recent-files list.
struct FinestraConPagine : BancoFinestra {
    CartellaProgrammaProva programma;
    QStringList aRecenti;
    GestoreRegistrato applicazione;

    // The base is built before this body runs, so pFrame can be used here. The page folder has to
    // be set before a test opens a window, or the panes would not work on the copy that Voce and
    // Recente read.
    FinestraConPagine()
    {
        pFrame->ImpostaCartellaProgramma(programma.Percorso());
        // The list is read at each call, not copied, so a test changes aRecenti and then asks for
        // an update. value() gives an empty string past the end: with two names, index 2 yields
        // QString().
        pFrame->ImpostaFileRecenti([this](int nIndice) { return aRecenti.value(nIndice); });
        pFrame->ImpostaGestoreApplicazione(&applicazione);
    }
    // Flat layout: the side pane beside the list.
    CChildFrame* ApriPiatto(const QString& strNome)
    {
        // Written before Apri, so that the window being opened finds the setting.
        platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 1);
        // The sizes come out exact with one decimal: 1536 / 1024 is 1.5 and 4096 / 1024 is 4.0,
        // the texts the pane is checked for.
        return Apri(strNome, {VoceProva(QStringLiteral("docs\\a.txt"), QByteArray(1536, 'a'), {}, 0),
                              VoceProva(QStringLiteral("b.txt"), QByteArray(4096, 'b'))});
    }
    // Reads the page file from disk and not the widget, so a test can tell what was written from
    // what is displayed.
    QByteArray Voce(const char* nome) const
    {
        return Sezione(programma.Leggi(QStringLiteral("visclassica.htm")), nome);
    }
    QByteArray Recente(const char* nome) const
    {
        return Sezione(programma.Leggi(QStringLiteral("leftstart.htm")), nome);
    }
};

// The first row with that name, or -1. Clic uses the result as a row of the view's model, which
// relies on the model keeping the order of Righe().
int Riga(const CKerboView& lista, const QString& strNome)
{
    for (int i = 0; i < lista.Righe().size(); ++i)
        if (lista.Righe().at(i).m_strNome == strNome)
            return i;
    return -1;
}

// A click on a row of the view shown.
void Clic(CKerboView& lista, int nRiga)
{
    // Asked for at each click, because a change of style puts another view in its place.
    QAbstractItemView* pVista = lista.VistaCorrente();
    // visualRect is in viewport coordinates, which is why the click is sent to the viewport and
    // not to the view.
    const QRect rettangolo = pVista->visualRect(pVista->model()->index(nRiga, 0));
    // Far enough apart in time not to make a double click of two single ones.
    QTest::mouseClick(pVista->viewport(), Qt::LeftButton, {}, rettangolo.center(),
                      QApplication::doubleClickInterval() + 10);
}

// The application test calls this before InitInstance, so that the values are there when the
// application starts.
void ScriviImpostazione(const QString& strNome, int nValore)
{
    CLVRegistro registro;
    registro.Open(QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"), true);
    registro.WriteDWORD(strNome, nValore);
}

}  // namespace

// The HTML panes inside the classic window: the flat layout's side pane and the start page.
class TestRiquadriFinestra : public QObject {
    Q_OBJECT
private slots:
    void pannelloMostraLaVoceCliccata();
    void pannelloInoltraIComandi();
    void startPageNelMenuPrincipale();
    void linkDellaStartPage_data();
    void linkDellaStartPage();
    void recentiSeguonoLaLista();
    void stiliRicaricati();
    void chiusuraAzzeraLaStartPageDellApplicazione();
};

void TestRiquadriFinestra::pannelloMostraLaVoceCliccata()
{
    FinestraConPagine prova;
    CChildFrame* pFinestra = prova.ApriPiatto(QStringLiteral("p.zip"));
    QVERIFY(pFinestra);
    pFinestra->showMaximized();
    CClassicLeftView* pPannello = pFinestra->Pannello();
    QVERIFY(pPannello);
    // It starts with the empty page, shown.
    QCOMPARE(pPannello->Titolo(), QStringLiteral("visclassica"));
    QCOMPARE(prova.Voce("NOME"), QByteArray());

    CKerboView& lista = *pFinestra->Lista();
    // The two clicks are made in different views, large icons and then details, so both have to
    // report the clicked row to the pane.
    prova.Tabella().Esegui(IdComandi::IconeGrandi);
    Clic(lista, Riga(lista, QStringLiteral("a.txt")));
    QCOMPARE(prova.Voce("NOME"), QByteArray("docs\\a.txt"));
    QCOMPARE(prova.Voce("DIMORI"), QByteArray("1.5 Kb"));
    QCOMPARE(prova.Voce("DIMCOM"), QByteArray("1.5 Kb"));
    QVERIFY(pPannello->toPlainText().contains(QStringLiteral("docs\\a.txt")));

    prova.Tabella().Esegui(IdComandi::Dettagli);
    Clic(lista, Riga(lista, QStringLiteral("b.txt")));
    QCOMPARE(prova.Voce("NOME"), QByteArray("b.txt"));
    QCOMPARE(prova.Voce("DIMORI"), QByteArray("4.0 Kb"));
    // The old name must be gone from the displayed text too: the pane has to reload its page, not
    // just have the file rewritten.
    QVERIFY(!pPannello->toPlainText().contains(QStringLiteral("docs\\a.txt")));

    // A click on empty space keeps the last entry.
    QTest::mouseClick(lista.VistaDettagli()->viewport(), Qt::LeftButton, {},
                      lista.VistaDettagli()->viewport()->rect().bottomRight() - QPoint(2, 2),
                      QApplication::doubleClickInterval() + 10);
    QCOMPARE(prova.Voce("NOME"), QByteArray("b.txt"));
}

void TestRiquadriFinestra::pannelloInoltraIComandi()
{
    FinestraConPagine prova;
    CChildFrame* pFinestra = prova.ApriPiatto(QStringLiteral("c.zip"));
    QVERIFY(pFinestra);
    CClassicLeftView* pPannello = pFinestra->Pannello();
    CKerboView& lista = *pFinestra->Lista();
    QFocusEvent focus(QEvent::FocusIn);
    // The focus event is sent by hand, so the active pane does not depend on whether the desktop
    // really gives the window the focus.
    QApplication::sendEvent(pPannello, &focus);
    QCOMPARE(pFinestra->PaneAttivo(), static_cast<QWidget*>(pPannello));
    QCOMPARE(pFinestra->GestorePaneAttivo(), static_cast<IGestoreComandi*>(pPannello));

    // Test: every row, not only the selected one.
    lista.SelezionaRighe({Riga(lista, QStringLiteral("b.txt"))});
    // Queued before the command, because the dialog is shown and answered inside Esegui.
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Verifica));
    // The archive has two entries and one was selected, so a count of 2 shows that the pane
    // widened the selection before the test ran.
    QCOMPARE(lista.IndiciSelezionati().size(), 2);
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);

    // Extract: a folder left in m_strSottocartella is not stripped from the names.
    lista.SelezionaRighe({Riga(lista, QStringLiteral("a.txt"))});
    lista.m_strSottocartella = QStringLiteral("\\docs");
    const QString strDestinazione = prova.Percorso(QStringLiteral("dest"));
    prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strDestinazione);
    QVERIFY(prova.Tabella().Esegui(IdComandi::EstraiBarra));
    QVERIFY(QFileInfo::exists(strDestinazione + QStringLiteral("/docs/a.txt")));
    // With "\docs" stripped, docs\a.txt would have landed here. The next check shows that
    // extraction, unlike the test command, keeps to the selected row.
    QVERIFY(!QFileInfo::exists(strDestinazione + QStringLiteral("/a.txt")));
    QVERIFY(!QFileInfo::exists(strDestinazione + QStringLiteral("/b.txt")));

    // Any other archive command goes to the list as it is; F6 goes back to the list.
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Proprieta));
    QVERIFY(prova.Tabella().Esegui(IdComandi::RiquadroSuccessivo));
    QCOMPARE(pFinestra->PaneAttivo(), static_cast<QWidget*>(&lista));
}

void TestRiquadriFinestra::startPageNelMenuPrincipale()
{
    FinestraConPagine prova;
    CChildFrame* pStart = prova.pFrame->ApriStartPage();
    QVERIFY(pStart);
    QCOMPARE(prova.pFrame->StartPage(), pStart);
    QVERIFY(pStart->m_bPaginaIniziale);
    // A start page has no list, so code that walks the windows must expect a null Lista().
    QVERIFY(!pStart->Lista());
    QVERIFY(pStart->isMaximized());
    QVERIFY(!prova.pFrame->MenuArchivio());
    QCOMPARE(pStart->Documento().Titolo(), QStringLiteral("Benvenuto in Lumvane Kerbo"));
    QCOMPARE(prova.pFrame->windowTitle(), QStringLiteral("Lumvane Kerbo v.1.03 - [Benvenuto in Lumvane Kerbo]"));
    QCOMPARE(pStart->DestraStartPage()->Titolo(), QStringLiteral("start"));
    QCOMPARE(pStart->SinistraStartPage()->Titolo(), QStringLiteral("leftstart"));
    // No archive here: its commands are grayed, "Guarda" too; the window itself closes.
    for (int nComando :
         {IdComandi::Estrai, IdComandi::Verifica, IdComandi::Guarda, IdComandi::Dettagli, IdComandi::Invia})
        QVERIFY2(!prova.Abilitato(nComando), qPrintable(QString::number(nComando)));
    for (int nComando : {IdComandi::Nuovo, IdComandi::Apri, IdComandi::Chiudi})
        QVERIFY2(prova.Abilitato(nComando), qPrintable(QString::number(nComando)));

    // An archive opened beside it brings the archive menu.
    QVERIFY(prova.Apri(QStringLiteral("m.zip"), {VoceProva(QStringLiteral("x.txt"), "x")}));
    QVERIFY(prova.pFrame->MenuArchivio());
    // The archive menu follows the active window: the archive is still open here, yet activating
    // the start page takes its menu away.
    prova.pFrame->AreaMdi()->setActiveSubWindow(pStart);
    QVERIFY(!prova.pFrame->MenuArchivio());
}

// Each row is a link, the pane it is followed in and its outcome. The upper-case row checks that
// the case of "app" does not matter. "file2" is the second recent file, hence FileRecente1 + 1,
// and opens nothing here because the recording handler just notes it.
void TestRiquadriFinestra::linkDellaStartPage_data()
{
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<bool>("bSinistra");
    QTest::addColumn<QString>("strArchivio");  // the archive the link leaves open, if any
    QTest::addColumn<int>("nApplicazione");    // the command that reaches the application, 0 none
    QTest::newRow("nuovo") << QStringLiteral("app:nuovo") << false << QStringLiteral("nuovo.zip") << 0;
    QTest::newRow("APP:nuovo") << QStringLiteral("APP:nuovo") << false << QStringLiteral("nuovo.zip") << 0;
    QTest::newRow("apri") << QStringLiteral("app:apri") << false << QStringLiteral("esistente.zip") << 0;
    QTest::newRow("file2") << QStringLiteral("app:file2") << true << QString() << int(IdComandi::FileRecente1 + 1);
}

void TestRiquadriFinestra::linkDellaStartPage()
{
    QFETCH(QString, destinazione);
    QFETCH(bool, bSinistra);
    QFETCH(QString, strArchivio);
    QFETCH(int, nApplicazione);
    FinestraConPagine prova;
    prova.aRecenti = {QStringLiteral("/a/uno.zip"), QStringLiteral("/a/due.zip")};
    // Made for all the rows, though it is "apri" that opens it. nuovo.zip is not made, so its
    // presence later shows that the link created it.
    QVERIFY(ArchivioProva::Crea(prova.Percorso(QStringLiteral("esistente.zip")),
                                {VoceProva(QStringLiteral("e.txt"), "e")}));
    CChildFrame* pStart = prova.pFrame->ApriStartPage();
    if (!strArchivio.isEmpty())
        prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + prova.Percorso(strArchivio));

    // The casts give both branches the common base type, which the conditional operator needs.
    CHtmlCtrl* pPagina = bSinistra ? static_cast<CHtmlCtrl*>(pStart->SinistraStartPage())
                                   : static_cast<CHtmlCtrl*>(pStart->DestraStartPage());
    // Stands for a click on the link: the page must turn the address into a command and not load
    // it.
    pPagina->setSource(QUrl(destinazione));

    // For rows with 0 the list must be empty, so a command the window handles must not go on to
    // the application as well.
    QCOMPARE(prova.applicazione.m_aComandi, nApplicazione ? QList<int>{nApplicazione} : QList<int>{});
    if (!strArchivio.isEmpty()) {
        const QString strPercorso = prova.Percorso(strArchivio);
        QVERIFY(QFileInfo::exists(strPercorso));
        QVERIFY(prova.contesto.FinestraAperta(strPercorso));
        QCOMPARE(prova.pFrame->FinestraAttiva()->windowTitle(), strPercorso);
        QVERIFY(prova.pFrame->MenuArchivio());
    }
    // The start page stays, on its own pages.
    QCOMPARE(prova.pFrame->StartPage(), pStart);
    // Unchanged titles show that the link did not replace the page with its own address.
    QCOMPARE(pStart->DestraStartPage()->Titolo(), QStringLiteral("start"));
    QCOMPARE(pStart->SinistraStartPage()->Titolo(), QStringLiteral("leftstart"));
}

void TestRiquadriFinestra::recentiSeguonoLaLista()
{
    FinestraConPagine prova;
    prova.pFrame->ApriStartPage();
    QCOMPARE(prova.Recente("FILE1"), QByteArray());
    QVERIFY(!prova.Recente("NESSUNO").isEmpty());

    // Added: posted, so the pane follows once the event loop runs.
    prova.aRecenti.prepend(QStringLiteral("/z/primo.zip"));
    prova.pFrame->AggiornaStartPage();
    // Still empty right after the call, which shows that the update is posted and not done at
    // once.
    QCOMPARE(prova.Recente("FILE1"), QByteArray());
    QTRY_COMPARE(prova.Recente("FILE1"), QByteArray("primo.zip"));
    QCOMPARE(prova.Recente("NESSUNO"), QByteArray());
    QVERIFY(prova.pFrame->StartPage()->SinistraStartPage()->toPlainText().contains(QStringLiteral("primo.zip")));

    prova.aRecenti.prepend(QStringLiteral("/z/secondo.zip"));
    prova.pFrame->AggiornaStartPage();
    // The wait is on FILE2, which was blank until now. FILE1 can then be read without waiting,
    // since the same update fills both.
    QTRY_COMPARE(prova.Recente("FILE2"), QByteArray("primo.zip"));
    QCOMPARE(prova.Recente("FILE1"), QByteArray("secondo.zip"));

    // Removed, down to none.
    prova.aRecenti.clear();
    prova.pFrame->AggiornaStartPage();
    QTRY_VERIFY(!prova.Recente("NESSUNO").isEmpty());
    QCOMPARE(prova.Recente("FILE1"), QByteArray());

    // Closed before the posted update arrives: nothing happens.
    prova.aRecenti = {QStringLiteral("/z/terzo.zip")};
    prova.pFrame->AggiornaStartPage();
    // Deleted at once, with the update still in the queue; the short wait then lets the queue run.
    // FILE1 stays blank because the page was last written for an empty list.
    delete prova.pFrame->StartPage();
    QVERIFY(!prova.pFrame->StartPage());
    QTest::qWait(10);
    QCOMPARE(prova.Recente("FILE1"), QByteArray());
    // With no start page left, the call must simply do nothing.
    prova.pFrame->AggiornaStartPage();
}

void TestRiquadriFinestra::stiliRicaricati()
{
    FinestraConPagine prova;
    CChildFrame* pStart = prova.pFrame->ApriStartPage();
    // The page folder changes spelling on the disk: both panes find it again, after the post.
    const QString strVecchia = prova.programma.Percorso() + QStringLiteral("Vela/pages");
    // Just the case of one letter differs, so on a file system that tells cases apart the old path
    // no longer exists.
    const QString strNuova = prova.programma.Percorso() + QStringLiteral("Vela/Pages");
    QVERIFY(QDir().rename(strVecchia, strNuova));
    prova.pFrame->AggiornaSkinPath();
    // Read before the event loop runs, so the old folder must still be the one in use.
    QCOMPARE(pStart->DestraStartPage()->CartellaPagine(), strVecchia + QLatin1Char('/'));
    QTRY_COMPARE(pStart->DestraStartPage()->CartellaPagine(), strNuova + QLatin1Char('/'));
    QCOMPARE(pStart->SinistraStartPage()->CartellaPagine(), strNuova + QLatin1Char('/'));
    QCOMPARE(pStart->DestraStartPage()->Titolo(), QStringLiteral("start"));
    QCOMPARE(pStart->SinistraStartPage()->Titolo(), QStringLiteral("leftstart"));
}

void TestRiquadriFinestra::chiusuraAzzeraLaStartPageDellApplicazione()
{
    // The test environment comes first, then the settings, then the application, so that
    // InitInstance finds the settings and opens the start page.
    AmbienteProva ambiente;
    ScriviImpostazione(QStringLiteral("KerboClassico"), 1);
    ScriviImpostazione(QStringLiteral("StartPage"), 1);
    ScriviImpostazione(QStringLiteral("NonMostrareAssociazioni"), 1);
    QTemporaryDir cartella;
    CKerboApp app;
    QVERIFY(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    QVERIFY(app.m_pStartPage);
    // The cast matters: with several bases, the interface's address may differ from that of the
    // window object.
    QCOMPARE(app.m_pStartPage, static_cast<IFinestraArchivio*>(frame.StartPage()));

    // A recent file added while it is shown reaches its pane without harm.
    const QString strPercorso = cartella.filePath(QStringLiteral("r.zip"));
    QVERIFY(ArchivioProva::Crea(strPercorso, {VoceProva(QStringLiteral("a.txt"), "a")}));
    QVERIFY(app.ApriArchivio(strPercorso));
    QCOMPARE(app.FileRecente(0), strPercorso);
    // The start page and the archive just opened.
    QCOMPARE(frame.Finestre().size(), 2);

    frame.AreaMdi()->setActiveSubWindow(frame.StartPage());
    QVERIFY(frame.Tabella()->Esegui(IdComandi::Chiudi));
    // Closing is completed later by the event loop, so the application's pointer is waited for.
    QTRY_VERIFY(!app.m_pStartPage);
    QVERIFY(!frame.StartPage());
    QCOMPARE(frame.Finestre().size(), 1);
    // Recent files change with no start page to tell.
    app.RimuoviPrimoFileRecente();
    // Lets a posted update run, if there is one, while no start page exists.
    QCoreApplication::processEvents();
    app.ExitInstance();
}

// Supplies a main with a QApplication, which the widgets need. The .moc include follows because a
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestRiquadriFinestra)
#include "tst_riquadri_finestra.moc"
