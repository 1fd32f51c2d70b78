/*
 * Drives the HTML panes as a user would and checks what they show, what they write and what they
 * pass on. Clicks are imitated with setSource, and the outcome is seen as a linkApp or comando
 * signal, as an "apri" request recorded by the shell, or as a new source. Some panes fill the text
 * between comment markers in their page files, so tests read the file back through Leggi and
 * Sezione, then look at toPlainText to learn whether the pane has loaded the new text. Functions
 * ending in _data supply the rows that the test of the same name fetches.
 */
#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CartellaProgrammaProva.h"

#include "Archive.h"
#include "CClassicLeftView.h"
#include "CHtmlCtrl.h"
#include "CKerboDoc.h"
#include "CLeftStartPage.h"
#include "CStartPage.h"
#include "EntryInfo.h"
#include "IdComandi.h"

#include <QSignalSpy>
#include <QtTest>

// The HTML panes of the classic window: link routing, the side pane and the start page.
class TestPannelliHtml : public QObject {
    Q_OBJECT

private:
    // Keeps only the targets of "apri" requests, in the order they were recorded. Other shell
    // actions are dropped, so comparing this list says nothing about them.
    static QStringList Aperti(const AmbienteProva& ambiente)
    {
        QStringList aIndirizzi;
        for (const auto& richiesta : ambiente.shell.requests())
            if (richiesta.action == QLatin1String("apri"))
                aIndirizzi << richiesta.target;
        return aIndirizzi;
    }
    // Returns the bytes between the two markers of a section. A missing marker gives "(manca)"
    // while an empty section gives an empty array, so a test that expects empty text also proves
    // that the markers survived the rewriting.
    static QByteArray Sezione(const QByteArray& pagina, const char* nome)
    {
        const QByteArray apertura = QByteArray("<!--") + nome + "-->";
        const qsizetype nInizio = pagina.indexOf(apertura);
        const qsizetype nFine = pagina.indexOf(QByteArray("<!--/") + nome + "-->");
        if (nInizio < 0 || nFine < 0)
            return "(manca)";
        // The length leaves out the opening marker: with NOME, whose marker is 11 bytes, found at
        // 100 and the closing one at 116, this is mid(111, 5).
        return pagina.mid(nInizio + apertura.size(), nFine - nInizio - apertura.size());
    }

private slots:
    // Each row fills either comando or browser. The empty one tells the test to expect no signal,
    // or no request to the shell.
    void instradamento_data()
    {
        QTest::addColumn<QString>("destinazione");
        QTest::addColumn<QString>("comando");  // "app:" link name, or empty
        QTest::addColumn<QString>("browser");  // what goes to the desktop browser, or empty

        QTest::newRow("app") << QStringLiteral("app:nuovo") << QStringLiteral("nuovo") << QString();
        // QUrl puts the scheme in lower case but leaves the name after it alone, so "APP:" works
        // like "app:" while "File1" in the next row must keep its capital.
        QTest::newRow("APP maiuscolo") << QStringLiteral("APP:nuovo") << QStringLiteral("nuovo") << QString();
        QTest::newRow("nome con maiuscole") << QStringLiteral("app:File1") << QStringLiteral("File1") << QString();
        QTest::newRow("http") << QStringLiteral("http://www.esempio.it/pagina") << QString()
                              << QStringLiteral("http://www.esempio.it/pagina");
        QTest::newRow("HTTPS") << QStringLiteral("HTTPS://www.esempio.it/") << QString()
                               << QStringLiteral("https://www.esempio.it/");
    }
    void instradamento()
    {
        QFETCH(QString, destinazione);
        QFETCH(QString, comando);
        QFETCH(QString, browser);
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        CHtmlCtrl controllo;
        // A page has to be loaded first, or there would be no source and title to compare after
        // the link.
        controllo.Naviga(programma.Pagina(QStringLiteral("start.htm")));
        const QUrl prima = controllo.source();
        // Attached after Naviga, so that the count covers the link alone.
        QSignalSpy link(&controllo, &CHtmlCtrl::linkApp);

        controllo.setSource(QUrl(destinazione));

        // A failed QCOMPARE leaves the test here, so first() below is not reached on an empty spy.
        QCOMPARE(link.count(), comando.isEmpty() ? 0 : 1);
        if (!comando.isEmpty())
            QCOMPARE(link.first().first().toString(), comando);
        // Comparing whole lists also catches a second request, and requires none at all for "app:"
        // links.
        QCOMPARE(Aperti(ambiente), browser.isEmpty() ? QStringList() : QStringList{browser});
        // Commands and web links never leave the page.
        QCOMPARE(controllo.source(), prima);
        QCOMPARE(controllo.Titolo(), QStringLiteral("start"));
    }

    // A local file is neither a command nor a web address, so the control loads it itself. Both
    // ways in are tried: a path given to Naviga and a file URL given to setSource.
    void altriIndirizziVengonoSeguiti()
    {
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        CHtmlCtrl controllo;
        QSignalSpy link(&controllo, &CHtmlCtrl::linkApp);
        controllo.Naviga(programma.Pagina(QStringLiteral("licenza.htm")));
        QCOMPARE(controllo.Titolo(), QStringLiteral("licenza"));
        controllo.setSource(QUrl::fromLocalFile(programma.Pagina(QStringLiteral("ringraziamenti.htm"))));
        QCOMPARE(controllo.Titolo(), QStringLiteral("ringraziamenti"));
        QCOMPARE(link.count(), 0);
        QVERIFY(ambiente.shell.requests().isEmpty());
    }

    // The second Naviga gets the same path as the first. The new title can only come from the
    // disk, so the control must not treat an unchanged address as nothing to do.
    void navigareLoStessoFileLoRilegge()
    {
        CartellaProgrammaProva programma;
        CHtmlCtrl controllo;
        const QString strPagina = programma.Pagina(QStringLiteral("visclassica.htm"));
        controllo.Naviga(strPagina);
        QFile file(strPagina);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<html><head><title>riscritta</title></head><body>nuovo</body></html>");
        // Closing flushes the written bytes; without it the next Naviga could read a truncated
        // page.
        file.close();
        controllo.Naviga(strPagina);
        QCOMPARE(controllo.Titolo(), QStringLiteral("riscritta"));
    }

    void dimensione_data()
    {
        // QFETCH needs the exact column type, hence the quint64 casts in the rows.
        QTest::addColumn<quint64>("byte");
        QTest::addColumn<QString>("testo");
        QTest::newRow("zero") << quint64(0) << QStringLiteral("0.0 Kb");
        QTest::newRow("512") << quint64(512) << QStringLiteral("0.5 Kb");
        QTest::newRow("1536") << quint64(1536) << QStringLiteral("1.5 Kb");
        // 1023 / 1024 is 0.999, which one decimal turns into 1.0.
        QTest::newRow("arrotonda") << quint64(1023) << QStringLiteral("1.0 Kb");
        // 5368709120 / 1024 is 5242880. A size cut to 32 bits would become 1073741824 and show
        // 1048576.0 Kb instead.
        QTest::newRow("oltre 4 GB") << quint64(5368709120) << QStringLiteral("5242880.0 Kb");
    }
    void dimensione()
    {
        QFETCH(quint64, byte);
        QFETCH(QString, testo);
        QCOMPARE(CClassicLeftView::Dimensione(byte), testo);
    }

    // Follows one pane through a first entry, a second one, an index out of range and a final
    // clearing. The page on disk and the rendered text are checked separately, because the file
    // can be right while the pane still shows the old one.
    void riquadroLateraleMostraLaVoce()
    {
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        const QString strZip = programma.Percorso() + QStringLiteral("prova.zip");
        // The first name carries characters that HTML must escape, and a path long enough to wrap.
        // That entry is expected to keep its 1536 bytes when packed, so its two sizes are equal;
        // the second one is left to the compressor.
        QVERIFY(ArchivioProva::Crea(
            strZip, {VoceProva(QStringLiteral("documenti\\progetti\\2023\\a&b <c>.txt"), QByteArray(1536, 'x'), {}, 0),
                     VoceProva(QStringLiteral("testo.txt"), QByteArray(4096, 'y'))}));
        CKerboDoc doc;
        QCOMPARE(doc.ApriZip(strZip, zip::OpenMode::readWrite), int(CKerboDoc::Aperto));

        CClassicLeftView riquadro(programma.Percorso());
        // The constructor empties the page without showing it.
        QVERIFY(riquadro.source().isEmpty());
        // Empty rather than "(manca)": clearing removes the text and keeps the markers, which the
        // next fill needs.
        QCOMPARE(Sezione(programma.Leggi(QStringLiteral("visclassica.htm")), "NOME"), QByteArray());

        riquadro.MostraVoce(doc, 0);
        const QByteArray pagina = programma.Leggi(QStringLiteral("visclassica.htm"));
        // The file holds the escaped name. The check on toPlainText below expects the plain
        // characters again, which shows that the name was escaped exactly once.
        QCOMPARE(Sezione(pagina, "NOME"), QByteArray("documenti\\progetti\\2023\\a&amp;b &lt;c&gt;.txt"));
        QCOMPARE(Sezione(pagina, "DIMORI"), QByteArray("1.5 Kb"));
        QCOMPARE(Sezione(pagina, "DIMCOM"), QByteArray("1.5 Kb"));
        QVERIFY(riquadro.toPlainText().contains(QStringLiteral("documenti\\progetti\\2023\\a&b <c>.txt")));
        // A narrow pane puts the long path under pressure before the picture is taken.
        riquadro.resize(180, 300);
        CartellaProgrammaProva::Immagine(riquadro, QStringLiteral("visclassica-lungo.png"));
        QCOMPARE(riquadro.Titolo(), QStringLiteral("visclassica"));

        riquadro.MostraVoce(doc, 1);
        const QByteArray seconda = programma.Leggi(QStringLiteral("visclassica.htm"));
        // The new name must replace the earlier one. Text added beside it would make this section
        // longer than "testo.txt".
        QCOMPARE(Sezione(seconda, "NOME"), QByteArray("testo.txt"));
        QCOMPARE(Sezione(seconda, "DIMORI"), QByteArray("4.0 Kb"));
        // Voce gives a pointer, so it is checked before the next comparison reads compressedSize
        // through it.
        QVERIFY(doc.Voce(1));
        // The packed size depends on the compressor, so the expected text is worked out from the
        // entry itself and not written as a number.
        QCOMPARE(QString::fromUtf8(Sezione(seconda, "DIMCOM")),
                 CClassicLeftView::Dimensione(doc.Voce(1)->compressedSize));
        QVERIFY(riquadro.toPlainText().contains(QStringLiteral("testo.txt")));
        CartellaProgrammaProva::Immagine(riquadro, QStringLiteral("visclassica.png"));

        // An index the archive lacks, and emptying the page, leave the three sections empty.
        riquadro.MostraVoce(doc, 7);
        // The archive has entries 0 and 1 only. Index 7 must not leave "testo.txt" from the call
        // before.
        QCOMPARE(Sezione(programma.Leggi(QStringLiteral("visclassica.htm")), "NOME"), QByteArray());
        // Fills the page again, so that AzzeraPagina has something to remove.
        riquadro.MostraVoce(doc, 0);
        riquadro.AzzeraPagina();
        const QByteArray vuota = programma.Leggi(QStringLiteral("visclassica.htm"));
        for (const char* nome : {"NOME", "DIMORI", "DIMCOM"})
            QCOMPARE(Sezione(vuota, nome), QByteArray());
        QVERIFY(!riquadro.toPlainText().contains(QStringLiteral("documenti")));
        doc.ChiudiZip(false);
    }

    void riquadroLateraleTrovaPagesInMinuscolo()
    {
        // The side pane asks for "Pages", the folder ships as "pages".
        CartellaProgrammaProva programma(QStringLiteral("pages"));
        CClassicLeftView riquadro(programma.Percorso());
        // The pane must report the spelling found on the disk. On a file system that tells case
        // apart, a path built with "Pages" would find no page.
        QCOMPARE(riquadro.CartellaPagine(), programma.Percorso() + QStringLiteral("Vela/pages/"));
        // The constructor shows nothing, so a page has to be displayed before its title can be
        // read.
        riquadro.AzzeraPagina();
        QCOMPARE(riquadro.Titolo(), QStringLiteral("visclassica"));
    }

    void riquadroLateraleSitoDelProduttore()
    {
        AmbienteProva ambiente;
        CartellaProgrammaProva programma;
        CClassicLeftView riquadro(programma.Percorso());
        // Puts the pane on its own page first, so that the source checked after the web link is a
        // known one.
        riquadro.AzzeraPagina();
        riquadro.setSource(QUrl(QStringLiteral("http://www.lumvane.it/")));
        QCOMPARE(Aperti(ambiente), QStringList{QStringLiteral("http://www.lumvane.it/")});
        // The pane displays a temporary file, not visclassica.htm in the page folder, and the web
        // link leaves it there.
        QCOMPARE(riquadro.source().toLocalFile(),
                 platform::PrivateRuntime::temporaryFolder() + QStringLiteral("/tmphtm.htm"));

        // Any other address is followed by the pane itself.
        riquadro.setSource(QUrl::fromLocalFile(programma.Pagina(QStringLiteral("licenza.htm"))));
        QCOMPARE(riquadro.Titolo(), QStringLiteral("licenza"));
        // Still one request: the local page was loaded by the pane without going through the
        // shell.
        QCOMPARE(Aperti(ambiente).size(), 1);
    }

    void paginaDiBenvenutoLink_data()
    {
        QTest::addColumn<QString>("destinazione");
        // Zero doubles as "no signal expected", so a row for a real command needs an id other than
        // zero.
        QTest::addColumn<int>("comando");  // 0: none
        QTest::newRow("nuovo") << QStringLiteral("app:nuovo") << int(IdComandi::Nuovo);
        QTest::newRow("APP:nuovo") << QStringLiteral("APP:nuovo") << int(IdComandi::Nuovo);
        QTest::newRow("apri") << QStringLiteral("app:apri") << int(IdComandi::Apri);
        // Only the scheme ignores case. The name is compared exactly, so "Nuovo" gives no command.
        QTest::newRow("nome maiuscolo") << QStringLiteral("app:Nuovo") << 0;
        QTest::newRow("sconosciuto") << QStringLiteral("app:file1") << 0;
    }
    void paginaDiBenvenutoLink()
    {
        QFETCH(QString, destinazione);
        QFETCH(int, comando);
        CartellaProgrammaProva programma;
        // Read before the pane exists, so the last comparison covers the constructor, MostraPagina
        // and the link: none of them may change start.htm.
        const QByteArray prima = programma.Leggi(QStringLiteral("start.htm"));
        CStartPage pagina(programma.Percorso());
        pagina.MostraPagina();
        QSignalSpy comandi(&pagina, &CStartPage::comando);
        pagina.setSource(QUrl(destinazione));
        QCOMPARE(comandi.count(), comando ? 1 : 0);
        if (comando)
            QCOMPARE(comandi.first().first().toInt(), comando);
        QCOMPARE(pagina.Titolo(), QStringLiteral("start"));
        QCOMPARE(programma.Leggi(QStringLiteral("start.htm")), prima);
    }

    void paginaDiBenvenutoGuardaGrigio()
    {
        CartellaProgrammaProva programma;
        CStartPage pagina(programma.Percorso());
        CStatoComando stato;
        // The return value says whether the page deals with the command, and stato says whether it
        // is enabled. Guarda is handled but disabled, while Estrai is not handled at all.
        QVERIFY(pagina.AggiornaComando(IdComandi::Guarda, stato));
        QVERIFY(!stato.bAbilitato);
        CStatoComando altro;
        QVERIFY(!pagina.AggiornaComando(IdComandi::Estrai, altro));
    }

    void fileRecenti_data()
    {
        QTest::addColumn<QStringList>("recenti");
        QTest::addColumn<QList<QByteArray>>("sezioni");  // FILE1 to FILE4
        QTest::addColumn<bool>("nessuno");
        QTest::newRow("nessuno") << QStringList() << QList<QByteArray>{"", "", "", ""} << true;
        QTest::newRow("uno") << QStringList{QStringLiteral("/home/u/a/b.zip")} << QList<QByteArray>{"b.zip", "", "", ""}
                             << false;
        // Five paths for four sections: the fifth is left out and the order is kept.
        QTest::newRow("quattro e oltre") << QStringList{QStringLiteral("/a/1.zip"), QStringLiteral("/a/2.zip"),
                                                        QStringLiteral("/a/3.zip"), QStringLiteral("/a/4.zip"),
                                                        QStringLiteral("/a/5.zip")}
                                         << QList<QByteArray>{"1.zip", "2.zip", "3.zip", "4.zip"} << false;
        QTest::newRow("caratteri speciali") << QStringList{QStringLiteral("/z/R&D <vecchi>.zip")}
                                            << QList<QByteArray>{"R&amp;D &lt;vecchi&gt;.zip", "", "", ""} << false;
        // An empty slot keeps its place: FILE1 stays empty and the name goes to FILE2, so a link's
        // number still matches its slot. The two escaped bytes are "è" in UTF-8, as the page
        // stores it.
        QTest::newRow("slot vuoto in mezzo") << QStringList{QString(), QStringLiteral("/x/è.zip")}
                                             << QList<QByteArray>{"", "\xc3\xa8.zip", "", ""} << false;
    }
    void fileRecenti()
    {
        QFETCH(QStringList, recenti);
        QFETCH(QList<QByteArray>, sezioni);
        QFETCH(bool, nessuno);
        CartellaProgrammaProva programma;
        // value(n) returns an empty string past the end of the list, so the pane may ask for any
        // slot.
        CLeftStartPage pagina(programma.Percorso(), [recenti](int n) { return recenti.value(n); });
        pagina.AggiornaRecenti();
        const QByteArray file = programma.Leggi(QStringLiteral("leftstart.htm"));
        // Markers count from 1 and slots from 0: i = 1 compares FILE2 with sezioni.at(1).
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Sezione(file, QByteArray("FILE" + QByteArray::number(i + 1)).constData()), sezioni.at(i));
        QCOMPARE(Sezione(file, "NESSUNO"),
                 nessuno ? QByteArray("<p align=\"center\">Non ci sono file recenti da visualizzare</p>")
                         : QByteArray());
        QCOMPARE(pagina.toPlainText().contains(QStringLiteral("Non ci sono file recenti da visualizzare")), nessuno);
        // first() must not be called on an empty list. The last part after "/" is the file name,
        // so "/home/u/a/b.zip" gives "b.zip".
        if (!recenti.isEmpty() && !recenti.first().isEmpty())
            QVERIFY(pagina.toPlainText().contains(recenti.first().section(QLatin1Char('/'), -1)));
    }

    void fileRecenteApreESiAggiorna()
    {
        CartellaProgrammaProva programma;
        QStringList recenti{QStringLiteral("/a/uno.zip"), QStringLiteral("/a/due.zip")};
        // Captured by reference, so the pane sees the order that the command handler changes
        // below.
        CLeftStartPage pagina(programma.Percorso(), [&recenti](int n) { return recenti.value(n); });
        pagina.AggiornaRecenti();
        QSignalSpy comandi(&pagina, &CLeftStartPage::comando);
        // The command moves the archive it opened to the top of the list.
        connect(&pagina, &CLeftStartPage::comando, this,
                [&recenti](int nComando) { recenti.move(nComando - IdComandi::FileRecente1, 0); });

        // "file2" must give FileRecente1 + 1, so the handler runs move(1, 0) and the list becomes
        // due.zip, uno.zip.
        pagina.setSource(QUrl(QStringLiteral("app:file2")));

        QCOMPARE(comandi.count(), 1);
        QCOMPARE(comandi.first().first().toInt(), IdComandi::FileRecente1 + 1);
        // Nothing calls AggiornaRecenti after the click, so the pane refreshes by itself. It has
        // to do so after emitting comando: writing the page earlier would still put uno.zip in
        // FILE1.
        const QByteArray file = programma.Leggi(QStringLiteral("leftstart.htm"));
        QCOMPARE(Sezione(file, "FILE1"), QByteArray("due.zip"));
        QCOMPARE(Sezione(file, "FILE2"), QByteArray("uno.zip"));
        QCOMPARE(pagina.Titolo(), QStringLiteral("leftstart"));

        // There are four slots, so "file5" is no command, and "FILE1" fails on its capitals. The
        // count below stays at one.
        pagina.setSource(QUrl(QStringLiteral("app:file5")));
        pagina.setSource(QUrl(QStringLiteral("app:FILE1")));
        QCOMPARE(comandi.count(), 1);
    }

    void messaggiDelleStartPage()
    {
        CartellaProgrammaProva programma;
        QStringList recenti;
        CLeftStartPage sinistra(programma.Percorso(), [&recenti](int n) { return recenti.value(n); });
        CStartPage destra(programma.Percorso());
        sinistra.AggiornaRecenti();
        destra.MostraPagina();

        recenti << QStringLiteral("/a/nuovo.zip");
        // The list has changed since the first fill. The pane must ask the callback again, not
        // show names it kept.
        sinistra.AggiornaStartPage();
        QVERIFY(sinistra.toPlainText().contains(QStringLiteral("nuovo.zip")));

        // A new style folder, spelled differently on the disk: both panes reload from it.
        const QString strVecchia = programma.Percorso() + QStringLiteral("Vela/pages");
        const QString strNuova = programma.Percorso() + QStringLiteral("Vela/PAGES");
        // Only the case changes, so where case counts the paths held by both panes stop being
        // valid until AggiornaSkinPath looks the folder up again.
        QVERIFY(QDir().rename(strVecchia, strNuova));
        sinistra.AggiornaSkinPath();
        destra.AggiornaSkinPath();
        QCOMPARE(sinistra.CartellaPagine(), strNuova + QLatin1Char('/'));
        QCOMPARE(destra.CartellaPagine(), strNuova + QLatin1Char('/'));
        QCOMPARE(sinistra.source().toLocalFile(), strNuova + QStringLiteral("/leftstart.htm"));
        QCOMPARE(destra.source().toLocalFile(), strNuova + QStringLiteral("/start.htm"));
        QCOMPARE(destra.Titolo(), QStringLiteral("start"));
        QVERIFY(sinistra.toPlainText().contains(QStringLiteral("nuovo.zip")));
    }

    void immaginiDelleStartPage()
    {
        CartellaProgrammaProva programma;
        // Slots 0 and 1 have a path and the others an empty string, which is how the pane learns
        // that a slot is unused.
        CLeftStartPage sinistra(programma.Percorso(), [](int n) {
            return n == 0   ? QStringLiteral("/home/u/Documenti/progetto.zip")
                   : n == 1 ? QStringLiteral("/tmp/foto 2023.zip")
                            : QString();
        });
        sinistra.resize(200, 420);
        sinistra.AggiornaRecenti();
        CartellaProgrammaProva::Immagine(sinistra, QStringLiteral("leftstart.png"));
        // Built with no callback at all, so AggiornaRecenti has to work without anything to ask.
        CLeftStartPage vuota(programma.Percorso(), {});
        vuota.resize(200, 420);
        vuota.AggiornaRecenti();
        CartellaProgrammaProva::Immagine(vuota, QStringLiteral("leftstart-vuota.png"));
        CStartPage destra(programma.Percorso());
        destra.resize(560, 420);
        destra.MostraPagina();
        CartellaProgrammaProva::Immagine(destra, QStringLiteral("start.png"));
        QVERIFY(destra.toPlainText().contains(QStringLiteral("Benvenuto in Lumvane Kerbo")));
        QVERIFY(destra.toPlainText().contains(QStringLiteral("Crea un nuovo archivio")));
    }
};

// The class with Q_OBJECT is defined in this source file, so the .moc include must follow it to
// supply its meta-object code.
QTEST_MAIN(TestPannelliHtml)
#include "tst_pannellihtml.moc"
