// Moving, copying, renaming, deleting and mailing the archive file.

#include "BancoFileArchivio.h"
#include "CComandiFileArchivio.h"
#include "VistaListaProva.h"

#include <QtTest>

using platform::MessageIcon;

namespace {

// One entry at the root and one inside a folder. The expected name lists further down repeat these
// names in this order, spostaAnnullato counts two files and rinomina counts one root row, so a
// change here has to be carried into those checks.
const QList<VoceProva> vociProva{{"a.txt", "alfa"}, {"docs\\b.txt", "beta"}};

}  // namespace

// A test builds its own BancoFileArchivio, creates prova.zip in it and queues answers with
// Rispondi before running the command, because the dialogs take their answers from that queue
// while the command runs. Afterwards it compares what was shown, the files on disk, the document
// and the shared context. QtTest pairs a slot with the slot of the same name ending in _data and
// runs it once for each row.
class TestComandiFile : public QObject {
    Q_OBJECT

private slots:
    void sposta_data();
    void sposta();
    void trasferimentoFallito_data();
    void trasferimentoFallito();
    void spostaAnnullato();
    void copiaPassaAllaCopia();
    void rinomina_data();
    void rinomina();
    void rinominaSuFileEsistente();
    void rinominaNomeVuotoRifiutato();
    void elimina_data();
    void elimina();
    void posta();
};

// Into a free folder without a question; onto a file of the same name as answered.
void TestComandiFile::sposta_data()
{
    // The column names and types have to match the QFETCH calls in sposta, since QtTest looks them
    // up by name at run time.
    QTest::addColumn<bool>("bEsistente");
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<bool>("bSpostato");
    // The empty answer is a filler: with no file in the way sposta doesn't queue it.
    QTest::newRow("cartella libera") << false << QString() << true;
    QTest::newRow("esistente, Sì") << true << "si" << true;
    // A single file is moved, so the answers for the whole batch must end like the plain ones:
    // "si-tutti" as "si", "no-nessuno" as "no".
    QTest::newRow("esistente, Sì Tutti") << true << "si-tutti" << true;
    QTest::newRow("esistente, No") << true << "no" << false;
    QTest::newRow("esistente, No Nessuno") << true << "no-nessuno" << false;
}

void TestComandiFile::sposta()
{
    QFETCH(bool, bEsistente);
    QFETCH(QString, strRisposta);
    QFETCH(bool, bSpostato);

    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    const QString strDestinazione = prova.cartella.filePath(QStringLiteral("dest"));
    // The archive keeps its file name in the new folder, so the target is dest/prova.zip, and that
    // is also where the clash is staged.
    const QString strBersaglio = strDestinazione + QStringLiteral("/prova.zip");
    // The folder has to exist before the command runs, because a missing one makes the transfer
    // fail, as trasferimentoFallito shows. The clashing archive is written into it too.
    QDir().mkpath(strDestinazione);
    if (bEsistente)
        QVERIFY(ArchivioProva::Crea(strBersaglio, {{"vecchio.txt", "v"}}));
    // Read before the command, because after a successful move nothing is left at the old path to
    // compare with.
    const QByteArray originale = ArchivioProva::Leggi(prova.strPercorso);

    // Answers are queued in the order the command asks: the folder, then the overwrite question if
    // there is a clash, then the closing message.
    prova.Rispondi({"percorso:" + strDestinazione});
    if (bEsistente)
        prova.Rispondi({strRisposta});
    // Queued in the "No" rows as well, although no message appears there and the answer stays
    // unused.
    prova.Rispondi({"ok"});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Sposta();

    const auto cartelle = prova.Mostrati("cartella");
    QCOMPARE(cartelle.size(), 1);
    QCOMPARE(cartelle.first().caption, QStringLiteral("Selezionare la cartella in cui si vuole spostare lo Zip"));
    const auto dialoghi = prova.Mostrati("dialogo");
    // The overwrite question is recorded as "dialogo" and the closing message as "messaggio", so
    // the two can be counted apart.
    QCOMPARE(dialoghi.size(), bEsistente ? 1 : 0);
    if (bEsistente) {
        QCOMPARE(dialoghi.first().caption, QStringLiteral("Attenzione !"));
        QCOMPARE(dialoghi.first().text, strBersaglio + "\nIl file esiste già. Vuoi sovrascriverlo ?");
    }

    // These three checks hold for both outcomes: moved or refused, the document ends up open with
    // its two entries and no wait indicator is left showing.
    QVERIFY(prova.Doc().ZipAperto());
    QCOMPARE(prova.NomiNelDocumento(), QStringList({"a.txt", "docs\\b.txt"}));
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
    const auto messaggi = prova.Mostrati("messaggio");
    if (bSpostato) {
        QVERIFY(!QFile::exists(prova.strPercorso));
        // Comparing whole contents proves that the archive was moved as it was and, in the
        // overwrite rows, that the old vecchio.txt archive is gone.
        QCOMPARE(ArchivioProva::Leggi(strBersaglio), originale);
        QCOMPARE(prova.Doc().Percorso(), strBersaglio);
        QCOMPARE(prova.Doc().PercorsoZip(), strBersaglio);
        QCOMPARE(prova.contesto.m_aRecenti.first(), strBersaglio);
        // Comparing the full key list also shows that the old path is no longer registered as
        // open.
        QCOMPARE(prova.contesto.m_aAperti.keys(), QStringList{strBersaglio});
        QCOMPARE(prova.finestra.m_nTitoli, 1);
        QCOMPARE(messaggi.size(), 1);
        VerificaMessaggio(messaggi.first(), MessageIcon::Information, "Operazione eseguita con successo",
                          QStringLiteral("Lo Zip è stato spostato con successo nella nuova cartella"));
    } else {
        QCOMPARE(ArchivioProva::Leggi(prova.strPercorso), originale);
        // The clashing archive was given a different entry, so its name list tells at once whether
        // it was replaced.
        QCOMPARE(BancoFileArchivio::NomiNelFile(strBersaglio), QStringList{"vecchio.txt"});
        QCOMPARE(prova.Doc().Percorso(), prova.strPercorso);
        // The whole list is compared here, so a refused move must not have added the target to the
        // recent files.
        QCOMPARE(prova.contesto.m_aRecenti, QStringList{prova.strPercorso});
        QCOMPARE(prova.finestra.m_nTitoli, 0);
        QVERIFY(messaggi.isEmpty());
    }
}

// A folder that does not exist: the file stays, the document reopens it where it was.
void TestComandiFile::trasferimentoFallito_data()
{
    // Moving and copying share the same expectations on failure, so one flag picks the command and
    // the checks stay common.
    QTest::addColumn<bool>("bSposta");
    QTest::newRow("sposta") << true;
    QTest::newRow("copia") << false;
}

void TestComandiFile::trasferimentoFallito()
{
    QFETCH(bool, bSposta);
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    // Two missing levels, and neither is created here. Without a usable target the command must
    // fail rather than make the folders.
    prova.Rispondi({"percorso:" + prova.cartella.filePath(QStringLiteral("manca/ancora"))});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio comandi(prova.Doc(), vista, prova.finestra);
    if (bSposta)
        comandi.Sposta();
    else
        comandi.Copia();

    QVERIFY(QFile::exists(prova.strPercorso));
    QCOMPARE(prova.Doc().Percorso(), prova.strPercorso);
    QVERIFY(prova.Doc().ZipAperto());
    QCOMPARE(prova.NomiNelDocumento(), QStringList({"a.txt", "docs\\b.txt"}));
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
    // The command adds no message of its own after the failure, which is why no "ok" is queued
    // above.
    QVERIFY(prova.Mostrati("messaggio").isEmpty());
    QCOMPARE(prova.finestra.m_nTitoli, 0);
}

void TestComandiFile::spostaAnnullato()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    prova.Rispondi({"annulla"});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Sposta();
    QVERIFY(QFile::exists(prova.strPercorso));
    QVERIFY(prova.Doc().ZipAperto());
    QCOMPARE(prova.Doc().NumeroFile(), 2);
    // The one thing shown is the folder chooser itself, so after a cancel there was no further
    // question and no closing message.
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
}

// After the copy the document works on the copy; the original no longer changes.
void TestComandiFile::copiaPassaAllaCopia()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    const QString strDestinazione = prova.cartella.filePath(QStringLiteral("copie"));
    const QString strCopia = strDestinazione + QStringLiteral("/prova.zip");
    QDir().mkpath(strDestinazione);
    // Used twice: to check that the copy is identical, and at the end to check that the original
    // stayed untouched.
    const QByteArray originale = ArchivioProva::Leggi(prova.strPercorso);

    prova.Rispondi({"percorso:" + strDestinazione, "ok"});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Copia();

    QCOMPARE(prova.Mostrati("cartella").first().caption,
             QStringLiteral("Selezionare la cartella in cui si vuole copiare lo Zip"));
    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::Information, "Operazione eseguita con successo",
                      QStringLiteral("Lo Zip è stato copiato con successo nella cartella selezionata"));
    QCOMPARE(ArchivioProva::Leggi(strCopia), originale);
    QCOMPARE(prova.Doc().Percorso(), strCopia);
    QCOMPARE(prova.Doc().Titolo(), strCopia);
    QCOMPARE(prova.finestra.m_nTitoli, 1);
    QCOMPARE(prova.contesto.m_aRecenti.first(), strCopia);
    // The original is no longer among the open archives, because the document has let it go in
    // favour of the copy.
    QCOMPARE(prova.contesto.m_aAperti.keys(), QStringList{strCopia});
    // The copy must carry the original's modification time. This has to be checked before the
    // deletion below, which rewrites the copy and would change its time.
    QCOMPARE(QFileInfo(strCopia).lastModified(), QFileInfo(prova.strPercorso).lastModified());

    // Index 0 is a.txt, so docs\b.txt remains. Changing the archive through the document is what
    // proves which of the two files it really works on.
    prova.Doc().EliminaIndici({0});
    QCOMPARE(BancoFileArchivio::NomiNelFile(strCopia), QStringList{"docs\\b.txt"});
    QCOMPARE(ArchivioProva::Leggi(prova.strPercorso), originale);
}

void TestComandiFile::rinomina_data()
{
    QTest::addColumn<QString>("strNome");
    QTest::addColumn<QString>("strAtteso");
    // With no extension typed, ".zip" is added: "backup" becomes "backup.zip".
    QTest::newRow("senza estensione") << "backup"
                                      << "backup.zip";
    // The extension is recognised whatever its case and is kept as typed, so the result is neither
    // "Data.zip" nor "Data.ZIP.zip".
    QTest::newRow("estensione maiuscola") << "Data.ZIP"
                                          << "Data.ZIP";
    // What counts is the end of the name. A ".zip" in the middle doesn't stop another from being
    // added after ".bak".
    QTest::newRow("altra estensione") << "vecchio.zip.bak"
                                      << "vecchio.zip.bak.zip";
    // The target exists already, but it is the archive itself, so this must pass and not be
    // refused as in rinominaSuFileEsistente.
    QTest::newRow("stesso nome") << "prova.zip"
                                 << "prova.zip";
}

void TestComandiFile::rinomina()
{
    QFETCH(QString, strNome);
    QFETCH(QString, strAtteso);
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    const QString strNuovo = prova.cartella.filePath(strAtteso);
    const QByteArray originale = ArchivioProva::Leggi(prova.strPercorso);

    // The "testo:" answer types the name and confirms the dialog in one go, so no separate "ok"
    // follows.
    prova.Rispondi({"testo:" + strNome});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Rinomina();

    const auto dialoghi = prova.Mostrati("dialogo");
    QCOMPARE(dialoghi.size(), 1);
    QCOMPARE(dialoghi.first().caption, QStringLiteral("Rinomina Archivio"));
    QVERIFY(prova.Mostrati("messaggio").isEmpty());
    QCOMPARE(ArchivioProva::Leggi(strNuovo), originale);
    // In the "stesso nome" row both paths are equal and the file must still exist; in the other
    // rows the old name must be gone.
    QCOMPARE(QFile::exists(prova.strPercorso), strNuovo == prova.strPercorso);
    QCOMPARE(prova.Doc().Percorso(), strNuovo);
    QVERIFY(prova.Doc().ZipAperto());
    QCOMPARE(prova.contesto.m_aRecenti.first(), strNuovo);
    QCOMPARE(prova.finestra.m_nTitoli, 1);
    // One refresh for the whole operation, also when the name didn't change.
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    // Rebuilt from the reopened archive: the root's one file.
    QCOMPARE(vista.m_aRighe.size(), 1);
    QCOMPARE(vista.m_aRighe.first().m_strNome, QStringLiteral("a.txt"));
}

// A file of the new name is never replaced: the failure is reported and nothing moves.
void TestComandiFile::rinominaSuFileEsistente()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    const QString strAltro = prova.cartella.filePath(QStringLiteral("altro.zip"));
    QVERIFY(ArchivioProva::Crea(strAltro, {{"altro.txt", "x"}}));

    // The name is typed without extension, yet the clash is with altro.zip: the existence check
    // works on the completed name. The "ok" closes the error message.
    prova.Rispondi({"testo:altro", "ok"});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Rinomina();

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::Error, CContestoApplicazione::Didascalia(),
                      QStringLiteral("Impossibile rinominare lo Zip: il file %1 esiste già.").arg(strAltro));
    QCOMPARE(BancoFileArchivio::NomiNelFile(strAltro), QStringList{"altro.txt"});
    QCOMPARE(prova.Doc().Percorso(), prova.strPercorso);
    QVERIFY(prova.Doc().ZipAperto());
    QCOMPARE(prova.NomiNelDocumento(), QStringList({"a.txt", "docs\\b.txt"}));
    QCOMPARE(prova.finestra.m_nTitoli, 0);
}

// OK on an empty name says so and keeps the dialog open for the next answer.
void TestComandiFile::rinominaNomeVuotoRifiutato()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    // The first answer confirms an empty name, "ok" closes the error that follows, and the third
    // answer goes to the rename dialog when it asks again.
    prova.Rispondi({"testo:", "ok", "testo:nuovo"});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Rinomina();

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::Error, "Inserire il Nome", QString());
    // The dialog is recorded once for each answer it takes, hence two: the empty name and "nuovo".
    QCOMPARE(prova.Mostrati("dialogo").size(), 2);
    QCOMPARE(prova.Doc().Percorso(), prova.cartella.filePath(QStringLiteral("nuovo.zip")));
    QVERIFY(QFile::exists(prova.Doc().Percorso()));
}

void TestComandiFile::elimina_data()
{
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<bool>("bEliminato");
    QTest::newRow("Sì") << "si" << true;
    QTest::newRow("No") << "no" << false;
}

// Deleting drops one recent file, the one the archive's opening added.
void TestComandiFile::elimina()
{
    QFETCH(QString, strRisposta);
    QFETCH(bool, bEliminato);
    BancoFileArchivio prova;
    // These two must be added before Crea, so that the opened archive ends up in front of them.
    // The list runs from newest to oldest: prova.zip, secondo.zip, primo.zip.
    prova.contesto.AggiungiFileRecente(QStringLiteral("/altrove/primo.zip"));
    prova.contesto.AggiungiFileRecente(QStringLiteral("/altrove/secondo.zip"));
    QVERIFY(prova.Crea(vociProva));

    prova.Rispondi({strRisposta});
    VistaListaProva vista(prova.Doc());
    CComandiFileArchivio(prova.Doc(), vista, prova.finestra).Elimina();

    // The confirmation is a message box with a question icon, so it is recorded as "messaggio" and
    // takes the "si" or "no" queued above.
    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::Question, "Eliminazione Zip",
                      QStringLiteral("Sei sicuro di volere eliminare questo Zip ?"));
    QCOMPARE(QFile::exists(prova.strPercorso), !bEliminato);
    // A deleted archive leaves nothing to show, so its view closes and the window returns to the
    // initial page once. After a "No" none of this may happen.
    QCOMPARE(vista.m_bChiusa, bEliminato);
    QCOMPARE(prova.Doc().ZipAperto(), !bEliminato);
    QCOMPARE(prova.finestra.m_nPagineIniziali, bEliminato ? 1 : 0);
    const QStringList aAltri{"/altrove/secondo.zip", "/altrove/primo.zip"};
    // After "Sì" secondo.zip and primo.zip remain in that order; after "No" prova.zip still stands
    // before them.
    QCOMPARE(prova.contesto.m_aRecenti, bEliminato ? aAltri : QStringList{prova.strPercorso} + aAltri);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

void TestComandiFile::posta()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea(vociProva));
    VistaListaProva vista(prova.Doc());
    QVERIFY(CComandiFileArchivio::PostaDisponibile());
    QVERIFY(CComandiFileArchivio(prova.Doc(), vista, prova.finestra).InviaPerPosta());
    const auto& richieste = prova.ambiente.shell.requests();
    // The test shell records requests and the test reads them back, so one "posta" request holding
    // the archive's path is the full result expected here.
    QCOMPARE(richieste.size(), 1);
    QCOMPARE(richieste.first().action, QStringLiteral("posta"));
    QCOMPARE(richieste.first().target, prova.strPercorso);
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

// Generates the main function that runs the slots. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestComandiFile)
#include "tst_comandi_file.moc"
