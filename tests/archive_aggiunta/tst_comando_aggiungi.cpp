// The add command of the archive list: the file dialog with its check box, the summary of
// failed files, the merge question, the multi-disk refusal and what is refreshed afterwards.

#include "CComandoAggiungi.h"
#include "CFileDialogEx.h"
#include "FileFilter.h"
#include "FolderVolumeProvider.h"
#include "InterazioneProva.h"
#include "ProvaAggiunta.h"
#include "VistaListaProva.h"

namespace {

// Scripted answers that also keep the last file dialog request as it was asked.
class UiCheRicorda : public platform::ScriptedUiService {
public:
    // Keeps the request and then lets the base class answer from the script, so the dialog under
    // test behaves as with the plain scripted service.
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest& richiesta) override
    {
        m_richiesta = richiesta;
        return ScriptedUiService::fileDialog(richiesta);
    }
    platform::FileDialogRequest m_richiesta;
};

}  // namespace

class TestComandoAggiungi : public QObject {
    Q_OBJECT

    std::unique_ptr<MondoAggiunta> m_pMondo;

    platform::ScriptedUiService& Ui() { return m_pMondo->ambiente.ui; }
    // Looks for the first file dialog on record. A null result is how the tests state that the
    // dialog was never opened, so check it before reading its fields.
    const platform::ShownDialog* DialogoFile() const
    {
        for (const auto& mostrato : m_pMondo->ambiente.ui.shown())
            if (mostrato.kind == QStringLiteral("apri-file"))
                return &mostrato;
        return nullptr;
    }

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so answers,
    // messages, remembered folders and archives never pass from one case to the next.
    void init() { m_pMondo = std::make_unique<MondoAggiunta>(); }
    void cleanup() { m_pMondo.reset(); }

    void fileDialogEx_data();
    void fileDialogEx();
    void dialogoConCasella_data();
    void dialogoConCasella();
    void cartelleScelte_data();
    void cartelleScelte();
    void annullato();
    void dialogoNellaCartellaDelloZip();
    void fileNonAggiunti();
    void domandaDiUnione_data();
    void domandaDiUnione();
    void unioneFallita();
    void archivioDiSolaLettura();
    void zipSuPiuDischi();
};

void TestComandoAggiungi::fileDialogEx_data()
{
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<bool>("bScelti");
    QTest::addColumn<int>("nSalvaPercorso");
    QTest::newRow("casella spuntata") << "percorso:/a/uno|/b/due casella:1" << true << 1;
    QTest::newRow("casella lasciata") << "percorso:/a/uno|/b/due" << true << 0;
    QTest::newRow("annullato") << "annulla" << false << 0;
}

void TestComandoAggiungi::fileDialogEx()
{
    QFETCH(QString, strRisposta);
    QFETCH(bool, bScelti);
    QFETCH(int, nSalvaPercorso);
    UiCheRicorda ui;
    ui.addAnswer(strRisposta);
    // The dialog finds its service through the current one, so the recording service has to be in
    // place before DoModal.
    platform::UiService::setCurrent(&ui);
    CFileDialogEx dialogo(QStringLiteral("Titolo"), QStringLiteral("Tutti i Files (*.*)|*.*||"),
                          QStringLiteral("/inizio"));

    QCOMPARE(dialogo.DoModal(), bScelti);
    // The recording service is local to this function, so the world's own is made current again.
    platform::UiService::setCurrent(&Ui());

    QCOMPARE(ui.m_richiesta.kind, platform::FileDialogRequest::Kind::OpenFiles);
    QCOMPARE(ui.m_richiesta.caption, QStringLiteral("Titolo"));
    QCOMPARE(ui.m_richiesta.directory, QStringLiteral("/inizio"));
    // The dialog receives the filter in the pipe-separated form and must hand it on converted. The
    // expected value comes from the same converter, so this checks that it is used, not how it
    // converts.
    QCOMPARE(ui.m_richiesta.filter, platform::qtFileFilter(QStringLiteral("Tutti i Files (*.*)|*.*||")));
    QCOMPARE(ui.m_richiesta.checkBoxText, QStringLiteral("Salva il percorso originale"));
    QVERIFY(!ui.m_richiesta.checkBoxChecked);
    QCOMPARE(dialogo.m_nSalvaPercorso, nSalvaPercorso);
    // The answer's "/a/uno|/b/due" becomes a list of two paths, and a cancelled dialog must leave
    // the list empty.
    QCOMPARE(dialogo.Percorsi(), bScelti ? (QStringList{"/a/uno", "/b/due"}) : QStringList());
}

void TestComandoAggiungi::dialogoConCasella_data()
{
    QTest::addColumn<bool>("bCasella");
    QTest::addColumn<bool>("bModoAlbero");
    QTest::newRow("casella spenta") << false << true;
    QTest::newRow("casella accesa, albero") << true << true;
    QTest::newRow("casella accesa, elenco piatto") << true << false;
}

void TestComandoAggiungi::dialogoConCasella()
{
    QFETCH(bool, bCasella);
    QFETCH(bool, bModoAlbero);
    // The sizes matter: 4 bytes here, 2 in b.txt and 1 in the old entry add up to the total of 7
    // checked further down.
    const QString strA = m_pMondo->File(QStringLiteral("disco/x/a.txt"), "aaaa");
    const QString strB = m_pMondo->File(QStringLiteral("disco/y/b.txt"), "bb");
    auto pDoc = m_pMondo->Documento({{"sub\\vecchio.txt", "v"}});
    QVERIFY(pDoc);
    // Without the check box new entries are named below this folder, so a.txt becomes "sub\a.txt".
    pDoc->ImpostaCartellaCorrente(QStringLiteral("sub\\"));
    VistaListaProva vista(*pDoc, bModoAlbero);
    // Starts with a value only so that its being emptied by the command can be seen at the end.
    vista.m_strSottocartella = QStringLiteral("da azzerare");
    m_pMondo->contesto.ImpostaDirAggiungi(m_pMondo->Percorso(QStringLiteral("ultima")));
    Ui().addAnswer(QStringLiteral("percorso:%1|%2 casella:%3").arg(strA, strB).arg(bCasella ? 1 : 0));

    CComandoAggiungi(*pDoc, vista).Esegui();

    const platform::ShownDialog* pDialogo = DialogoFile();
    QVERIFY(pDialogo);
    QCOMPARE(pDialogo->caption, QStringLiteral("Selezionare i Files da aggiungere :"));
    // The record's text is the folder the dialog opened in, here the one remembered from before.
    QCOMPARE(pDialogo->text, m_pMondo->Percorso(QStringLiteral("ultima")));
    // Dropping is switched off while the dialog is up and on again afterwards. The order of the
    // two values is part of the check.
    QCOMPARE(vista.m_aDrop, (QList<bool>{false, true}));

    const QStringList aAttesi = bCasella ? QStringList{"sub\\vecchio.txt", NomeCompleto(strA), NomeCompleto(strB)}
                                         : QStringList{"sub\\vecchio.txt", "sub\\a.txt", "sub\\b.txt"};
    QCOMPARE(MondoAggiunta::Nomi(pDoc->Percorso()), aAttesi);
    // The two files come from different folders; the folder of the first one chosen, disco/x, is
    // the one remembered.
    QCOMPARE(m_pMondo->contesto.DirAggiungi(), m_pMondo->Percorso(QStringLiteral("disco/x")));
    QCOMPARE(m_pMondo->Messaggi(), QStringList{MondoAggiunta::Messaggio(61217, 61219)});

    // The tree learns the new folders only when the files kept their path.
    if (bCasella && bModoAlbero) {
        // Cutting after the last backslash gives the folder with its final separator, the form in
        // which the view is told of it: an entry ending in "x\a.txt" gives a path ending in "x\".
        QCOMPARE(vista.m_aAggiunti, (QStringList{aAttesi.at(1).left(aAttesi.at(1).lastIndexOf('\\') + 1),
                                                 aAttesi.at(2).left(aAttesi.at(2).lastIndexOf('\\') + 1)}));
        QCOMPARE(vista.m_nAggiornamentiAlbero, 1);
    } else {
        QVERIFY(vista.m_aAggiunti.isEmpty());
    }
    // The wait must be closed before the progress is reset, and each happens once.
    QCOMPARE(m_pMondo->contesto.m_aEventi, (QStringList{"attesa", "fine-attesa", "azzera"}));
    QCOMPARE(pDoc->TotaleOriginale(), std::uint64_t(7));
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    QVERIFY(vista.m_strSottocartella.isEmpty());
    // With the box off all three entries lie in "sub\", the folder on display, so all three are
    // rows. With the box on the new files are stored elsewhere.
    if (!bCasella)
        QCOMPARE(vista.NumeroRighe(), 3);
}

void TestComandoAggiungi::cartelleScelte_data()
{
    QTest::addColumn<bool>("bCasella");
    QTest::addColumn<bool>("bModoAlbero");
    QTest::newRow("albero") << false << true;
    QTest::newRow("elenco piatto") << false << false;
    QTest::newRow("percorso originale") << true << true;
}

// Folders chosen in the add dialog go in whole, as a drop adds them: each named after itself
// below the current folder (an empty one as a folder entry), or with the check box by its full
// path; a single archive beside them is a file, not a merge.
void TestComandoAggiungi::cartelleScelte()
{
    QFETCH(bool, bCasella);
    QFETCH(bool, bModoAlbero);
    // The chosen folder holds a file one level down, a file directly inside it and, below, an
    // empty subfolder, which can only survive as an entry of its own.
    m_pMondo->File(QStringLiteral("disco/foto/mare/spiaggia.jpg"), "sss");
    m_pMondo->File(QStringLiteral("disco/foto/lista.txt"), "ll");
    QVERIFY(QDir().mkpath(m_pMondo->Percorso(QStringLiteral("disco/foto/vuota"))));
    const QString strFoto = m_pMondo->Percorso(QStringLiteral("disco/foto"));
    const QString strZip = m_pMondo->Percorso(QStringLiteral("altro.zip"));
    QVERIFY(ArchivioProva::Crea(strZip, {{"z.txt", "z"}}));
    auto pDoc = m_pMondo->Documento({{"sub\\vecchio.txt", "v"}});
    QVERIFY(pDoc);
    pDoc->ImpostaCartellaCorrente(QStringLiteral("sub\\"));
    VistaListaProva vista(*pDoc, bModoAlbero);
    Ui().addAnswer(QStringLiteral("percorso:%1|%2 casella:%3").arg(strFoto, strZip).arg(bCasella ? 1 : 0));

    CComandoAggiungi(*pDoc, vista).Esegui();

    // The order in which a folder is walked is not part of what is tested, so both lists are
    // sorted before they are compared.
    QStringList aNomi = MondoAggiunta::Nomi(pDoc->Percorso());
    aNomi.sort();
    // Without the box the chosen folder keeps only its own name, "sub\foto\"; with it, the whole
    // path from the root goes in front.
    const QString strRadice = bCasella ? NomeCompleto(strFoto) + QLatin1Char('\\') : QStringLiteral("sub\\foto\\");
    QStringList aAttesi{strRadice + "lista.txt", strRadice + "mare\\spiaggia.jpg", strRadice + "vuota\\",
                        bCasella ? NomeCompleto(strZip) : QStringLiteral("sub\\altro.zip"),
                        QStringLiteral("sub\\vecchio.txt")};
    aAttesi.sort();
    QCOMPARE(aNomi, aAttesi);
    // No merge question, one report.
    QCOMPARE(m_pMondo->Messaggi(), QStringList{MondoAggiunta::Messaggio(61217, 61219)});
    // The remembered folder is the one that contains the chosen folder, so "disco" and not
    // "disco/foto".
    QCOMPARE(m_pMondo->contesto.DirAggiungi(), m_pMondo->Percorso(QStringLiteral("disco")));
    // Only the presence of these two nodes is required, as the view may be told of others, such as
    // the chosen folder itself.
    if (bModoAlbero) {
        // The empty folder gets its node too.
        for (const QString& strNodo : {strRadice + "mare\\", strRadice + "vuota\\"})
            QVERIFY2(vista.m_aAggiunti.contains(strNodo), qPrintable(vista.m_aAggiunti.join(' ')));
        QCOMPARE(vista.m_nAggiornamentiAlbero, 1);
    }
    QCOMPARE(m_pMondo->contesto.m_aEventi, (QStringList{"attesa", "fine-attesa", "azzera"}));
    QVERIFY(MondoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestComandoAggiungi::annullato()
{
    auto pDoc = m_pMondo->Documento({{"vecchio.txt", "v"}});
    QVERIFY(pDoc);
    VistaListaProva vista(*pDoc);
    // The whole file is kept so that the last check can show that cancelling did not rewrite the
    // archive, not even with the same entries.
    const QByteArray prima = ArchivioProva::Leggi(pDoc->Percorso());
    Ui().addAnswer(QStringLiteral("annulla"));

    CComandoAggiungi(*pDoc, vista).Esegui();

    QVERIFY(DialogoFile());
    // Dropping must come back on after a cancelled dialog too, or the list would stay closed to
    // drops.
    QCOMPARE(vista.m_aDrop, (QList<bool>{false, true}));
    QVERIFY(m_pMondo->Messaggi().isEmpty());
    QCOMPARE(vista.m_nAggiornamentiLista, 0);
    QVERIFY(m_pMondo->contesto.DirAggiungi().isEmpty());
    QCOMPARE(ArchivioProva::Leggi(pDoc->Percorso()), prima);
}

// With no folder remembered the dialog starts beside the archive, not where Kerbo was started.
void TestComandoAggiungi::dialogoNellaCartellaDelloZip()
{
    auto pDoc = m_pMondo->Documento({{"vecchio.txt", "v"}});
    QVERIFY(pDoc);
    VistaListaProva vista(*pDoc);
    // Makes sure of the starting condition: a remembered folder would take precedence and the test
    // would prove nothing.
    QVERIFY(m_pMondo->contesto.DirAggiungi().isEmpty());
    Ui().addAnswer(QStringLiteral("annulla"));

    CComandoAggiungi(*pDoc, vista).Esegui();

    QVERIFY(DialogoFile());
    QCOMPARE(DialogoFile()->text, QFileInfo(pDoc->Percorso()).absolutePath());
}

void TestComandoAggiungi::fileNonAggiunti()
{
    const QString strBuono = m_pMondo->File(QStringLiteral("buono.txt"), "b");
    const QString strMancante1 = m_pMondo->Percorso(QStringLiteral("manca1.txt"));
    const QString strMancante2 = m_pMondo->Percorso(QStringLiteral("manca2.txt"));
    auto pDoc = m_pMondo->Documento();
    QVERIFY(pDoc);
    InterazioneProva interazione;
    pDoc->ImpostaInterazione(&interazione);
    VistaListaProva vista(*pDoc);
    // The good file stands between two missing ones, so the test fails if the first failure stops
    // the rest, and the summary must still list the failures in the order chosen.
    Ui().addAnswer(QStringLiteral("percorso:%1|%2|%3").arg(strMancante1, strBuono, strMancante2));

    CComandoAggiungi(*pDoc, vista).Esegui();

    QCOMPARE(MondoAggiunta::Nomi(pDoc->Percorso()), QStringList{"buono.txt"});
    // Each failure as it happens, the success text all the same, then the summary.
    QCOMPARE(m_pMondo->Messaggi(),
             (QStringList{MondoAggiunta::Messaggio(61233, 61230), MondoAggiunta::Messaggio(61233, 61230),
                          MondoAggiunta::Messaggio(61217, 61219),
                          QStringLiteral("Attenzione|") + MondoAggiunta::Testo(61342) + strMancante1 +
                              QLatin1Char('\n') + strMancante2 + QLatin1Char('\n')}));
    // The progress ends with every byte read counted.
    QCOMPARE(interazione.nUltimiFatti, qint64(1));
    // The total is the single byte of buono.txt; the missing files add nothing to it, so the
    // progress can still reach its end.
    QCOMPARE(interazione.nUltimoTotale, qint64(1));
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    QCOMPARE(vista.NumeroRighe(), 1);
}

void TestComandoAggiungi::domandaDiUnione_data()
{
    QTest::addColumn<QString>("strRisposta");
    QTest::newRow("sì unisce") << "si";
    QTest::newRow("no aggiunge il file") << "no";
}

void TestComandoAggiungi::domandaDiUnione()
{
    QFETCH(QString, strRisposta);
    // The upper-case extension checks that an archive is recognised whatever the case of its name.
    const QString strAltro = m_pMondo->Percorso(QStringLiteral("X.ZIP"));
    QVERIFY(ArchivioProva::Crea(strAltro, {{"d\\y.txt", "yy"}, {"z.txt", "z"}}));
    auto pDoc = m_pMondo->Documento({{"mio.txt", "m"}});
    QVERIFY(pDoc);
    VistaListaProva vista(*pDoc);
    // Answers are used in the order they are queued: the first goes to the file dialog, the second
    // to the merge question.
    Ui().addAnswer(QStringLiteral("percorso:") + strAltro);
    Ui().addAnswer(strRisposta);

    CComandoAggiungi(*pDoc, vista).Esegui();

    const QStringList aMessaggi = m_pMondo->Messaggi();
    QVERIFY(!aMessaggi.isEmpty());
    QCOMPARE(aMessaggi.first(), MondoAggiunta::Messaggio(61237, 61236));
    if (strRisposta == QStringLiteral("si")) {
        QCOMPARE(MondoAggiunta::Nomi(pDoc->Percorso()), (QStringList{"mio.txt", "d\\y.txt", "z.txt"}));
        // A successful merge says nothing more, so the question is the only message. Adding the
        // file instead ends with the usual report.
        QCOMPARE(aMessaggi.size(), 1);
        // Only "d\" is a new folder; z.txt lies at the root and brings no node.
        QCOMPARE(vista.m_aAggiunti, QStringList{"d\\"});
        QCOMPARE(m_pMondo->contesto.m_aEventi,
                 (QStringList{QStringLiteral("attesa"), QStringLiteral("fine-attesa"), QStringLiteral("azzera")}));
    } else {
        QCOMPARE(MondoAggiunta::Nomi(pDoc->Percorso()), (QStringList{"mio.txt", "X.ZIP"}));
        // The archive goes in as an ordinary file, so its bytes must come out unchanged.
        QCOMPARE(MondoAggiunta::Contenuto(pDoc->Percorso(), "X.ZIP"), ArchivioProva::Leggi(strAltro));
        QCOMPARE(aMessaggi.last(), MondoAggiunta::Messaggio(61217, 61219));
        QVERIFY(vista.m_aAggiunti.isEmpty());
    }
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    QVERIFY(MondoAggiunta::PassaUnzip(pDoc->Percorso()));
}

void TestComandoAggiungi::unioneFallita()
{
    // The content is no archive, yet the question is still expected, so the merge is offered
    // before the data has been found readable.
    const QString strAltro = m_pMondo->File(QStringLiteral("rotto.zip"), "non sono uno zip");
    auto pDoc = m_pMondo->Documento({{"mio.txt", "m"}});
    QVERIFY(pDoc);
    VistaListaProva vista(*pDoc);
    Ui().addAnswer(QStringLiteral("percorso:") + strAltro);
    Ui().addAnswer(QStringLiteral("si"));

    CComandoAggiungi(*pDoc, vista).Esegui();

    QCOMPARE(m_pMondo->Messaggi(),
             (QStringList{MondoAggiunta::Messaggio(61237, 61236), MondoAggiunta::Messaggio(61328, 61327)}));
    QCOMPARE(MondoAggiunta::Nomi(pDoc->Percorso()), QStringList{"mio.txt"});
    // A failed merge must still close the wait and reset the progress, or the window would be left
    // looking busy.
    QCOMPARE(m_pMondo->contesto.m_aEventi.last(), QStringLiteral("azzera"));
    QVERIFY(m_pMondo->contesto.m_aEventi.contains(QStringLiteral("fine-attesa")));
}

// A read-only archive is refused before the file dialog: nothing to choose for nothing.
void TestComandoAggiungi::archivioDiSolaLettura()
{
    auto pDoc = m_pMondo->Documento({{"mio.txt", "m"}});
    QVERIFY(pDoc);
    // Set after the document has been opened for writing, so the refusal has to come from this
    // attribute and not from the open mode.
    pDoc->ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    const QByteArray prima = ArchivioProva::Leggi(pDoc->Percorso());
    VistaListaProva vista(*pDoc);

    CComandoAggiungi(*pDoc, vista).Esegui();

    QCOMPARE(m_pMondo->Messaggi(), QStringList{MondoAggiunta::Messaggio(61322, 61321)});
    // Counts everything shown, not just message boxes: a file dialog opened before the refusal
    // would make it two.
    QCOMPARE(m_pMondo->ambiente.ui.shown().size(), 1);
    QCOMPARE(ArchivioProva::Leggi(pDoc->Percorso()), prima);
    QVERIFY(pDoc->ZipAperto());
}

void TestComandoAggiungi::zipSuPiuDischi()
{
    QByteArray dati;
    // Each number takes at least two bytes with its comma, so the text is over 80000 bytes, more
    // than two disks of 32768. The multiplication scatters the values (0, 7919, 5831, ...) instead
    // of repeating one pattern. The largest product, 39999 * 7919, still fits an int.
    for (int i = 0; i < 40000; ++i)
        dati += QByteArray::number(i * 7919 % 10007) + ',';
    const QString strFile = m_pMondo->File(QStringLiteral("grande.txt"), dati);
    // Stands in for the removable drive, with a folder for each disk. Writer and document share
    // the same provider, so the document finds the disks just written.
    auto pUnita = std::make_shared<zip::FolderVolumeProvider>(m_pMondo->Percorso(QStringLiteral("unita")).toStdString(),
                                                              32 * 1024);
    auto conferma = [](int, zip::DiskRequest) { return true; };
    int nDischi = 0;
    {
        zip::Archive scrittore;
        scrittore.setVolumeProvider(pUnita);
        scrittore.setDiskChangeCallback(conferma);
        scrittore.open("a:/pacco.zip", zip::OpenMode::createSpanned, 0);
        QVERIFY(scrittore.addFile(strFile.toStdString(), "grande.txt", 0));
        scrittore.close();
        // Disks are numbered from 1. The loop stops at the first one without the archive, which
        // leaves nDischi both as the count and as the number of the last disk. The writer must be
        // closed first, or the last part might not be there yet.
        while (QFile::exists(QString::fromStdString(pUnita->diskFolder(nDischi + 1)) + "/pacco.zip"))
            ++nDischi;
    }
    // With a single disk there would be no spanned archive to refuse.
    QVERIFY(nDischi >= 2);

    CKerboDoc doc;
    InterazioneProva interazione;
    interazione.bDischiPronti = true;
    doc.ImpostaInterazione(&interazione);
    doc.ImpostaVolumi(pUnita);
    // The last disk is the one to open, because a zip keeps its central directory at the end.
    QCOMPARE(doc.ApriZip(QString::fromStdString(pUnita->diskFolder(nDischi) + "/pacco.zip"), zip::OpenMode::readOnly),
             int(CKerboDoc::Aperto));
    doc.SegnaAperto(true);
    QCOMPARE(doc.ModoDischi(), zip::MultiDisk::spanned);
    VistaListaProva vista(doc);

    CComandoAggiungi(doc, vista).Esegui();

    QCOMPARE(m_pMondo->Messaggi(), QStringList{MondoAggiunta::Messaggio(61279, 61278)});
    // The refusal comes before anything else: no file dialog, and dropping is never switched off,
    // so there is nothing to switch on again.
    QVERIFY(!DialogoFile());
    QVERIFY(vista.m_aDrop.isEmpty());
}

QTEST_MAIN(TestComandoAggiungi)
#include "tst_comando_aggiungi.moc"
