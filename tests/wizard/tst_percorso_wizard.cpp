// The page engine: a task's path of pages and links, page names from addresses, and the
// balloon positions read from "coord.ini".

#include "CPercorsoWizard.h"
#include "CWizardClass.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Tests the page engine without showing a page. The enum is registered so that it can be a column
// of test data and come back through QFETCH. Costruisci() builds a path of three pages,
// ControllerProva plays the task and records the calls it gets, and the tests follow a link from
// ResolveLink(), which says what to do, to GoToUrl(), which asks PreparePage() before it changes
// the current page. The last tests leave the path aside and check how CWizardClass derives page
// names and balloon offsets.
Q_DECLARE_METATYPE(CPercorsoWizard::Azione)

namespace {

// A controller that records what the path asks of it and refuses the pages it is told to.
class ControllerProva : public CWizardClass {
public:
    ControllerProva() : CWizardClass(QStringLiteral("Estrai")) {}
    // Keeps the name of the link, so that a test can prove that the handler it got from
    // ResolveLink() really arrives here.
    bool OnLink(const QString& strLink) override
    {
        aLink << strLink;
        return true;
    }
    // The address is noted before the decision, so a refused page still shows up in aPreparate.
    // The refusal compares bare names such as c.htm, which RelativeName() can give only if
    // SetFolder() was called before.
    bool PreparePage(const QString& strUrl) override
    {
        aPreparate << strUrl;
        return !aRifiutate.contains(RelativeName(strUrl));
    }
    void IniziaTask() override {}

    QStringList aLink;
    QStringList aPreparate;
    QStringList aRifiutate;
};

// Ends with a slash because the expected addresses are made by appending the page name to it.
const QString cartella = QStringLiteral("/programma/Vela/wizhtm/");

// a.htm → b.htm → c.htm, as the wizard builds its paths, with links of every kind on b.htm (one
// of them named like the Back link).
void Costruisci(CPercorsoWizard& percorso)
{
    // The two ends differ: the first page has an empty Back, which resolves to the bare folder,
    // while the last one names itself as Next and so resolves to its own address.
    percorso.AddPage(0, QStringLiteral("a.htm"), QString(), QStringLiteral("b.htm"));
    percorso.AddPage(1, QStringLiteral("b.htm"), QStringLiteral("a.htm"), QStringLiteral("c.htm"));
    percorso.AddPage(2, QStringLiteral("c.htm"), QStringLiteral("b.htm"), QStringLiteral("c.htm"));
    percorso.AddLinkHandler(1, QStringLiteral("bapri"), &CPercorsoWizard::ChiamaController);
    percorso.AddLinkToPage(1, QStringLiteral("altra"), QStringLiteral("x.htm"));
    percorso.AddLinkToIndex(1, QStringLiteral("prima"), 0);
    // The path ends at index 2, so this link has no page to lead to and ResolveLink() has to fail
    // on it.
    percorso.AddLinkToIndex(1, QStringLiteral("persa"), 7);
    // Takes precedence over the Back page given to AddPage(): on b.htm this name leads to x.htm
    // and not to a.htm.
    percorso.AddLinkToPage(1, QStringLiteral("indietro"), QStringLiteral("x.htm"));
}

}  // namespace

class TestPercorsoWizard : public QObject {
    Q_OBJECT

private slots:
    // AddPage() takes pages in order: the index has to equal the number of pages so far, and the
    // answer is the new number, or -1 for a refusal. With one page in place index 2 and index 0
    // are refused and index 1 gives 2.
    void pagineELinkAggiunti()
    {
        CPercorsoWizard percorso;
        QCOMPARE(percorso.AddPage(0, QStringLiteral("a.htm"), {}, QStringLiteral("b.htm")), 1);
        QCOMPARE(percorso.AddPage(2, QStringLiteral("c.htm"), {}, {}), -1);   // leaves a gap
        QCOMPARE(percorso.AddPage(0, QStringLiteral("a2.htm"), {}, {}), -1);  // taken
        QCOMPARE(percorso.AddPage(1, QStringLiteral("b.htm"), {}, {}), 2);
        QCOMPARE(percorso.NumeroPagine(), 2);
        QCOMPARE(percorso.GetPageName(1), QStringLiteral("b.htm"));
        QCOMPARE(percorso.GetPageName(2), QString());

        // A link needs an existing page: index 2 is one past the end here, and -1 is refused as
        // well.
        QVERIFY(!percorso.AddLinkToPage(2, QStringLiteral("l"), QStringLiteral("a.htm")));
        QVERIFY(!percorso.AddLinkHandler(-1, QStringLiteral("l"), &CPercorsoWizard::ChiamaController));
        // Ten links fill a page. Its Next page does not use up one of the places, and the limit
        // counts for each page by itself, so the name refused on page 0 is accepted on page 1.
        for (int i = 0; i < 10; ++i)
            QVERIFY(percorso.AddLinkToIndex(0, QStringLiteral("l%1").arg(i), 1));
        QVERIFY(!percorso.AddLinkToPage(0, QStringLiteral("l10"), QStringLiteral("b.htm")));
        QVERIFY(percorso.AddLinkToPage(1, QStringLiteral("l10"), QStringLiteral("b.htm")));
    }

    // The answer of ResolveLink() and the action are separate. An unknown name on a current page
    // still returns true, with the action Nessuna; false means that there is no current page or
    // that a link by index has no page behind it.
    void risoluzioneDeiLink_data()
    {
        QTest::addColumn<int>("pagina");  // current page, -1 for none
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("risolto");
        QTest::addColumn<CPercorsoWizard::Azione>("azione");
        QTest::addColumn<QString>("indirizzo");

        using P = CPercorsoWizard;
        QTest::newRow("avanti") << 0 << "avanti" << true << P::Naviga << cartella + "b.htm";
        QTest::newRow("indietro") << 2 << "indietro" << true << P::Naviga << cartella + "b.htm";
        QTest::newRow("indietro sulla prima: la sola cartella") << 0 << "indietro" << true << P::Naviga << cartella;
        QTest::newRow("avanti sull'ultima: se stessa") << 2 << "avanti" << true << P::Naviga << cartella + "c.htm";
        QTest::newRow("un link della pagina chiamato indietro")
            << 1 << "indietro" << true << P::Naviga << cartella + "x.htm";
        QTest::newRow("link per nome") << 1 << "altra" << true << P::Naviga << cartella + "x.htm";
        QTest::newRow("link per indice") << 1 << "prima" << true << P::Naviga << cartella + "a.htm";
        QTest::newRow("indice senza pagina") << 1 << "persa" << false << P::Nessuna << QString();
        QTest::newRow("link del controller") << 1 << "bapri" << true << P::Chiama << QString();
        QTest::newRow("link di un'altra pagina") << 0 << "bapri" << true << P::Nessuna << QString();
        // Link names are compared with their case, so this is an unknown link and not Next.
        QTest::newRow("maiuscole diverse") << 0 << "Avanti" << true << P::Nessuna << QString();
        QTest::newRow("nessuna pagina corrente") << -1 << "avanti" << false << P::Nessuna << QString();
    }
    void risoluzioneDeiLink()
    {
        QFETCH(int, pagina);
        QFETCH(QString, link);
        QFETCH(bool, risolto);
        QFETCH(CPercorsoWizard::Azione, azione);
        QFETCH(QString, indirizzo);
        ControllerProva controller;
        CPercorsoWizard percorso(cartella, &controller);
        Costruisci(percorso);
        // A new path has no current page, so the row with -1 simply leaves out this step.
        if (pagina >= 0)
            QVERIFY(percorso.GoToIndex(pagina));

        CPercorsoWizard::Risoluzione risoluzione;
        QCOMPARE(percorso.ResolveLink(link, risoluzione), risolto);
        QCOMPARE(risoluzione.nAzione, azione);
        QCOMPARE(risoluzione.strUrl, indirizzo);
        // The handler is run for the Chiama rows alone; in the others the address or the lack of
        // an action is the whole result.
        if (azione == CPercorsoWizard::Chiama) {
            QVERIFY(risoluzione.gestore(controller, link));
            QCOMPARE(controller.aLink, QStringList{link});
        }
    }

    // Next on the last page leads to that same page. GoToUrl() has to call PreparePage() even
    // though the page does not change, and the record holds a single address because GoToIndex()
    // prepares nothing.
    void l_ultimaPaginaSiPreparaDiNuovo()
    {
        ControllerProva controller;
        CPercorsoWizard percorso(cartella, &controller);
        percorso.AddPage(0, QStringLiteral("a.htm"), QString(), QStringLiteral("b.htm"));
        percorso.AddPage(1, QStringLiteral("b.htm"), QStringLiteral("a.htm"), QStringLiteral("b.htm"));
        percorso.GoToIndex(1);
        CPercorsoWizard::Risoluzione avanti;
        QVERIFY(percorso.ResolveLink(QStringLiteral("avanti"), avanti));
        QVERIFY(percorso.GoToUrl(avanti.strUrl));
        QCOMPARE(controller.aPreparate, QStringList{cartella + "b.htm"});
        QCOMPARE(percorso.PaginaCorrente(), 1);
    }

    // Success and preparation are separate columns: a page refused by the controller was prepared
    // and yet leaves the path on page 1, while an address that is not in the path never reaches
    // the controller.
    void vaiAllIndirizzo_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QStringList>("rifiutate");
        QTest::addColumn<bool>("riuscito");
        QTest::addColumn<bool>("preparata");
        QTest::addColumn<int>("corrente");  // starting from page 1

        QTest::newRow("pagina del percorso") << cartella + "c.htm" << QStringList{} << true << true << 2;
        QTest::newRow("rifiutata dal controller") << cartella + "c.htm" << QStringList{"c.htm"} << false << true << 1;
        QTest::newRow("maiuscole diverse") << cartella + "C.htm" << QStringList{} << false << false << 1;
        QTest::newRow("un'altra cartella") << "/altrove/c.htm" << QStringList{} << false << false << 1;
        QTest::newRow("la sola cartella") << cartella << QStringList{} << false << false << 1;
    }
    void vaiAllIndirizzo()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QStringList, rifiutate);
        QFETCH(bool, riuscito);
        QFETCH(bool, preparata);
        QFETCH(int, corrente);
        ControllerProva controller;
        // Needed for the refusals: ControllerProva compares relative names, and without a folder
        // these are empty.
        controller.SetFolder(cartella);
        controller.aRifiutate = rifiutate;
        CPercorsoWizard percorso(cartella, &controller);
        Costruisci(percorso);
        QVERIFY(percorso.GoToIndex(1));
        QVERIFY(controller.aPreparate.isEmpty());  // by index: not prepared

        QCOMPARE(percorso.GoToUrl(indirizzo), riuscito);
        QCOMPARE(controller.aPreparate, preparata ? QStringList{indirizzo} : QStringList{});
        QCOMPARE(percorso.PaginaCorrente(), corrente);
        // Index 3 is one past the last page; the refusal must not move the current page.
        QVERIFY(!percorso.GoToIndex(3));
        QCOMPARE(percorso.PaginaCorrente(), corrente);
    }

    // The folder may come with or without its final slash, and the name has none in front either
    // way. Without a folder, or with an address shorter than the folder, the name is empty.
    void nomeRelativo_data()
    {
        QTest::addColumn<QString>("cartellaPagine");
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("cartella con la barra") << "/p/wizhtm/"
                                               << "/p/wizhtm/estraiapri.htm"
                                               << "estraiapri.htm";
        QTest::newRow("cartella senza la barra") << "/p/wizhtm"
                                                 << "/p/wizhtm/estraiapri.htm"
                                                 << "estraiapri.htm";
        QTest::newRow("nessuna cartella") << ""
                                          << "/p/wizhtm/estraiapri.htm"
                                          << "";
        QTest::newRow("indirizzo più corto") << "/p/wizhtm/"
                                             << "/p/"
                                             << "";
    }
    void nomeRelativo()
    {
        QFETCH(QString, cartellaPagine);
        QFETCH(QString, indirizzo);
        QFETCH(QString, nome);
        ControllerProva controller;
        controller.SetFolder(cartellaPagine);
        QCOMPARE(controller.RelativeName(indirizzo), nome);
    }

    void posizioneDelFumetto_data()
    {
        QTest::addColumn<QByteArray>("coord");  // empty: no file
        QTest::addColumn<QPoint>("scostamento");

        QTest::newRow("scritta come il programma")
            << QByteArray("[Estrai]\nMancaFile.x=12\nMancaFile.y=34\n") << QPoint(12, 34);
        // Section and key match in any case, and Windows line ends do no harm.
        QTest::newRow("maiuscole diverse, x negativo")
            << QByteArray("[ESTRAI]\r\nmancafile.X=-40\r\nMANCAFILE.y=7\r\n") << QPoint(-40, 7);
        // Blanks around the key and before the number are skipped, a sign is accepted and reading
        // stops at the first character that is not a digit: +15px gives 15, and -3 with a remark
        // behind it gives -3.
        QTest::newRow("spazi, segni e coda")
            << QByteArray("[Estrai]\nMancaFile.x =   +15px\n  MancaFile.y= \t-3 ; sotto\n") << QPoint(15, -3);
        // A value without digits counts as 0 and does not spoil the other coordinate.
        QTest::newRow("non un numero") << QByteArray("[Estrai]\nMancaFile.x=sinistra\nMancaFile.y=9\n") << QPoint(0, 9);
        QTest::newRow("manca una chiave") << QByteArray("[Estrai]\nMancaFile.x=5\n") << QPoint(5, 0);
        QTest::newRow("commento") << QByteArray("[Estrai]\n;MancaFile.x=5\nMancaFile.y=6\n") << QPoint(0, 6);
        QTest::newRow("la sezione giusta")
            << QByteArray("[Crea]\nMancaFile.x=1\nMancaFile.y=1\n[Estrai]\nMancaFile.x=2\nMancaFile.y=3\n")
            << QPoint(2, 3);
        QTest::newRow("manca la sezione") << QByteArray("[Crea]\nMancaFile.x=1\nMancaFile.y=1\n") << QPoint(0, 0);
        QTest::newRow("manca il file") << QByteArray() << QPoint(0, 0);
        // The names fill the buffer with a zero after each.
        QByteArray sezioni;
        // A name such as Sezione0 takes 8 characters and its zero, so 9. The loop runs until the
        // names pass 8200, which puts the section looked for beyond the buffer, where it counts as
        // missing.
        for (int i = 0, nNomi = 0; nNomi < 8200; ++i) {
            const QByteArray nome = "Sezione" + QByteArray::number(i);
            sezioni += "[" + nome + "]\n";
            nNomi += static_cast<int>(nome.size()) + 1;
        }
        QTest::newRow("sezione oltre il buffer dei nomi") << sezioni + "[Estrai]\nMancaFile.x=5\nMancaFile.y=5\n"
                                                          << QPoint(0, 0);
        QByteArray chiavi("[Estrai]\n");
        // The same for the keys: a line such as Altro0.x=1 is 11 bytes with its line end. Once
        // 8200 bytes are reached, both coordinates that follow are lost and the offset is 0, 0.
        for (int i = 0; chiavi.size() < 8200; ++i)
            chiavi += "Altro" + QByteArray::number(i) + ".x=1\n";
        QTest::newRow("chiave oltre il buffer della sezione") << chiavi + "MancaFile.x=5\nMancaFile.y=5\n"
                                                              << QPoint(0, 0);
    }
    void posizioneDelFumetto()
    {
        QFETCH(QByteArray, coord);
        QFETCH(QPoint, scostamento);
        QTemporaryDir pagine;
        if (!coord.isEmpty()) {
            // The file lives in this block, so it is flushed and closed at its end, before the
            // controller reads it.
            QFile file(pagine.filePath(QStringLiteral("coord.ini")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(coord);
        }
        ControllerProva controller;
        controller.SetFolder(pagine.path() + QLatin1Char('/'));
        QCOMPARE(controller.GetBalloonOffset(QStringLiteral("Estrai"), QStringLiteral("MancaFile")), scostamento);
    }

    // Every balloon key the tasks use has its place in the shipped "coord.ini".
    void coordSpediteHannoOgniChiave()
    {
        const QList<QPair<QString, QStringList>> aChiavi = {
            {"Estrai", {"MancaFile", "MancaDir", "NonEstratto", "ErrApertura", "MancaFile2", "MancaDir2", "Estratto"}},
            {"Crea", {"MancaFile", "NonCreato", "MancaFile2", "ErroreSpam"}},
            {"Aggiungi", {"MancaFile", "ErroreApertura", "MancaFile2", "ErroreSpam"}},
            {"Sposta", {"MancaFile", "NonSpostato", "ErroreApertura"}},
        };
        QFile file(QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela/wizhtm/coord.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString strCoord = QString::fromUtf8(file.readAll());
        for (const auto& [strSezione, aNomi] : aChiavi) {
            // The search starts at the section's own bracket and the text is cut at the next one,
            // so a key of the same name in a later section, such as MancaFile, cannot stand in for
            // a missing one.
            const qsizetype nSezione = strCoord.indexOf(QLatin1Char('[') + strSezione + QLatin1Char(']'));
            QVERIFY2(nSezione >= 0, qPrintable(strSezione));
            const QString strCorpo = strCoord.mid(nSezione).section(QLatin1Char('['), 1, 1);
            // The line break in front ties the key to the start of a line, so a commented-out key
            // does not count. This check is stricter than the reading, which also allows blanks
            // and another case.
            for (const QString& strNome : aNomi)
                for (const char* asse : {".x=", ".y="})
                    QVERIFY2(strCorpo.contains(QLatin1Char('\n') + strNome + QLatin1String(asse)),
                             qPrintable(strSezione + QLatin1Char('.') + strNome + QLatin1String(asse)));
        }
    }
};

QTEST_MAIN(TestPercorsoWizard)
#include "tst_percorso_wizard.moc"
