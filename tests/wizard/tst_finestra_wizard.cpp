// The wizard window: its layout, the first page, the links of the main pane and of the bottom
// bar, refused pages, the page-style change, and how an unattended run follows its links.

#include "MondoWizard.h"

#include "CKerboWizard.h"
#include "CTastiHtmlCtrl.h"
#include "CWHtmlCtrl.h"
#include "CWizScegliSkin.h"
#include "CWizardEstrai.h"
#include "ProfileStore.h"
#include "UnitaDialogo.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

namespace {

// Sets the stored style directly, under the key that CWizScegliSkin::LeggiSkin reads. Tests call
// it before they build the window or the dialog, so that both start from the chosen value.
void ScriviSkin(int nValore)
{
    platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Skin"), nValore);
}

// Replaces a text of a page in the program's copy.
void Modifica(const QString& strPagina, const QByteArray& da, const QByteArray& a)
{
    QFile file(strPagina);
    // QVERIFY in a helper returns from the helper only. The failure is recorded, but the calling
    // test goes on with the page as it was.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray testo = file.readAll();
    file.close();
    // Without this, a page whose wording has changed would be written back untouched, and the test
    // would go on without the condition it wanted to set up.
    QVERIFY(testo.contains(da));
    testo.replace(da, a);
    // Truncating matters when the new text is shorter, or the end of the old page would remain.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(testo);
}

}  // namespace

// Each test that opens the wizard builds MondoWizard first and gives its program folder to
// CKerboWizard, so the folder outlives the window. openForLinks shows the first page and returns;
// followLink then stands for one click and returns the dialog result, or -1 while the window stays
// open. Pages, balloons and messages are read back from the records of the test world, so most
// checks compare a whole history and also catch a step that happened once too often.
class TestFinestraWizard : public QObject {
    Q_OBJECT

private slots:
    void finestraEPannelli_data()
    {
        QTest::addColumn<int>("punti");  // the dialog font's size; 0: the desktop's
        QTest::newRow("carattere del desktop") << 0;
        QTest::newRow("carattere piccolo") << 5;
        QTest::newRow("carattere grande") << 16;
    }
    // 327 × 252 dialog units of the dialog's font, never smaller than MS Sans Serif 8 makes them:
    // the pages keep their own font sizes.
    void finestraEPannelli()
    {
        QFETCH(int, punti);
        MondoWizard mondo;
        QFont carattere = QApplication::font();
        if (punti > 0)
            carattere.setPointSize(punti);
        const QFont prima = QApplication::font();
        // The font is changed for the whole application only while the constructor runs, then put
        // back so that later tests are not affected. The sizes checked below must therefore come
        // from the font in force at construction.
        QApplication::setFont(carattere);
        CKerboWizard wizard(mondo.Programma());
        QApplication::setFont(prima);
        // 6 and 13 are the smallest base units allowed. They give 327 × 6 / 4 = 490 and 252 × 13 /
        // 8 = 409, fractions dropped, which is the minimum size checked below.
        const UnitaDialogo unita(carattere, 6, 13);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Lumvane Kerbo Wizard"));
        QCOMPARE(wizard.size(), unita.Rettangolo(0, 0, 327, 252).size());
        QCOMPARE(wizard.Pannello()->geometry(), unita.Rettangolo(4, 4, 319, 209));
        QCOMPARE(wizard.Barra()->geometry(), unita.Rettangolo(4, 216, 319, 33));
        QVERIFY(wizard.width() >= 490 && wizard.height() >= 409);
        // At 5 points the font's own units fall below the minimum, so the window must have exactly
        // the smallest size; at 16 points it must grow both ways.
        if (punti == 5)
            QCOMPARE(wizard.size(), QSize(490, 409));
        if (punti == 16)
            QVERIFY(wizard.width() > 490 && wizard.height() > 409);
        QCOMPARE(wizard.Pannello()->objectName(), QStringLiteral("1043"));
        QCOMPARE(wizard.Barra()->objectName(), QStringLiteral("1044"));
    }

    void comandiSempreVisibili_data()
    {
        QTest::addColumn<int>("voci");  // files listed on the pages that list the archive
        QTest::newRow("sette file") << 7;
        QTest::newRow("quaranta file") << 40;
    }
    // Every link of every page shows without scrolling, whatever the archive holds and however
    // long its path is: the lists come after the links.
    void comandiSempreVisibili()
    {
        QFETCH(int, voci);
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        // The window has to be visible for its panes to get their real size; the viewport height
        // measured below depends on it.
        wizard.show();
        QByteArray elenco;
        for (int i = 0; i < voci; ++i)
            elenco += "<p align=\"center\">Documenti\\relazione-trimestrale-" + QByteArray::number(i) + ".odt</p>";
        const QByteArray percorso = "/home/utente/Documenti/Progetti/Cliente Rossi/relazione-finale-2024.zip";
        for (const QString& strPagina : QDir(mondo.Pagine()).entryList({QStringLiteral("*.htm")})) {
            // The bottom bar's page belongs to the other control and never fills the main pane.
            if (strPagina == QLatin1String("barrabassa.htm"))
                continue;
            QFile file(mondo.Pagine() + strPagina);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray testo = file.readAll();
            file.close();
            // Matches only sections that are still empty. The back reference makes the closing
            // marker carry the same name as the opening one, so two neighbouring sections are not
            // taken for one.
            static const QRegularExpression segnaposto(QStringLiteral("<!--([A-Z]+)--><!--/\\1-->"));
            // The matches run over a string made before the loop, so replacing text in testo does
            // not disturb them.
            for (const QRegularExpressionMatch& trovato : segnaposto.globalMatch(QString::fromUtf8(testo))) {
                const QByteArray nome = trovato.captured(1).toUtf8();
                // FILES gets the long list and every other section the long path, which is the
                // worst case for the height.
                const QByteArray valore = nome == "FILES" ? elenco : percorso;
                testo.replace("<!--" + nome + "--><!--/" + nome + "-->",
                              "<!--" + nome + "-->" + valore + "<!--/" + nome + "-->");
            }
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(testo);
            file.close();
            // Loads the filled page directly, without walking through the wizard, so pages deep
            // inside a task need no archive or answers.
            wizard.Pannello()->Naviga(mondo.Pagine() + strPagina);
            // Lets pending show and layout events run before anything is measured.
            QCoreApplication::processEvents();
            const int nAltezza = wizard.Pannello()->viewport()->height();
            int nLink = 0;
            // Links are found by walking the laid-out text: each block is split into fragments of
            // one format, and a fragment with an "app:" address is a link or a piece of one.
            for (QTextBlock blocco = wizard.Pannello()->document()->begin(); blocco.isValid(); blocco = blocco.next()) {
                for (auto it = blocco.begin(); !it.atEnd(); ++it) {
                    const QTextFragment pezzo = it.fragment();
                    if (!pezzo.charFormat().anchorHref().startsWith(QLatin1String("app:")))
                        continue;
                    ++nLink;
                    QTextCursor cursore(wizard.Pannello()->document());
                    // The end of the fragment is measured, so a link that wraps counts with its
                    // lowest line.
                    cursore.setPosition(pezzo.position() + pezzo.length());
                    // cursorRect is relative to the viewport, and the freshly loaded page is not
                    // scrolled, so bottom() can be compared with the visible height.
                    const QRect rcLink = wizard.Pannello()->cursorRect(cursore);
                    QVERIFY2(rcLink.bottom() <= nAltezza,
                             qPrintable(QStringLiteral("%1: %2 at %3 of %4")
                                            .arg(strPagina, pezzo.charFormat().anchorHref())
                                            .arg(rcLink.bottom())
                                            .arg(nAltezza)));
                }
            }
            // A page on which no link was found would pass the check above without testing
            // anything.
            QVERIFY2(nLink > 0, qPrintable(strPagina));
        }
    }

    void primaPagina_data()
    {
        QTest::addColumn<QString>("archivio");  // the command-line archive; empty for none
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QByteArray>("file");  // what FILE, RFILE, AFILE and SFILE hold
        QTest::addColumn<QByteArray>("dove");

        // Without an archive the test skips the section checks, so the two "(manca)" values are
        // not compared.
        QTest::newRow("senza archivio") << ""
                                        << "index" << QByteArray("(manca)") << QByteArray("(manca)");
        // DOVE names the other place: an archive elsewhere is offered the floppy, and one on "A:"
        // the hard disk. The leading space belongs to the expected text.
        QTest::newRow("archivio") << "/home/u/a.zip"
                                  << "rigacomando" << QByteArray("/home/u/a.zip") << QByteArray(" floppy");
        QTest::newRow("sul floppy") << "A:\\giochi\\a.zip"
                                    << "rigacomando" << QByteArray("A:\\giochi\\a.zip") << QByteArray(" disco Fisso");
        // The drive letter is compared exactly, so "a:" counts as not being on the floppy.
        QTest::newRow("floppy in minuscolo")
            << "a:\\giochi\\a.zip"
            << "rigacomando" << QByteArray("a:\\giochi\\a.zip") << QByteArray(" floppy");
        // The path goes into the page as text: "<b>" must arrive as "&lt;b&gt;" or it would turn
        // the name bold and vanish from view.
        QTest::newRow("un nome non è markup")
            << "/home/u/<b>R&D</b>.zip"
            << "rigacomando" << QByteArray("/home/u/&lt;b&gt;R&amp;D&lt;/b&gt;.zip") << QByteArray(" floppy");
    }
    void primaPagina()
    {
        QFETCH(QString, archivio);
        QFETCH(QString, pagina);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, dove);
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        // Must come before openForLinks, which picks the first page according to whether an
        // archive was given.
        if (!archivio.isEmpty())
            wizard.ImpostaArchivioRigaComando(archivio);
        wizard.openForLinks();

        QCOMPARE(mondo.Mostrati("pagina"), QStringList{pagina});
        QCOMPARE(wizard.Barra()->Titolo(), QStringLiteral("barrabassa"));
        QCOMPARE(wizard.CartellaPagine(), mondo.Pagine());
        if (!archivio.isEmpty()) {
            // The same path is needed in four places of the page, each with its own marker, so all
            // four are checked.
            for (const char* nome : {"FILE", "RFILE", "AFILE", "SFILE"})
                QCOMPARE(mondo.Sezione("rigacomando.htm", nome), file);
            QCOMPARE(mondo.Sezione("rigacomando.htm", "DOVE"), dove);
        }
    }

    void linkDellaBarra_data()
    {
        // The expected record is written as "kind|caption" for a dialog and "action|file name" for
        // a shell request; empty means that the link leaves no trace.
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("risultato");  // -1: the window stays open
        QTest::addColumn<QString>("mostrato");

        QTest::newRow("classico") << "classico" << int(QDialog::Accepted) << "";
        QTest::newRow("esci") << "esci" << int(QDialog::Rejected) << "";
        QTest::newRow("about") << "about" << -1 << "dialogo|Lumvane: Kerbo Vela Edition";
        QTest::newRow("guida") << "guida" << -1 << "apri|kerbo.chm";
        QTest::newRow("skin") << "skin" << -1 << "dialogo|Seleziona lo stile di Kerbo :";
        // "licenza" is known neither to the first page nor to the bar, so nothing happens and the
        // window stays open.
        QTest::newRow("nessuno dei due") << "licenza" << -1 << "";
    }
    void linkDellaBarra()
    {
        QFETCH(QString, link);
        QFETCH(int, risultato);
        QFETCH(QString, mostrato);
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        wizard.openForLinks();
        // Opening has already recorded the first page. Counting here lets mid(nPrima) keep only
        // what the link itself added.
        const auto nPrima = mondo.ambiente.ui.shown().size();

        QCOMPARE(wizard.followLink(link), risultato);
        QStringList aMostrati;
        for (const auto& m : mondo.ambiente.ui.shown().mid(nPrima))
            aMostrati << m.kind + QLatin1Char('|') + m.caption;
        // Only the file name is compared, because the folder changes with each test.
        for (const auto& richiesta : mondo.ambiente.shell.requests())
            aMostrati << richiesta.action + QLatin1Char('|') + QFileInfo(richiesta.target).fileName();
        QCOMPARE(aMostrati, mostrato.isEmpty() ? QStringList{} : QStringList{mostrato});
    }

    void linkDelPannello_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<int>("compito");
        QTest::newRow("estrai") << "estrai"
                                << "estraiindex" << int(CWHtmlCtrl::Estrai);
        QTest::newRow("crea") << "crea"
                              << "creaindex" << int(CWHtmlCtrl::Crea);
        QTest::newRow("sposta") << "sposta"
                                << "spostaindex" << int(CWHtmlCtrl::Sposta);
        QTest::newRow("aggiungi") << "aggiungi"
                                  << "aggiungiindex" << int(CWHtmlCtrl::Aggiungi);
    }
    void linkDelPannello()
    {
        QFETCH(QString, link);
        QFETCH(QString, pagina);
        QFETCH(int, compito);
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        wizard.openForLinks();
        CWHtmlCtrl& pannello = *wizard.Pannello();

        pannello.OnAppLink(QStringLiteral("Estrai"));  // names are compared exactly
        // "Estrai" with a capital must start no task, so there is still no current path.
        QVERIFY(!pannello.PercorsoCorrente());
        pannello.OnAppLink(link);
        // Percorso returns a reference to the pane's own object for the task, so comparing
        // addresses proves that this very object has become current.
        CPercorsoWizard* pPercorso = &pannello.Percorso(static_cast<CWHtmlCtrl::Compito>(compito));
        QCOMPARE(pannello.PercorsoCorrente(), pPercorso);
        QCOMPARE(pPercorso->PaginaCorrente(), 0);
        QCOMPARE(pannello.Titolo(), pagina);
        QCOMPARE(pannello.source().toLocalFile(), mondo.Pagine() + pagina + ".htm");

        // "fine" drops the current path and returns to the index, which the record shows as a
        // third page.
        pannello.OnAppLink(QStringLiteral("fine"));
        QVERIFY(!pannello.PercorsoCorrente());
        QCOMPARE(mondo.Mostrati("pagina"), (QStringList{"index", pagina, "index"}));
    }

    void fineChiudeIlCompito()
    {
        MondoWizard mondo;
        // A real archive is needed, since the task opens it and the test looks at Documento.
        const QString strZip = mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}});
        CKerboWizard wizard(mondo.Programma());
        wizard.ImpostaArchivioRigaComando(strZip);
        wizard.openForLinks();
        // The archive is already known, so this link goes straight to estraidove. That is page 2
        // of the task, after estraiindex (0) and estraiapri (1), which are skipped.
        wizard.followLink(QStringLiteral("comandoestrai"));
        QCOMPARE(wizard.Pannello()->Titolo(), QStringLiteral("estraidove"));
        QCOMPARE(wizard.Pannello()->PercorsoCorrente()->PaginaCorrente(), 2);
        QVERIFY(wizard.Estrai().Documento());
        wizard.Pannello()->OnAppLink(QStringLiteral("fine"));
        // Ending the task must also let go of the open archive, not only change the page.
        QVERIFY(!wizard.Estrai().Documento());
        QCOMPARE(wizard.Pannello()->Titolo(), QStringLiteral("index"));
    }

    // A page link named like a bottom-bar link is the main pane's: here it does nothing.
    void ilPannelloPrimaDellaBarra()
    {
        MondoWizard mondo;
        // Plants in the main page a name that the bar uses too. followLink tries the main pane
        // first: had the bar taken the click, the result would be Rejected, not -1.
        Modifica(mondo.Pagine() + "index.htm", "href=\"app:sposta\"", "href=\"app:esci\"");
        CKerboWizard wizard(mondo.Programma());
        wizard.openForLinks();
        QCOMPARE(wizard.followLink(QStringLiteral("esci")), -1);
        QVERIFY(!wizard.Pannello()->PercorsoCorrente());
        // A name found in neither pane also gives -1 and shows no page.
        QCOMPARE(wizard.followLink(QStringLiteral("nessuno")), -1);
        QCOMPARE(mondo.Mostrati("pagina"), QStringList{"index"});
    }

    void indietroSullaPrimaEAvantiSull_ultima()
    {
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        wizard.openForLinks();
        auto& ui = mondo.ambiente.ui;
        wizard.followLink(QStringLiteral("crea"));
        // There is no page before the first one, so the link is ignored and the page is not
        // recorded again.
        wizard.followLink(QStringLiteral("indietro"));
        QCOMPARE(mondo.Mostrati("pagina"), (QStringList{"index", "creaindex"}));

        wizard.followLink(QStringLiteral("avanti"));
        // Answers are queued before the link that opens the dialog, because the scripted dialog
        // takes the next one as soon as it is asked.
        ui.addAnswer(QStringLiteral("percorso:") + mondo.Percorso(QStringLiteral("nuovo.zip")));
        // Choosing the file shows creaapri again, which is why it appears twice in the list below.
        wizard.followLink(QStringLiteral("creaapri"));
        wizard.followLink(QStringLiteral("avanti"));
        ui.addAnswer(QStringLiteral("si"));  // the archive is empty: go on
        wizard.followLink(QStringLiteral("avanti"));
        // The last page offers "Fine", not "Avanti"; the link still works there.
        ui.addAnswer(QStringLiteral("si"));
        // Given to the pane directly, because the page has no such link for followLink to find.
        // The page asks its question once more and creafine is shown a second time.
        wizard.Pannello()->OnAppLink(QStringLiteral("avanti"));
        QCOMPARE(mondo.Mostrati("pagina"),
                 (QStringList{"index", "creaindex", "creaapri", "creaapri", "creaaggiungi", "creafine", "creafine"}));
        // One message for each "si" queued above.
        QCOMPARE(mondo.Mostrati("messaggio").size(), 2);
    }

    void paginaRifiutataUnFumettoSolo()
    {
        MondoWizard mondo;
        CKerboWizard wizard(mondo.Programma());
        wizard.openForLinks();
        wizard.followLink(QStringLiteral("estrai"));
        wizard.followLink(QStringLiteral("avanti"));
        // No archive has been chosen, so estraiapri refuses to go on. The first refusal shows the
        // balloon, and the next one finds it still open and adds none.
        wizard.followLink(QStringLiteral("avanti"));
        wizard.followLink(QStringLiteral("avanti"));
        QCOMPARE(wizard.Pannello()->Titolo(), QStringLiteral("estraiapri"));
        QCOMPARE(mondo.Fumetti(), QStringList{"Estrai.MancaFile|" + mondo.Testo(61287)});
        // A refused step does not show the page again, so estraiapri is recorded once.
        QCOMPARE(mondo.Mostrati("pagina"), (QStringList{"index", "estraiindex", "estraiapri"}));

        // With the balloon closed, the next refusal may show a new one, which makes two in all.
        MondoWizard::ChiudiFumetto();
        wizard.followLink(QStringLiteral("avanti"));
        QCOMPARE(mondo.Fumetti().size(), 2);
    }

    void cambioStile_data()
    {
        QTest::addColumn<int>("salvato");
        QTest::addColumn<QByteArray>("titolo");  // of the current page
        QTest::addColumn<bool>("ricaricata");
        QTest::addColumn<int>("dopo");
        // With nothing selected OK stores -1: a change.
        QTest::newRow("nessuno stile, titolo senza .htm") << 0 << QByteArray("estraiindex") << true << -1;
        // The current page is found again from its title. An ".htm" already there, in either case,
        // must not be doubled: the reload has to reach estraiindex.htm in all rows.
        QTest::newRow("nessuno stile, titolo con .htm") << 0 << QByteArray("estraiindex.htm") << true << -1;
        QTest::newRow("titolo con .HTM") << 0 << QByteArray("estraiindex.HTM") << true << -1;
        // Style 2 is selected when the dialog opens, so OK changes nothing and the main pane is
        // not reloaded.
        QTest::newRow("lo stile salvato") << 2 << QByteArray("estraiindex") << false << 2;
    }
    void cambioStile()
    {
        QFETCH(int, salvato);
        QFETCH(QByteArray, titolo);
        QFETCH(bool, ricaricata);
        QFETCH(int, dopo);
        MondoWizard mondo;
        ScriviSkin(salvato);
        Modifica(mondo.Pagine() + "estraiindex.htm", "<title>estraiindex</title>", "<title>" + titolo + "</title>");
        const QString strArchivio = mondo.Percorso(QStringLiteral("b.zip"));
        CKerboWizard wizard(mondo.Programma());
        // Makes rigacomando the first page and fills its FILE section, which the replacement
        // further down relies on finding.
        wizard.ImpostaArchivioRigaComando(strArchivio);
        wizard.openForLinks();
        // Leads from rigacomando to the index, and the next link to estraiindex: three pages
        // recorded before the style is touched.
        wizard.followLink(QStringLiteral("fine"));
        wizard.followLink(QStringLiteral("estrai"));
        // What the pages say now: a reload shows it.
        Modifica(mondo.Pagine() + "estraiindex.htm", "Estrai uno Zip</h1>", "Estrai, ristampato</h1>");
        Modifica(mondo.Pagine() + "barrabassa.htm", ">Esci<", ">Esci ora<");
        // Puts a wrong path in the section. It survives when the style stays the same and is
        // overwritten when the pages are filled again.
        Modifica(mondo.Pagine() + "rigacomando.htm", QByteArray("<!--FILE-->") + strArchivio.toUtf8(),
                 "<!--FILE-->vecchio");
        // The answer that the style dialog will take; no button is changed.
        mondo.ambiente.ui.addAnswer(QStringLiteral("ok"));

        wizard.followLink(QStringLiteral("skin"));
        QCOMPARE(CWizScegliSkin::LeggiSkin(), dopo);
        QCOMPARE(wizard.Pannello()->toPlainText().contains(QStringLiteral("ristampato")), ricaricata);
        QCOMPARE(wizard.Pannello()->source().toLocalFile(), mondo.Pagine() + "estraiindex.htm");
        // The three pages shown so far, plus one when the current page is reloaded.
        QCOMPARE(mondo.Mostrati("pagina").size(), ricaricata ? 4 : 3);
        // The bar is loaded again in every row, even when the style has not changed.
        QVERIFY(wizard.Barra()->toPlainText().contains(QStringLiteral("Esci ora")));
        // The command-line page is filled again as at the start.
        QCOMPARE(mondo.Sezione("rigacomando.htm", "FILE"), ricaricata ? strArchivio.toUtf8() : QByteArray("vecchio"));
    }

    // Buttons 1054, 1056 and 1057 stand for the stored values 1, 2 and 3. The rows cover an
    // unchanged choice, two changes and a stored value that has no button.
    void dialogoDelloStile_data()
    {
        QTest::addColumn<int>("salvato");
        QTest::addColumn<int>("selezionato");  // 0: none
        QTest::addColumn<int>("scelto");
        QTest::addColumn<int>("risultato");
        QTest::addColumn<int>("dopo");
        // Confirming the style already stored ends as Rejected, so the caller can tell that there
        // is nothing to reload.
        QTest::newRow("1") << 1 << 1054 << 1054 << int(QDialog::Rejected) << 1;
        QTest::newRow("2, poi 3") << 2 << 1056 << 1057 << int(QDialog::Accepted) << 3;
        QTest::newRow("3, poi 1") << 3 << 1057 << 1054 << int(QDialog::Accepted) << 1;
        // 7 matches no button, so none is checked at first; choosing 1056 then stores 2.
        QTest::newRow("altro valore") << 7 << 0 << 1056 << int(QDialog::Accepted) << 2;
    }
    void dialogoDelloStile()
    {
        QFETCH(int, salvato);
        QFETCH(int, selezionato);
        QFETCH(int, scelto);
        QFETCH(int, risultato);
        QFETCH(int, dopo);
        MondoWizard mondo;
        ScriviSkin(salvato);
        CWizScegliSkin dialogo;
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Seleziona lo stile di Kerbo :"));
        // With selezionato at 0 no id is equal to it, so all three buttons must be off.
        for (const int nId : {1054, 1056, 1057})
            QCOMPARE(dialogo.Pulsante(nId)->isChecked(), nId == selezionato);
        dialogo.Pulsante(scelto)->setChecked(true);
        // Called directly, without running the dialog, so no scripted answer is needed.
        dialogo.OnOK();
        QCOMPARE(dialogo.result(), risultato);
        QCOMPARE(CWizScegliSkin::LeggiSkin(), dopo);
    }

    void risorseHtml_data()
    {
        QTest::addColumn<int>("risorsa");
        QTest::addColumn<QStringList>("link");
        QTest::newRow("168") << 168 << QStringList{"estrai", "crea", "sposta", "aggiungi"};
        QTest::newRow("205") << 205 << QStringList{"classico", "about", "guida", "esci"};
    }
    void risorseHtml()
    {
        QFETCH(int, risorsa);
        QFETCH(QStringList, link);
        // Static and chosen by number, so the built-in pages can be read without a window or a
        // page folder.
        const QByteArray pagina = CKerboWizard::RisorsaHtml(risorsa);
        QVERIFY(!pagina.isEmpty());
        // The whole attribute is searched for, with both quotes, so a longer name starting with
        // the same letters does not pass.
        for (const QString& strLink : link)
            QVERIFY2(pagina.contains(("href=\"app:" + strLink + "\"").toUtf8()), qPrintable(strLink));
    }

    // Without a person: each "collegamento:" answer is one click, any other answer ends it.
    void esecuzioneSenzaPersona_data()
    {
        QTest::addColumn<QStringList>("risposte");
        QTest::addColumn<int>("risultato");
        QTest::addColumn<QStringList>("pagine");
        // When the answers run out the window closes as Rejected, and the pages reached so far
        // stay in the record.
        QTest::newRow("finite le risposte")
            << QStringList{"collegamento:estrai", "collegamento:avanti"} << int(QDialog::Rejected)
            << QStringList{"index", "estraiindex", "estraiapri"};
        // "ok" closes the window as Accepted. The click queued after it is not followed, so
        // creaapri is missing from the pages.
        QTest::newRow("ok: il classico") << QStringList{"collegamento:crea", "ok", "collegamento:avanti"}
                                         << int(QDialog::Accepted) << QStringList{"index", "creaindex"};
        // "classico" closes the window itself, so the later "estrai" is left unused.
        QTest::newRow("un link che chiude") << QStringList{"collegamento:classico", "collegamento:estrai"}
                                            << int(QDialog::Accepted) << QStringList{"index"};
    }
    void esecuzioneSenzaPersona()
    {
        QFETCH(QStringList, risposte);
        QFETCH(int, risultato);
        QFETCH(QStringList, pagine);
        MondoWizard mondo;
        for (const QString& strRisposta : risposte)
            mondo.ambiente.ui.addAnswer(strRisposta);
        CKerboWizard wizard(mondo.Programma());
        // Here runDialog opens the window and feeds it the queued answers, where the other tests
        // call openForLinks and followLink themselves.
        QCOMPARE(mondo.ambiente.ui.runDialog(wizard), risultato);
        // The window is recorded before any of its pages, so it comes first.
        QCOMPARE(mondo.ambiente.ui.shown().first().kind, QStringLiteral("dialogo"));
        QCOMPARE(mondo.ambiente.ui.shown().first().caption, QStringLiteral("Lumvane Kerbo Wizard"));
        QCOMPARE(mondo.Mostrati("pagina"), pagine);
    }
};

// The .moc include after this line is needed because the class with Q_OBJECT is defined here and
// not in a header.
QTEST_MAIN(TestFinestraWizard)
#include "tst_finestra_wizard.moc"
