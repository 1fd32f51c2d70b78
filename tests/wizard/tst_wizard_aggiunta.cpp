// The create, add and move tasks: their archives, the choice and adding of files with the merge
// question, the checks of their pages with their balloons and questions, and their fills.

#include "MondoWizard.h"

#include "Archive.h"
#include "CKerboDoc.h"
#include "CWizardAggiungi.h"
#include "CWizardCrea.h"
#include "CWizardSposta.h"
#include "FloppyDrive.h"
#include "FolderVolumeProvider.h"

#include <QtTest>

namespace {

// One wizard task in a test world of its own. The world is declared before the controller, so it
// is built first and destroyed last, and the window whose address the controller is given outlives
// it.
template <class Controller>
struct Compito {
    MondoWizard mondo;
    Controller controller;

    Compito()
    {
        controller.SetFolder(mondo.Pagine());
        controller.ImpostaFinestra(&mondo.finestra);
        controller.IniziaTask();
    }
    // Answers are used up in the order they are given, so they must be queued before the action
    // that asks: with a path and then "no", the path goes to the file dialog and "no" to the
    // question after it.
    void Risposte(const QStringList& aRisposte)
    {
        for (const QString& strRisposta : aRisposte)
            mondo.ambiente.ui.addAnswer(strRisposta);
    }
    // Returns whether the task lets the page be shown. The page name is appended as it is, so
    // Pagine() has to end with its separator.
    bool Prepara(const QString& strPagina, const QStringList& aRisposte = {})
    {
        Risposte(aRisposte);
        return controller.PreparePage(mondo.Pagine() + strPagina);
    }
    void Link(const QString& strLink, const QStringList& aRisposte = {})
    {
        Risposte(aRisposte);
        controller.OnLink(strLink);
    }
    // The balloon shown now: "Sezione.Chiave|testo altezza".
    QString Fumetto() const
    {
        // The text comes from the last recorded balloon but the height from the one on screen. An
        // empty result therefore means that no balloon is up now, even if earlier ones were
        // recorded.
        const CBalloonTip* pFumetto = CBalloonTip::Corrente();
        return pFumetto ? mondo.Fumetti().constLast() + QStringLiteral(" %1").arg(pFumetto->AltezzaRichiesta())
                        : QString();
    }
};

using Crea = Compito<CWizardCrea>;
using Aggiungi = Compito<CWizardAggiungi>;
using Sposta = Compito<CWizardSposta>;

// Builds the same form that Compito::Fumetto() returns: Atteso("Crea", "NonCreato", 61324, 200)
// gives "Crea.NonCreato|", then message 61324, then " 200".
QString Atteso(const char* sezione, const char* chiave, int nTesto, int nAltezza)
{
    // The three strings go in with a single arg call, so that none is searched for markers of the
    // others. The height then fills the lowest marker left, which is %4 as long as the message has
    // no marker of its own.
    return QStringLiteral("%1.%2|%3 %4")
        .arg(QLatin1String(sezione), QLatin1String(chiave), MondoWizard::Testo(nTesto))
        .arg(nAltezza);
}

// Reads the names back through a separate read-only archive, so callers must have run Finish first
// to have the task's document closed. The names keep the archive's order, so comparing them checks
// the order of adding too.
QStringList Voci(const QString& strArchivio)
{
    zip::Archive archivio;
    archivio.open(strArchivio.toStdString(), zip::OpenMode::readOnly);
    QStringList aNomi;
    for (int i = 0; i < archivio.entryCount(); ++i)
        aNomi << QString::fromStdString(archivio.entry(i)->name);
    return aNomi;
}

// The FILES section as the page should hold it: a centred paragraph for each name, with HTML
// characters such as the ampersand of "a&b.txt" escaped. An empty list gives an empty section.
QByteArray Lista(const QStringList& aNomi)
{
    QByteArray lista;
    for (const QString& strNome : aNomi)
        lista += "<p align=\"center\">" + strNome.toHtmlEscaped().toUtf8() + "</p>";
    return lista;
}

}  // namespace

// Each test builds its own Compito inside the function, so every data row starts a new task with
// no archive. A slot ending in _data supplies the rows for the slot of the same name without the
// ending.
class TestWizardAggiunta : public QObject {
    Q_OBJECT

private slots:
    void paginaDellaCreazione_data()
    {
        QTest::addColumn<int>("passi");  // 0 nothing, 1 the archive made, 2 and files chosen
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<bool>("accettata");
        // Written as kind|caption|text, with a space and the height added for a balloon. Empty
        // means that the page must pass without showing anything.
        QTest::addColumn<QString>("mostrato");  // balloon or question

        // Leaving the creation with an empty archive is a question and not a refusal: the answer
        // decides whether the page is accepted, so the same text serves both rows.
        const QString vuoto = "messaggio|Zip Vuoto : Conferma|" + MondoWizard::Testo(61295);
        QTest::newRow("creaapri") << 0 << "creaapri.htm"
                                  << "" << true << "";
        QTest::newRow("creaaggiungi senza archivio")
            << 0 << "creaaggiungi.htm"
            << "" << false << "fumetto|" + Atteso("Crea", "MancaFile", 61293, 100);
        QTest::newRow("creaaggiungi") << 1 << "creaaggiungi.htm"
                                      << "" << true << "";
        QTest::newRow("creafine vuoto, no") << 1 << "creafine.htm"
                                            << "no" << false << vuoto;
        QTest::newRow("creafine vuoto, sì") << 1 << "creafine.htm"
                                            << "si" << true << vuoto;
        QTest::newRow("creafine") << 2 << "creafine.htm"
                                  << "" << true << "";
    }
    void paginaDellaCreazione()
    {
        QFETCH(int, passi);
        QFETCH(QString, pagina);
        QFETCH(QString, risposta);
        QFETCH(bool, accettata);
        QFETCH(QString, mostrato);
        Crea crea;
        // The steps add up: with passi at 2 the archive is made first and the file is then put
        // into it.
        if (passi >= 1)
            crea.Link(QStringLiteral("creaapri"), {"percorso:" + crea.mondo.Percorso(QStringLiteral("nuovo.zip"))});
        if (passi >= 2)
            crea.Link(QStringLiteral("creaaggiungi"), {"percorso:" + crea.mondo.File(QStringLiteral("a.txt"), "a")});
        // The steps above have already recorded their own file dialogs. Only what comes after this
        // count belongs to the page check.
        const auto nPrima = crea.mondo.ambiente.ui.shown().size();

        // An empty risposta must queue no answer at all; a list holding one empty string would
        // queue an empty answer.
        QCOMPARE(crea.Prepara(pagina, risposta.isEmpty() ? QStringList{} : QStringList{risposta}), accettata);
        QStringList aMostrati;
        for (const auto& m : crea.mondo.ambiente.ui.shown().mid(nPrima))
            aMostrati << m.kind + '|' + m.caption + '|' + m.text;
        // The record of a balloon has no height, so it is added here. For "creaaggiungi" without
        // an archive the record "fumetto|Crea.MancaFile|" and its text gains " 100", as Atteso
        // writes it. Questions leave no balloon up and stay as they are.
        if (CBalloonTip::Corrente() && !aMostrati.isEmpty())
            aMostrati.last() += QStringLiteral(" %1").arg(CBalloonTip::Corrente()->AltezzaRichiesta());
        QCOMPARE(aMostrati, mostrato.isEmpty() ? QStringList{} : QStringList{mostrato});
    }

    void creazione()
    {
        Crea crea;
        MondoWizard& mondo = crea.mondo;
        // Cancelling must come before any archive is made: it shows that the dialog did open once
        // and that the task still has no path.
        crea.Link(QStringLiteral("creaapri"), {QStringLiteral("annulla")});
        QVERIFY(crea.controller.Archivio().isEmpty());
        QCOMPARE(mondo.Mostrati("salva-file").size(), 1);

        // The save dialog adds ".zip" to a name typed without it.
        QDir().mkpath(mondo.Percorso(QStringLiteral("R&D")));
        // The ampersand in the folder name makes the next check meaningful: the page must show the
        // path escaped, while Archivio() returns it raw.
        crea.Link(QStringLiteral("creaapri"), {"percorso:" + mondo.Percorso(QStringLiteral("R&D/nuovo"))});
        const QString strZip = mondo.Percorso(QStringLiteral("R&D/nuovo.zip"));
        QCOMPARE(crea.controller.Archivio(), strZip);
        QVERIFY(QFileInfo::exists(strZip));
        QCOMPARE(mondo.Sezione("creaapri.htm", "NOME"), "Attualmente hai scelto " + strZip.toHtmlEscaped().toUtf8());
        QVERIFY(crea.Prepara(QStringLiteral("creaaggiungi.htm")));
        // This page shows the file name alone, where creaapri.htm shows the whole path.
        QCOMPARE(mondo.Sezione("creaaggiungi.htm", "ARCHIVIO"), QByteArray("nuovo.zip"));
        QCOMPARE(mondo.Sezione("creaaggiungi.htm", "FILES"), QByteArray());

        // A name that cannot be created leaves the archive made before as the task's.
        const CKerboDoc* pPrima = crea.controller.Documento();
        // The folder "manca" does not exist, so the file cannot be created in it. The checks after
        // this compare the document's address too: the failed attempt must not put a new document
        // in place of the old one.
        crea.Link(QStringLiteral("creaapri"), {"percorso:" + mondo.Percorso(QStringLiteral("manca/altro.zip"))});
        QCOMPARE(crea.Fumetto(), Atteso("Crea", "NonCreato", 61324, 200));
        QCOMPARE(crea.controller.Archivio(), strZip);
        QCOMPARE(crea.controller.Documento(), pPrima);
        // Adding after the failure proves that the kept archive still works, not just that its
        // path is remembered.
        crea.Link(QStringLiteral("creaaggiungi"), {"percorso:" + mondo.File(QStringLiteral("a&b.txt"), "ab")});
        QCOMPARE(mondo.Sezione("creaaggiungi.htm", "FILES"), Lista({"a&b.txt"}));

        // Finish closes the archive, and only then is the file on disk complete enough for another
        // program to read.
        crea.controller.Finish();
        QVERIFY(!crea.controller.Documento()->ZipAperto());
        QByteArray uscita;
        // The archive is checked by a program that shares no code with the wizard: unzip -t tests
        // every entry and exits with 0 if all are good. The test therefore needs unzip on the
        // machine.
        QCOMPARE(ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-t"), strZip}, &uscita), 0);
        QVERIFY(uscita.contains("a&b.txt"));
    }

    void sceltaEAggiunta_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("risposta");  // to the merge question; empty: none asked
        QTest::addColumn<QStringList>("voci");

        QTest::newRow("due file") << QStringList{"a.txt", "b.txt"} << ""
                                  << "" << QStringList{"a.txt", "b.txt"};
        // The merge question comes only when the choice is a single archive, and the extension
        // counts in upper case too. Yes puts in the archive's entries, x.txt and sotto\y.txt; No,
        // in the next row, puts in the archive itself as one file.
        QTest::newRow("un ZIP maiuscolo, unire") << QStringList{"altro.ZIP"} << ""
                                                 << "si" << QStringList{"x.txt", "sotto\\y.txt"};
        QTest::newRow("un ZIP maiuscolo, come file") << QStringList{"altro.ZIP"} << ""
                                                     << "no" << QStringList{"altro.ZIP"};
        // Two archives are added as plain files without a question, so no answer is queued for
        // this row.
        QTest::newRow("due zip come file") << QStringList{"altro.ZIP", "terzo.zip"} << ""
                                           << "" << QStringList{"altro.ZIP", "terzo.zip"};
        // A folder goes in whole after the files (its sub-folders first); an archive beside it is a file.
        QTest::newRow("una cartella e un file") << QStringList{"cartella", "a.txt"} << ""
                                                << "" << QStringList{"a.txt", "cartella\\d\\e.txt", "cartella\\c.txt"};
        QTest::newRow("una cartella e uno zip")
            << QStringList{"altro.ZIP", "cartella"} << ""
            << "" << QStringList{"altro.ZIP", "cartella\\d\\e.txt", "cartella\\c.txt"};
    }
    void sceltaEAggiunta()
    {
        QFETCH(QStringList, file);
        QFETCH(QString, casella);
        QFETCH(QString, risposta);
        QFETCH(QStringList, voci);
        Crea crea;
        MondoWizard& mondo = crea.mondo;
        // The whole set of files is made for every row, whatever the row chooses. All of it lies
        // under "da", which the folder check further down relies on.
        mondo.File(QStringLiteral("da/a.txt"), "a");
        mondo.File(QStringLiteral("da/b.txt"), "b");
        mondo.Zip(QStringLiteral("da/altro.ZIP"),
                  {{QStringLiteral("x.txt"), "x"}, {QStringLiteral("sotto\\y.txt"), "y"}});
        mondo.Zip(QStringLiteral("da/terzo.zip"), {{QStringLiteral("t.txt"), "t"}});
        mondo.File(QStringLiteral("da/cartella/c.txt"), "c");
        mondo.File(QStringLiteral("da/cartella/d/e.txt"), "e");
        crea.Link(QStringLiteral("creaapri"), {"percorso:" + mondo.Percorso(QStringLiteral("nuovo.zip"))});
        QStringList aPercorsi;
        for (const QString& strFile : file)
            aPercorsi << mondo.Percorso("da/" + strFile);
        // A multiple choice is a single answer with its paths joined by a bar: "percorso:", the
        // path of a.txt, "|", the path of b.txt. The answer to the merge question has to follow
        // it, since that question is asked after the dialog.
        QStringList aRisposte{"percorso:" + aPercorsi.join('|')};
        if (!risposta.isEmpty())
            aRisposte << risposta;
        // A folder unlike the chosen one lets the test see two things: the dialog starts from the
        // remembered folder, and the choice then replaces it with "da".
        mondo.contesto.ImpostaDirAggiungi(QStringLiteral("/cartella/di/prima"));

        crea.Link(QStringLiteral("creaaggiungi"), aRisposte);
        QCOMPARE(mondo.Mostrati("apri-file"),
                 QStringList{QStringLiteral("Selezionare i Files da aggiungere :|/cartella/di/prima")});
        // Compares two booleans, so it fails both when the question is missing and when it is
        // asked in a row that expects none.
        QCOMPARE(mondo.Mostrati("messaggio").contains(MondoWizard::Testo(61237) + '|' + MondoWizard::Testo(61236)),
                 !risposta.isEmpty());
        QCOMPARE(mondo.contesto.DirAggiungi(), mondo.Percorso(QStringLiteral("da")));
        QVERIFY(crea.controller.FileScelti());
        // The whole list is compared: the wait must start once and end once, and making the
        // archive before it must have left no event.
        QCOMPARE(mondo.contesto.m_aEventi, (QStringList{"attesa", "fine-attesa"}));
        // The same names are checked twice, on the page while the archive is still open and in the
        // file after Finish, so page and archive cannot drift apart.
        QCOMPARE(mondo.Sezione("creaaggiungi.htm", "FILES"), Lista(voci));
        crea.controller.Finish();
        QCOMPARE(Voci(crea.controller.Archivio()), voci);
    }

    void percorsoOriginale()
    {
        Crea crea;
        const QString strFile = crea.mondo.File(QStringLiteral("lavoro/sotto/a.txt"), "a");
        crea.Link(QStringLiteral("creaapri"), {"percorso:" + crea.mondo.Percorso(QStringLiteral("nuovo.zip"))});
        // The "casella:1" at the end of the answer goes with the path. With it the entry keeps its
        // folders, where the other tests get the bare file name.
        crea.Link(QStringLiteral("creaaggiungi"), {"percorso:" + strFile + " casella:1"});
        crea.controller.Finish();
        const QStringList aVoci = Voci(crea.controller.Archivio());
        QCOMPARE(aVoci.size(), 1);
        // Only the end is compared, because the path starts with the test's own folder, which
        // differs from run to run. The stored separators are backslashes.
        QVERIFY2(aVoci.first().endsWith(QStringLiteral("lavoro\\sotto\\a.txt")), qPrintable(aVoci.first()));
    }

    void aggiuntaSenzaArchivio_data()
    {
        QTest::addColumn<bool>("crea");
        QTest::addColumn<QString>("fumetto");
        // AddFiles has its own balloon, MancaFile2, apart from the MancaFile of the page check. In
        // the add task both carry text 61309, and only key and height tell them apart: 100 here,
        // 150 for the page.
        QTest::newRow("creazione") << true << Atteso("Crea", "MancaFile2", 61294, 200);
        QTest::newRow("aggiunta") << false << Atteso("Aggiungi", "MancaFile2", 61309, 100);
    }
    void aggiuntaSenzaArchivio()
    {
        QFETCH(bool, crea);
        QFETCH(QString, fumetto);
        // The two controllers are different types, so each needs its own branch. In both, AddFiles
        // must stop at the balloon before any file dialog opens.
        if (crea) {
            Crea creazione;
            creazione.controller.AddFiles();
            QCOMPARE(creazione.Fumetto(), fumetto);
            QVERIFY(creazione.mondo.Mostrati("apri-file").isEmpty());
            return;
        }
        Aggiungi aggiunta;
        aggiunta.controller.AddFiles();
        QCOMPARE(aggiunta.Fumetto(), fumetto);
        QVERIFY(aggiunta.mondo.Mostrati("apri-file").isEmpty());
        QVERIFY(!aggiunta.controller.AggiuntaRiuscita());
    }

    void paginaDellAggiunta_data()
    {
        QTest::addColumn<int>("passi");  // 0 nothing, 1 opened, 2 a failed add, 3 a good add
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<bool>("accettata");
        QTest::addColumn<QString>("mostrato");

        // Going on without a file added is a question here as well, and a failed add counts as
        // none: the rows with 1 and 2 steps expect the same text.
        const QString nessuno = "messaggio|Attenzione !|" + MondoWizard::Testo(61311);
        QTest::newRow("aggiungiapri") << 0 << "aggiungiapri.htm"
                                      << "" << true << "";
        QTest::newRow("aggiungiaggiungi senza archivio")
            << 0 << "aggiungiaggiungi.htm"
            << "" << false << "fumetto|" + Atteso("Aggiungi", "MancaFile", 61309, 150);
        QTest::newRow("aggiungiaggiungi") << 1 << "aggiungiaggiungi.htm"
                                          << "" << true << "";
        QTest::newRow("aggiungifine senza file, no") << 1 << "aggiungifine.htm"
                                                     << "no" << false << nessuno;
        QTest::newRow("aggiungifine dopo un errore, no") << 2 << "aggiungifine.htm"
                                                         << "no" << false << nessuno;
        QTest::newRow("aggiungifine dopo un errore, sì") << 2 << "aggiungifine.htm"
                                                         << "si" << true << nessuno;
        QTest::newRow("aggiungifine") << 3 << "aggiungifine.htm"
                                      << "" << true << "";
    }
    void paginaDellAggiunta()
    {
        QFETCH(int, passi);
        QFETCH(QString, pagina);
        QFETCH(QString, risposta);
        QFETCH(bool, accettata);
        QFETCH(QString, mostrato);
        Aggiungi aggiungi;
        MondoWizard& mondo = aggiungi.mondo;
        if (passi >= 1)
            aggiungi.controller.OpenArchive(mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        // Steps 2 and 3 are alternatives, unlike in the creation test, so each is compared with
        // ==. The file manca.txt is not created anywhere in this test, which is what makes the add
        // fail.
        if (passi == 2)
            aggiungi.Link(QStringLiteral("aggiungiaggiungi"),
                          {"percorso:" + mondo.Percorso(QStringLiteral("manca.txt"))});
        if (passi == 3)
            aggiungi.Link(QStringLiteral("aggiungiaggiungi"), {"percorso:" + mondo.File(QStringLiteral("b.txt"), "b")});
        // A balloon left by the steps would keep a new one from showing, and its height would be
        // added to the question's record below.
        MondoWizard::ChiudiFumetto();
        const auto nPrima = mondo.ambiente.ui.shown().size();

        QCOMPARE(aggiungi.Prepara(pagina, risposta.isEmpty() ? QStringList{} : QStringList{risposta}), accettata);
        QStringList aMostrati;
        for (const auto& m : mondo.ambiente.ui.shown().mid(nPrima))
            aMostrati << m.kind + '|' + m.caption + '|' + m.text;
        if (CBalloonTip::Corrente() && !aMostrati.isEmpty())
            aMostrati.last() += QStringLiteral(" %1").arg(CBalloonTip::Corrente()->AltezzaRichiesta());
        QCOMPARE(aMostrati, mostrato.isEmpty() ? QStringList{} : QStringList{mostrato});
    }

    void aperturaFallitaNellAggiunta()
    {
        Aggiungi aggiungi;
        MondoWizard& mondo = aggiungi.mondo;
        // The file exists but its content is no archive, so the opening itself fails and not the
        // search for the file.
        const QString strRotto = mondo.File(QStringLiteral("rotto.zip"), "non uno zip");
        aggiungi.Link(QStringLiteral("aggiungiapri"), {"percorso:" + strRotto, QStringLiteral("no")});
        QCOMPARE(aggiungi.Fumetto(), Atteso("Aggiungi", "ErroreApertura", 61224, 200));
        QVERIFY(!aggiungi.controller.Aperto());
        // The fill tells the failure and forgets the path; Next then misses the archive.
        QCOMPARE(mondo.Sezione("aggiungiapri.htm", "APERTO"),
                 QByteArray("Impossibile aprire il file specificato. Se si tratta di uno zip su dischi potrebbe non "
                            "essere il primo disco. Altrimenti il file potrebbe essere corrotto"));
        QVERIFY(aggiungi.controller.Archivio().isEmpty());
        // The balloon about the failed opening is still up. Only one can show at a time, so
        // without this the MancaFile balloon would not appear.
        MondoWizard::ChiudiFumetto();
        QVERIFY(!aggiungi.Prepara(QStringLiteral("aggiungiaggiungi.htm")));
        QCOMPARE(aggiungi.Fumetto(), Atteso("Aggiungi", "MancaFile", 61309, 150));
    }

    // Cancelling the dialog in the add task changes nothing: path and document stay, and the
    // archive stays open. The move task does the opposite and drops its archive, as
    // aperturaFallitaNelloSpostamento checks.
    void annullareTieneLArchivio()
    {
        Aggiungi aggiungi;
        MondoWizard& mondo = aggiungi.mondo;
        const QString strZip = mondo.Zip(QStringLiteral("cartella/a.zip"), {{QStringLiteral("a.txt"), "a"}});
        aggiungi.Link(QStringLiteral("aggiungiapri"), {"percorso:" + strZip});
        QCOMPARE(mondo.Sezione("aggiungiapri.htm", "APERTO"), "Attualmente hai aperto " + strZip.toUtf8());
        // The folder remembered for opening ends with a slash, while the one remembered for
        // adding, DirAggiungi(), has none.
        QCOMPARE(mondo.contesto.DirApri(), mondo.Percorso(QStringLiteral("cartella/")));
        QCOMPARE(mondo.contesto.m_aRecenti, QStringList{strZip});
        const CKerboDoc* pDoc = aggiungi.controller.Documento();
        aggiungi.Link(QStringLiteral("aggiungiapri"), {QStringLiteral("annulla")});
        QCOMPARE(aggiungi.controller.Archivio(), strZip);
        QCOMPARE(aggiungi.controller.Documento(), pDoc);
        QVERIFY(pDoc->ZipAperto());
    }

    void fileDellaPaginaDiAggiunta_data()
    {
        QTest::addColumn<QString>("scelta");  // what the add dialog gets, below the test folder
        QTest::addColumn<QStringList>("risposte");
        QTest::addColumn<QByteArray>("files");

        QTest::newRow("aggiunti") << "b&c.txt" << QStringList{} << Lista({"a.txt", "b&c.txt"});
        // The rows are built before the test has its folder, so "(cartella)" after the system's
        // temporary path holds its place until the test puts in the real one. The file's angle
        // brackets must come out escaped.
        QTest::newRow("file non aggiunti")
            << "<manca>.txt" << QStringList{}
            << "<p>Lumvane Kerbo non è riusciuto ad aggiungere i seguenti File :<br>\n" + QDir::temp().path().toUtf8() +
                   "(cartella)/&lt;manca&gt;.txt<br>\n</p>";
        // The single archive chosen brings up the merge question. After the yes, the merge fails
        // because rotto.zip is not an archive, and the section then holds one general message and
        // no file names.
        QTest::newRow("unione fallita") << "rotto.zip" << QStringList{"si"}
                                        << QByteArray(
                                               "<p>Si è verificato un errore nell'aggiunta dei file. I file scelti "
                                               "potrebbero essere corrotti o inesistenti. Impossibile proseguire.</p>");
    }
    void fileDellaPaginaDiAggiunta()
    {
        QFETCH(QString, scelta);
        QFETCH(QStringList, risposte);
        QFETCH(QByteArray, files);
        Aggiungi aggiungi;
        MondoWizard& mondo = aggiungi.mondo;
        mondo.File(QStringLiteral("b&c.txt"), "bc");
        mondo.File(QStringLiteral("rotto.zip"), "non uno zip");
        aggiungi.controller.OpenArchive(mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        QVERIFY(aggiungi.Prepara(QStringLiteral("aggiungiaggiungi.htm")));
        QCOMPARE(mondo.Sezione("aggiungiaggiungi.htm", "FILES"), Lista({"a.txt"}));
        QCOMPARE(mondo.Sezione("aggiungiaggiungi.htm", "ARCHIVIO"), QByteArray("a.zip"));

        // The FILES section has several uses: the list of the archive's files after a good add,
        // and the error in its place after a failed one.
        aggiungi.Link(QStringLiteral("aggiungiaggiungi"), QStringList{"percorso:" + mondo.Percorso(scelta)} + risposte);
        // Changes only this row's fetched copy. Rows without the placeholder pass through
        // untouched, and the folder is escaped because the page escapes the whole path.
        files.replace(QDir::temp().path().toUtf8() + "(cartella)", mondo.cartella.path().toHtmlEscaped().toUtf8());
        QCOMPARE(mondo.Sezione("aggiungiaggiungi.htm", "FILES"), files);
    }

    void archivioVuoto()
    {
        Aggiungi aggiungi;
        // The archive does have an entry, but it is a folder. The page counts files only and says
        // that there are none, where the creation page leaves its section empty.
        aggiungi.controller.OpenArchive(
            aggiungi.mondo.Zip(QStringLiteral("vuoto.zip"), {{QStringLiteral("cartella/")}}));
        QVERIFY(aggiungi.Prepara(QStringLiteral("aggiungiaggiungi.htm")));
        QCOMPARE(aggiungi.mondo.Sezione("aggiungiaggiungi.htm", "FILES"),
                 QByteArray("<p align=\"center\">Al momento non ci sono file nello zip</p>"));
    }

    void zipSuPiuDischi()
    {
        Aggiungi aggiungi;
        MondoWizard& mondo = aggiungi.mondo;
        QByteArray dati;
        // The numbers are scattered so that they compress badly: i = 1 gives 7919, i = 2 gives
        // 15838 - 10007 = 5831. They repeat only after 10007 steps, about 49 KB further on, which
        // is beyond the 32 KB that deflate looks back. The 195 KB or so of text thus stay large
        // enough to need several disks.
        for (int i = 0; i < 40000; ++i)
            dati += QByteArray::number(i * 7919 % 10007) + ',';
        const QString strGrande = mondo.File(QStringLiteral("grande.txt"), dati);
        auto pUnita = std::make_shared<zip::FolderVolumeProvider>(mondo.Percorso(QStringLiteral("unita")).toStdString(),
                                                                  32 * 1024);
        int nDischi = 0;
        {
            // The writer lives in a block of its own, so it is closed and destroyed before the
            // controller opens the same archive.
            zip::Archive scrittore;
            scrittore.setVolumeProvider(pUnita);
            // Agrees to every disk change, so the writing runs through without anyone to swap
            // disks.
            scrittore.setDiskChangeCallback([](int, zip::DiskRequest) { return true; });
            scrittore.open("a:/pacco.zip", zip::OpenMode::createSpanned, 0);
            QVERIFY(scrittore.addFile(strGrande.toStdString(), "grande.txt", 0));
            scrittore.close();
            // Disks are numbered from 1 and counted until a folder lacks the file: with three
            // disks the search stops at folder 4 and nDischi is 3, which is also the number of the
            // last disk.
            while (QFile::exists(QString::fromStdString(pUnita->diskFolder(nDischi + 1)) + "/pacco.zip"))
                ++nDischi;
        }
        // Guards the test itself: an archive that fitted on one disk would not be the case meant
        // here.
        QVERIFY(nDischi >= 2);
        // A zip keeps its central directory at the end, so a spanned archive is opened from its
        // last disk.
        const QString strUltimo = QString::fromStdString(pUnita->diskFolder(nDischi)) + "/pacco.zip";
        mondo.ambiente.ui.addAnswer(QStringLiteral("ok"));  // the last disk is in the drive
        aggiungi.controller.OpenArchive(strUltimo);
        QVERIFY(aggiungi.controller.Aperto());
        // Counted after the opening, which asks for a disk and so leaves records of its own.
        const auto nPrima = mondo.ambiente.ui.shown().size();

        aggiungi.controller.AddFiles();
        QCOMPARE(aggiungi.Fumetto(), Atteso("Aggiungi", "ErroreSpam", 61278, 100));
        QCOMPARE(mondo.ambiente.ui.shown().size(), nPrima + 1);  // the balloon, no file dialog
        QVERIFY(!aggiungi.controller.AggiuntaRiuscita());
    }

    void paginaDelloSpostamento_data()
    {
        QTest::addColumn<int>("passi");  // 0 nothing, 1 an archive, 2 and moved
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<bool>("accettata");
        QTest::addColumn<QString>("fumetto");
        QTest::newRow("spostaapri") << 0 << "spostaapri.htm" << true << "";
        QTest::newRow("spostasposta senza archivio")
            << 0 << "spostasposta.htm" << false << Atteso("Sposta", "MancaFile", 61299, 130);
        QTest::newRow("spostasposta") << 1 << "spostasposta.htm" << true << "";
        // Unlike the last pages of the other two tasks, this one does not ask: without a move the
        // page is refused outright with a balloon.
        QTest::newRow("spostafine senza spostare")
            << 1 << "spostafine.htm" << false << Atteso("Sposta", "NonSpostato", 61301, 130);
        QTest::newRow("spostafine") << 2 << "spostafine.htm" << true << "";
    }
    void paginaDelloSpostamento()
    {
        QFETCH(int, passi);
        QFETCH(QString, pagina);
        QFETCH(bool, accettata);
        QFETCH(QString, fumetto);
        Sposta sposta;
        // Both moves are replaced by ones that just report success, so MoveArchive needs no drive
        // and the page check sees an archive that counts as moved.
        sposta.controller.ImpostaSpostamenti([](CKerboDoc&) { return true; }, [](CKerboDoc&) { return true; });
        if (passi >= 1)
            sposta.controller.OpenArchive(sposta.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        if (passi >= 2)
            sposta.controller.MoveArchive();
        QCOMPARE(sposta.Prepara(pagina), accettata);
        QCOMPARE(sposta.Fumetto(), fumetto);
    }

    void direzioneDelloSpostamento_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("spostamento");
        QTest::addColumn<QByteArray>("drive");
        // The folder of the archive picks the direction: from A:\, in upper or lower case, it goes
        // to the hard disk, and from elsewhere to the floppy. The drive column is the destination,
        // not where the archive is.
        QTest::newRow("dal disco fisso") << "dischi"
                                         << "su floppy" << QByteArray("Floppy");
        QTest::newRow("dal floppy") << "A:\\"
                                    << "su disco" << QByteArray("Disco Fisso");
        QTest::newRow("dal floppy, minuscolo") << "a:\\"
                                               << "su disco" << QByteArray("Disco Fisso");
    }
    void direzioneDelloSpostamento()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, spostamento);
        QFETCH(QByteArray, drive);
        Sposta sposta;
        QStringList aFatti;
        // The first function is the move to floppy, the second the move to disk. The comma
        // operator notes the call and then returns the value after it. The values differ on
        // purpose, true and false, so that Spostato() can be seen to follow the result of the move
        // and not the mere call.
        sposta.controller.ImpostaSpostamenti([&aFatti](CKerboDoc&) { return aFatti << "su floppy", true; },
                                             [&aFatti](CKerboDoc&) { return aFatti << "su disco", false; });
        const QString strZip = sposta.mondo.Zip(cartella + "/a.zip", {{QStringLiteral("a.txt"), "a"}});
        sposta.Link(QStringLiteral("spostaapri"), {"percorso:" + strZip});
        QCOMPARE(sposta.mondo.Sezione("spostaapri.htm", "NOME"),
                 "Attualmente hai selezionato il file " + strZip.toUtf8());
        sposta.Link(QStringLiteral("spostasposta"));
        // The whole list is compared, so the test also fails if both moves are made or one is made
        // twice.
        QCOMPARE(aFatti, QStringList{spostamento});
        QCOMPARE(sposta.controller.Spostato(), spostamento == QLatin1String("su floppy"));
        QCOMPARE(sposta.mondo.Sezione("spostasposta.htm", "DRIVE"), drive);
        QCOMPARE(sposta.mondo.Sezione("spostasposta.htm", "ARCHIVIO"), QByteArray("a.zip"));
    }

    // Without moves of its own the task makes the real one: with no disk in the drive the copy
    // onto the floppy asks whether to try again, and No leaves the archive unmoved.
    void spostamentoPredefinito()
    {
        Sposta sposta;
        platform::FloppyDrive unita;
        // The test never creates this image file; naming it is how the drive comes to have no
        // disk.
        QVERIFY(unita.insertImage(sposta.mondo.Percorso(QStringLiteral("nessun-disco.img"))));
        platform::FloppyDrive::setCurrent(&unita);
        const QString strZip = sposta.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}});
        const QByteArray prima = ArchivioProva::Leggi(strZip);
        sposta.controller.OpenArchive(strZip);
        sposta.controller.MoveArchive();
        // The current drive is a static pointer to a local object, so it must be cleared before
        // the function ends. It is done ahead of the checks because a failing QCOMPARE returns at
        // once and would skip it.
        platform::FloppyDrive::setCurrent(nullptr);
        QCOMPARE(ArchivioProva::Leggi(strZip), prima);
        QVERIFY(!sposta.controller.Spostato());
        // The list holds the question once, so no second attempt was made.
        QCOMPARE(sposta.mondo.Mostrati("messaggio"),
                 QStringList{MondoWizard::Testo(61308) + '|' + MondoWizard::Testo(61307)});
        // The document must still be the original, open in its old place, and not a half-made copy
        // on the floppy.
        QCOMPARE(sposta.controller.Documento()->Percorso(), strZip);
        QVERIFY(sposta.controller.Documento()->ZipAperto());
    }

    void aperturaFallitaNelloSpostamento()
    {
        Sposta sposta;
        const QString strZip = sposta.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}});
        sposta.controller.OpenArchive(strZip);
        // The first opening succeeded, yet the failure of this one also drops the earlier path.
        // The create task differs: there a failed attempt keeps the archive made before.
        sposta.controller.OpenArchive(sposta.mondo.Percorso(QStringLiteral("manca.zip")));
        QCOMPARE(sposta.Fumetto(), Atteso("Sposta", "ErroreApertura", 61224, 130));
        QVERIFY(sposta.controller.Archivio().isEmpty());
        // Cancelling the dialog after a choice leaves the task without an archive.
        sposta.controller.OpenArchive(strZip);
        sposta.Link(QStringLiteral("spostaapri"), {QStringLiteral("annulla")});
        QVERIFY(sposta.controller.Archivio().isEmpty());
    }
};

// The class is defined in this source and not in a header, so the moc output has to be included
// after it; without that the meta-object code is not linked.
QTEST_MAIN(TestWizardAggiunta)
#include "tst_wizard_aggiunta.moc"
