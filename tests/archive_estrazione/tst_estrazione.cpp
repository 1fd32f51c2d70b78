// The extract operations of the document: every entry, a selection, one entry; the overwrite
// question, the password and the lists they fill.

#include "BancoEstrazione.h"
#include "RawZipBuilder.h"
#include "Testi.h"
#include "WorkerThreads.h"

#include "CAvvertimentoPassword.h"
#include "CMotivoErrore.h"
#include "CPassword.h"
#include "ProfileStore.h"
#include "StringTable.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A file at the root, two files in nested folders and a folder entry, marked by its final
// backslash. There is no entry for "docs\" or "docs\img\", so extraction has to create those
// folders from the paths of the files.
QList<VoceProva> VociCartelle()
{
    return {
        {QStringLiteral("readme.txt"), "leggimi"},
        {QStringLiteral("docs\\a.txt"), "testo a"},
        {QStringLiteral("docs\\img\\b.gif"), QByteArray(3000, 'g')},
        {QStringLiteral("vuota\\"), {}},
    };
}

// Four files; the first three are put on disk beforehand with other contents.
QList<VoceProva> VociNumerate()
{
    QList<VoceProva> aVoci;
    // Number and index differ by one: "1.txt" holds "nuovo 1" and is entry 0, "4.txt" is entry 3.
    // Tests that pass indices rely on this.
    for (int i = 1; i <= 4; ++i)
        aVoci.append({QStringLiteral("%1.txt").arg(i), QByteArray("nuovo ") + QByteArray::number(i)});
    return aVoci;
}

// Leaves "4.txt" absent on purpose, so that a run meets three targets that raise the question and
// one that does not. It has to be called before the extraction.
void PreparaEsistenti(const BancoEstrazione& banco)
{
    for (int i = 1; i <= 3; ++i)
        ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(QStringLiteral("%1.txt").arg(i)), "vecchio");
}

// Sorts a target into one of three states. Content other than exactly "vecchio" counts as "nuovo",
// so tests that care about the bytes compare Contenuto themselves.
QString Stato(const BancoEstrazione& banco, int i)
{
    const QString strNome = QStringLiteral("%1.txt").arg(i);
    if (!banco.EsisteInUscita(strNome))
        return QStringLiteral("assente");
    return banco.Contenuto(strNome) == "vecchio" ? QStringLiteral("vecchio") : QStringLiteral("nuovo");
}

// Position k of the result describes file k+1: {vecchio, nuovo, nuovo, nuovo} means that only
// "1.txt" was kept.
QStringList Stati(const BancoEstrazione& banco)
{
    QStringList aStati;
    for (int i = 1; i <= 4; ++i)
        aStati << Stato(banco, i);
    return aStati;
}

// The indices run from 0 to NumeroFile() - 1, so the document must already be open when this is
// called.
QList<int> TuttiGliIndici(const CKerboDoc& doc)
{
    QList<int> aIndici;
    for (int i = 0; i < doc.NumeroFile(); ++i)
        aIndici << i;
    return aIndici;
}

}  // namespace

// All tests but passwordNonCoincidono work on a BancoEstrazione of their own: it opens an archive,
// queues the answers, and lets the test run an operation of the document. The results are then
// read from three places: the files in the output folder, the dialogs recorded by Mostrati, and
// the list of temporary files in the context. The recorded dialogs accumulate over the operations
// of one test, so indices into them count from its start.
class TestEstrazione : public QObject {
    Q_OBJECT
private slots:
    void estraiTuttoScriveOgniVoceSenzaMessaggi();
    void voceSenzaNomeSaltata();
    void sovrascrittura_data();
    void sovrascrittura();
    void domandaNominaIlFile();
    void silenziosoSovrascriveERegistra();

    void selezionati_data();
    void selezionati();
    void selezionatiCartellaConVoceCartella();
    void selezionatiSenzaMessaggiSostituisce();
    void selezionatiRegistraITemporanei();
    void selezionatiFallimentoSegnaIlDocumento();

    void password_data();
    void password();
    void passwordSbagliataInUnLotto_data();
    void passwordSbagliataInUnLotto();
    void motivoDelFallimento_data();
    void motivoDelFallimento();
    void passwordSelezionatiAnnullata();
    void passwordNonCoincidono();
    void notaPassword_data();
    void notaPassword();

    void nomiNonSicuri();
    void archiviDelloStrumentoZip_data();
    void archiviDelloStrumentoZip();
    void estraiFileSoloNome();

    void comeUnaAllaVolta_data();
    void comeUnaAllaVolta();
    void esitoNominaLeVociFallite();
};

void TestEstrazione::estraiTuttoScriveOgniVoceSenzaMessaggi()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri(VociCartelle()));
    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    QCOMPARE(banco.Contenuto(QStringLiteral("readme.txt")), QByteArray("leggimi"));
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/a.txt")), QByteArray("testo a"));
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/img/b.gif")), QByteArray(3000, 'g'));
    // Directory entries ask nothing, but an empty folder of the archive is made again.
    QVERIFY(QFileInfo(banco.Uscita() + QStringLiteral("/vuota")).isDir());
    QVERIFY(banco.Mostrati().isEmpty());
    // An extraction to a folder chosen by the person must not add its files to the temporary list,
    // which names files that are the program's to remove.
    QVERIFY(banco.contesto.FileTemporanei().isEmpty());
    QVERIFY(banco.doc.ZipAperto());
}

// An entry with an empty name (twice, even) has nothing to be written as: it is skipped with that
// reason, and the other entries come out.
void TestEstrazione::voceSenzaNomeSaltata()
{
    BancoEstrazione banco;
    RawZipBuilder builder;
    // The archive is built by hand with two nameless entries between two ordinary ones. Since
    // "b.txt" comes last, it shows that the work goes on after the skipped entries.
    for (const char* nome : {"a.txt", "", "", "b.txt"}) {
        RawZipBuilder::Entry voce;
        voce.name = nome;
        voce.content = QByteArray("contenuto di ") + nome;
        builder.add(voce);
    }
    ArchivioProva::Scrivi(banco.Zip(), builder.build());
    QVERIFY(banco.ApriEsistente());

    const CEsitoOperazione esito = banco.doc.EstraiTutto(banco.Uscita(), true);

    // The result converts to false as soon as some entry failed, even though the two named files
    // were written; the list of failures tells the two cases apart.
    QVERIFY(!esito);
    QCOMPARE(banco.Contenuto(QStringLiteral("a.txt")), QByteArray("contenuto di a.txt"));
    QCOMPARE(banco.Contenuto(QStringLiteral("b.txt")), QByteArray("contenuto di b.txt"));
    QCOMPARE(esito.Fallimenti().size(), 2);
    for (const CFallimento& fallimento : esito.Fallimenti())
        QCOMPARE(fallimento.causa, CausaFallimento::SenzaNome);
    // The heading carries the count and each failure then has a line of its own. Equal reasons are
    // not merged, so the same sentence is expected twice.
    QCOMPARE(CMotivoErrore::Motivi(esito), QStringLiteral("2 file non sono stati estratti:\nUna voce senza nome è "
                                                          "stata saltata: non c'è un nome con cui scriverla.\nUna "
                                                          "voce senza nome è stata saltata: non c'è un nome con cui "
                                                          "scriverla."));
}

void TestEstrazione::sovrascrittura_data()
{
    QTest::addColumn<QStringList>("risposte");
    QTest::addColumn<int>("domande");
    QTest::addColumn<QStringList>("stati");
    const QString n = QStringLiteral("nuovo");
    const QString v = QStringLiteral("vecchio");
    const QString a = QStringLiteral("assente");

    // The states are those of files 1 to 4. In the row "si-tutti" the answer "no" keeps file 1,
    // "si-tutti" at file 2 replaces it and ends the questions, and files 3 and 4 are written: 2
    // questions and {v, n, n, n}.
    QTest::newRow("si estrae e chiede ancora") << QStringList{"si", "si", "si"} << 3 << QStringList{n, n, n, n};
    QTest::newRow("no salta solo quel file") << QStringList{"no", "si", "no"} << 3 << QStringList{v, n, v, n};
    QTest::newRow("si-tutti") << QStringList{"no", "si-tutti"} << 2 << QStringList{v, n, n, n};
    // The fourth target does not exist and is skipped all the same.
    QTest::newRow("no-nessuno") << QStringList{"si", "no-nessuno"} << 2 << QStringList{n, v, v, a};
    QTest::newRow("escape vale no") << QStringList{"annulla", "si", "annulla"} << 3 << QStringList{v, n, v, n};
    QTest::newRow("nessuna risposta vale no") << QStringList{} << 3 << QStringList{v, v, v, n};
}

void TestEstrazione::sovrascrittura()
{
    QFETCH(QStringList, risposte);
    QFETCH(int, domande);
    QFETCH(QStringList, stati);
    BancoEstrazione banco;
    QVERIFY(banco.Apri(VociNumerate()));
    PreparaEsistenti(banco);
    banco.Rispondi(risposte);

    // The operation counts as successful in every row, also when all three existing files were
    // kept: a refusal by the person is a choice and not a failure.
    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    QCOMPARE(Stati(banco), stati);
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")).size(), domande);
    // Counting everything that was shown, besides the dialogs, makes sure that no message appeared
    // next to the questions.
    QCOMPARE(banco.Mostrati().size(), domande);
}

void TestEstrazione::domandaNominaIlFile()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("docs\\a.txt"), "x"}}));
    ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(QStringLiteral("docs/a.txt")), "vecchio");
    banco.Rispondi({QStringLiteral("si")});
    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    QCOMPARE(banco.Mostrati().size(), 1);
    QCOMPARE(banco.Mostrati().at(0).caption, QStringLiteral("Attenzione !"));
    // The question shows the full path on disk with forward slashes, not the name "docs\a.txt"
    // that the entry has in the archive, so the person sees which file is at stake.
    QCOMPARE(banco.Mostrati().at(0).text,
             banco.Uscita() + QStringLiteral("/docs/a.txt\n") + Testo::Stringa(Testo::DomandaSovrascrivere));
}

void TestEstrazione::silenziosoSovrascriveERegistra()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri(VociNumerate()));
    PreparaEsistenti(banco);
    // The name put in the list beforehand proves that the extraction appends to it. A version that
    // replaced the list would lose files registered by earlier operations.
    banco.contesto.AggiungiFileTemporanei({QStringLiteral("prima")});
    QVERIFY(banco.TuttoNeiTemporanei());
    QVERIFY(banco.Mostrati().isEmpty());
    QCOMPARE(Stati(banco), QStringList(4, QStringLiteral("nuovo")));
    QStringList aAttesi{QStringLiteral("prima")};
    // The files that were there before are expected in the list too: they were overwritten, so
    // "1.txt" to "3.txt" count as written just like "4.txt".
    for (int i = 1; i <= 4; ++i)
        aAttesi << banco.Uscita() + QStringLiteral("/%1.txt").arg(i);
    QCOMPARE(banco.contesto.FileTemporanei(), aAttesi);
}

// The path written is the entry's name without the current folder, placed under the subfolder.
// From "docs\", the entry "docs\img\a.gif" becomes "img/a.gif", and with the subfolder "\docs" it
// becomes "docs/img/a.gif". The leading backslash does not make the subfolder absolute, and "x"
// gets the separator it lacks.
void TestEstrazione::selezionati_data()
{
    QTest::addColumn<QString>("cartellaCorrente");
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("sottocartella");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("radice") << ""
                            << "a.txt"
                            << ""
                            << "a.txt";
    QTest::newRow("file della cartella corrente") << "docs\\"
                                                  << "docs\\readme.txt"
                                                  << ""
                                                  << "readme.txt";
    QTest::newRow("sotto-cartella") << "docs\\"
                                    << "docs\\img\\a.gif"
                                    << ""
                                    << "img/a.gif";
    QTest::newRow("percorso intero dalla radice") << ""
                                                  << "docs\\img\\a.gif"
                                                  << ""
                                                  << "docs/img/a.gif";
    QTest::newRow("sottocartella dell'albero") << "docs\\"
                                               << "docs\\img\\a.gif"
                                               << "\\docs"
                                               << "docs/img/a.gif";
    QTest::newRow("sottocartella senza separatore") << ""
                                                    << "a.txt"
                                                    << "x"
                                                    << "x/a.txt";
}

void TestEstrazione::selezionati()
{
    QFETCH(QString, cartellaCorrente);
    QFETCH(QString, voce);
    QFETCH(QString, sottocartella);
    QFETCH(QString, atteso);
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("a.txt"), "A"},
                        {QStringLiteral("docs\\readme.txt"), "R"},
                        {QStringLiteral("docs\\img\\a.gif"), "G"}}));
    // The current folder has to be set before the extraction, since it decides how much of the
    // entry's name is dropped.
    banco.doc.ImpostaCartellaCorrente(cartellaCorrente);
    const int nIndice = banco.Indice(voce);
    QVERIFY(nIndice >= 0);

    // The last two arguments turn on the registration as temporary files and the messages. Here
    // the first is off, so the temporary list must stay empty, and the second is on, so a closing
    // message is expected.
    const CEsitoOperazione esito = banco.Selezionati({nIndice}, {}, sottocartella, false, true);
    QVERIFY(esito);
    const QString strAtteso = banco.Uscita() + QLatin1Char('/') + atteso;
    QVERIFY2(QFileInfo(strAtteso).isFile(), qPrintable(strAtteso));
    QCOMPARE(esito.Fatti(), QStringList{strAtteso});
    QCOMPARE(banco.Mostrati().size(), 1);
    QCOMPARE(banco.Mostrati().at(0).kind, QStringLiteral("messaggio"));
    QCOMPARE(banco.Mostrati().at(0).caption, CContestoApplicazione::Didascalia());
    // The closing message names the output folder itself, even in the rows where the file ends up
    // in a subfolder of it.
    QCOMPARE(banco.Mostrati().at(0).text, Testo::Stringa(Testo::ZipEstratto) + banco.Uscita());
    QVERIFY(banco.contesto.FileTemporanei().isEmpty());
}

void TestEstrazione::selezionatiCartellaConVoceCartella()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("docs\\vuota\\"), {}}, {QStringLiteral("docs\\a.txt"), "A"}}));
    // The indices are passed in the second list instead of the first. Both kinds of entry must
    // come out: the folder entry as an empty directory and the file with its content.
    QVERIFY(banco.Selezionati({}, {0, 1}, {}, false, true));
    QVERIFY(QFileInfo(QDir(banco.Uscita()).filePath(QStringLiteral("docs/vuota"))).isDir());
    QCOMPARE(banco.Contenuto(QStringLiteral("docs/a.txt")), QByteArray("A"));

    // Once the folder exists, the question names it.
    banco.Rispondi({QStringLiteral("si"), QStringLiteral("no")});
    QVERIFY(banco.Selezionati({}, {0, 1}, {}, false, true));
    // Position 0 is the closing message of the first extraction, so the first question of the
    // second one is at position 1. The path in it ends with a slash because the target is a
    // folder.
    QCOMPARE(banco.Mostrati().at(1).caption, QStringLiteral("Attenzione !"));
    QCOMPARE(banco.Mostrati().at(1).text,
             banco.Uscita() + QStringLiteral("/docs/vuota/\n") + Testo::Stringa(Testo::DomandaSovrascrivere));
}

void TestEstrazione::selezionatiSenzaMessaggiSostituisce()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri(VociNumerate()));
    PreparaEsistenti(banco);
    // With the messages off there is nobody to ask, so the three existing files are replaced
    // without a question.
    QVERIFY(banco.Selezionati(TuttiGliIndici(banco.doc), {}, {}, false, false));
    QVERIFY(banco.Mostrati().isEmpty());
    QCOMPARE(Stati(banco), QStringList(4, QStringLiteral("nuovo")));
}

void TestEstrazione::selezionatiRegistraITemporanei()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri(VociNumerate()));
    PreparaEsistenti(banco);
    // Only what was written is Kerbo's to remove: a file the person kept stays theirs.
    banco.Rispondi({QStringLiteral("no")});
    // Entries 0 and 3 are "1.txt", which exists, and "4.txt", which does not. One answer is
    // therefore enough, and the kept file must be missing both from the temporary list and from
    // the list of what was done.
    const CEsitoOperazione esito = banco.Selezionati({0, 3}, {}, {}, true, true);
    QVERIFY(esito);
    QCOMPARE(banco.contesto.FileTemporanei(), QStringList{banco.Uscita() + QStringLiteral("/4.txt")});
    QCOMPARE(esito.Fatti(), QStringList{banco.Uscita() + QStringLiteral("/4.txt")});
    QCOMPARE(Stato(banco, 1), QStringLiteral("vecchio"));
}

void TestEstrazione::selezionatiFallimentoSegnaIlDocumento()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("a.txt"), "A"}, {QStringLiteral("b.txt"), "B"}}, QStringLiteral("giusta")));
    // A password set on the document beforehand is used without asking, so the failure message is
    // the one thing shown.
    banco.doc.ImpostaPassword(QStringLiteral("sbagliata"));
    QVERIFY(!banco.Selezionati({0, 1}, {}, {}, false, true));
    // A wrong password costs its entries, not the archive: the document stays open.
    QVERIFY(banco.doc.ZipAperto());
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("a.txt")));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("b.txt")));
    QCOMPARE(banco.Mostrati().size(), 1);
    QCOMPARE(banco.Mostrati().at(0).caption, CContestoApplicazione::Didascalia());
    // Just the beginning is compared, up to the end of the line for "a.txt"; the reason for
    // "b.txt" follows it in the same message.
    QVERIFY(banco.Mostrati().at(0).text.startsWith(
        Testo::Stringa(Testo::PrelievoFallito) +
        QStringLiteral("\n\n2 file non sono stati estratti:\nLa password non è corretta per il file "
                       "\"a.txt\".\n")));

    // Without messages the failure is silent; EstraiTutto leaves the document open.
    BancoEstrazione altro;
    QVERIFY(altro.Apri({{QStringLiteral("a.txt"), "A"}}, QStringLiteral("giusta")));
    altro.doc.ImpostaPassword(QStringLiteral("sbagliata"));
    QVERIFY(!altro.doc.EstraiTutto(altro.Uscita(), true));
    QVERIFY(altro.doc.ZipAperto());
    QVERIFY(altro.Mostrati().isEmpty());
}

// An answer starting with "testo:" types the rest into the password dialog. The right and the
// wrong password are tried with both kinds of encryption, since the two detect a wrong one
// differently.
void TestEstrazione::password_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<bool>("riuscito");
    QTest::addColumn<bool>("aes");
    QTest::newRow("giusta") << "testo:segreta" << true << false;
    QTest::newRow("annullata") << "annulla" << false << false;
    QTest::newRow("sbagliata") << "testo:altra" << false << false;
    QTest::newRow("AES, giusta") << "testo:segreta" << true << true;
    QTest::newRow("AES, sbagliata") << "testo:altra" << false << true;
}

void TestEstrazione::password()
{
    QFETCH(QString, risposta);
    QFETCH(bool, riuscito);
    QFETCH(bool, aes);
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("a.txt"), "primo"}, {QStringLiteral("b.txt"), "secondo"}},
                       QStringLiteral("segreta"), aes));
    banco.Rispondi({risposta});
    QCOMPARE(banco.doc.EstraiTutto(banco.Uscita(), true).Riuscita(), riuscito);
    // Asked once, at the first encrypted entry, also when the answer was no password.
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")), QStringList{QStringLiteral("Password")});
    // One dialog and nothing else: EstraiTutto reports a failure through its result and shows no
    // message of its own.
    QCOMPARE(banco.Mostrati().size(), 1);
    QCOMPARE(banco.EsisteInUscita(QStringLiteral("a.txt")), riuscito);
    QCOMPARE(banco.EsisteInUscita(QStringLiteral("b.txt")), riuscito);
    if (riuscito) {
        QCOMPARE(banco.Contenuto(QStringLiteral("b.txt")), QByteArray("secondo"));
        // The password that worked stays in the document, so later operations on the same archive
        // can use it without asking.
        QCOMPARE(banco.doc.Password(), QStringLiteral("segreta"));
        return;
    }
    // A wrong password is not kept: the next extraction asks again, and with the right one it works.
    QVERIFY(banco.doc.Password().isEmpty());
    banco.Rispondi({QStringLiteral("testo:segreta")});
    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    // The count covers both extractions of this test, one password dialog for each.
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")).size(), 2);
    QCOMPARE(banco.Contenuto(QStringLiteral("b.txt")), QByteArray("secondo"));
}

void TestEstrazione::passwordSbagliataInUnLotto_data()
{
    QTest::addColumn<bool>("aes");
    QTest::newRow("AES") << true;
    QTest::newRow("tradizionale") << false;
}

// Many entries go to the ZIP layer's workers at once: a wrong password costs every entry before
// any byte of it is written, and the file an entry would have replaced stays.
void TestEstrazione::passwordSbagliataInUnLotto()
{
    QFETCH(bool, aes);
    QList<VoceProva> aVoci;
    // The contents grow with the number, from 60 bytes for "1.txt" to 1800 for "30.txt", so the
    // entries differ in the work they need.
    for (int i = 1; i <= 30; ++i)
        aVoci.append({QStringLiteral("%1.txt").arg(i), QByteArray("nuovo ").repeated(i * 10)});
    BancoEstrazione banco;
    QVERIFY(banco.Apri(aVoci, QStringLiteral("giusta"), aes));
    ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(QStringLiteral("20.txt")), "vecchio");
    banco.doc.ImpostaPassword(QStringLiteral("sbagliata"));
    // The person agrees to replace "20.txt", and still the old file has to survive: consent alone
    // must not remove it before the new content is known to be readable.
    banco.Rispondi({QStringLiteral("si")});

    QVERIFY(!banco.Selezionati(TuttiGliIndici(banco.doc), {}, {}, false, true));
    // The question for 20.txt, then one message for every entry.
    QCOMPARE(banco.Mostrati().size(), 2);
    // A traditional entry may pass its one-byte check by chance and fail on its data instead.
    QVERIFY2(banco.Mostrati().constLast().text.startsWith(
                 Testo::Stringa(Testo::PrelievoFallito) +
                 QStringLiteral("\n\n30 file non sono stati estratti:\nLa password non è corretta "
                                "per il file \"1.txt\"")),
             qPrintable(banco.Mostrati().constLast().text));
    // Comparing the whole list of files also catches partial or temporary files left behind by one
    // of the failed entries.
    QCOMPARE(QDir(banco.Uscita()).entryList(QDir::Files), QStringList{QStringLiteral("20.txt")});
    QCOMPARE(Stato(banco, 20), QStringLiteral("vecchio"));
}

// Each reason is the beginning that the message must have, not its full text. The traditional row
// with a wrong password therefore leaves out the final full stop: the sentence for "b.txt" may end
// there or go on to mention damage.
void TestEstrazione::motivoDelFallimento_data()
{
    QTest::addColumn<bool>("aes");
    QTest::addColumn<QString>("password");  // the document's
    QTest::addColumn<QString>("guasto");    // how the archive is spoilt
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("secondoEstratto");  // b.txt, after a.txt, still written
    const QString strDue = QStringLiteral("2 file non sono stati estratti:\n");
    const QString strUno = QStringLiteral("1 file non è stato estratto:\n");
    const QString strSbagliata = QStringLiteral("La password non è corretta per il file \"a.txt\".");
    const QString strDanneggiato = QStringLiteral("Il file \"a.txt\" è danneggiato.");
    QTest::newRow("AES, password sbagliata")
        << true << "sbagliata"
        << "" << strDue + strSbagliata + QStringLiteral("\nLa password non è corretta per il file \"b.txt\".") << false;
    // Whether the one-byte entry passes the traditional check depends on the time it was written.
    QTest::newRow("tradizionale, password sbagliata")
        << false << "sbagliata"
        << "" << strDue + strSbagliata + QStringLiteral("\nLa password non è corretta per il file \"b.txt\"") << false;
    // A damaged entry costs only itself.
    QTest::newRow("AES, dati danneggiati") << true << "giusta"
                                           << "dati" << strUno + strDanneggiato << true;
    // With traditional encryption a data error under an accepted password cannot be told from a
    // wrong password that passed the short check, so the expected sentence names both causes.
    QTest::newRow("tradizionale, dati danneggiati")
        << false << "giusta"
        << "dati"
        << strUno + QStringLiteral("La password non è corretta per il file \"a.txt\", oppure il file è danneggiato.")
        << true;
    QTest::newRow("metodo sconosciuto")
        << false << ""
        << "metodo"
        << strUno + "Il file \"a.txt\" è compresso con un metodo che Kerbo non sa leggere (PPMd, metodo 98)." << true;
}

// The failure message of an extraction says why: a wrong password told apart from damage, and
// an entry compressed with a method Kerbo does not read named with its method.
void TestEstrazione::motivoDelFallimento()
{
    QFETCH(bool, aes);
    QFETCH(QString, password);
    QFETCH(QString, guasto);
    QFETCH(QString, motivo);
    QFETCH(bool, secondoEstratto);
    BancoEstrazione banco;
    const QByteArray dati = QByteArray("contenuto da proteggere ").repeated(200);
    // An encrypted archive is made with "giusta" whatever the row says; the row's password goes to
    // the document later. An empty one means that the archive is not encrypted at all, as the
    // unknown method row needs.
    QVERIFY(ArchivioProva::Crea(banco.Zip(), {{QStringLiteral("a.txt"), dati}, {QStringLiteral("b.txt"), "B"}},
                                password.isEmpty() ? QString() : QStringLiteral("giusta"), {}, aes));
    QByteArray byte = ArchivioProva::Leggi(banco.Zip());
    if (guasto == QStringLiteral("dati")) {
        // A local header takes 30 bytes and the name "a.txt" 5, so offset 80 lies well past both.
        // Flipping a single bit there leaves the structure readable and spoils the entry's content
        // alone.
        byte[80] = static_cast<char>(byte[80] ^ 0x20);
    } else if (guasto == QStringLiteral("metodo")) {
        byte[8] = 98;  // PPMd, in the local header and in the central record
        // The method is at offset 8 of a local header and at offset 10 of a central record. The
        // first central record is that of "a.txt", so "b.txt" keeps its own method. The value fits
        // in the low byte of the two-byte field.
        byte[byte.indexOf(QByteArray("PK\x01\x02", 4)) + 10] = 98;
    }
    ArchivioProva::Scrivi(banco.Zip(), byte);
    QVERIFY(banco.ApriEsistente());
    banco.doc.ImpostaPassword(password);

    QVERIFY(!banco.Selezionati({0, 1}, {}, {}, false, true));
    // The last dialog shown is the failure message. On a mismatch the actual text is printed,
    // because a plain check would not say what the message was.
    QVERIFY2(banco.Mostrati().constLast().text.startsWith(Testo::Stringa(Testo::PrelievoFallito) +
                                                          QStringLiteral("\n\n") + motivo),
             qPrintable(banco.Mostrati().constLast().text));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("a.txt")));
    QCOMPARE(banco.EsisteInUscita(QStringLiteral("b.txt")), secondoEstratto);
}

void TestEstrazione::passwordSelezionatiAnnullata()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("a.txt"), "A"}}, QStringLiteral("segreta")));
    banco.Rispondi({QStringLiteral("annulla")});
    QVERIFY(!banco.Selezionati({0}, {}, {}, false, true));
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")), QStringList{QStringLiteral("Password")});
    // A cancelled password dialog gives a reason of its own: the file is said to be protected, not
    // that a password was wrong, since none was tried.
    QCOMPARE(banco.Mostrati().constLast().text,
             Testo::Stringa(Testo::PrelievoFallito) +
                 QStringLiteral("\n\n1 file non è stato estratto:\nIl file \"a.txt\" è protetto da una password."));
    QVERIFY(banco.doc.Password().isEmpty());
}

void TestEstrazione::passwordNonCoincidono()
{
    AmbienteProva ambiente;
    QString strPassword = QStringLiteral("invariata");
    {
        CPassword dialogo(&strPassword);
        dialogo.findChild<QLineEdit*>(QStringLiteral("1027"))->setText(QStringLiteral("una"));
        dialogo.findChild<QLineEdit*>(QStringLiteral("1028"))->setText(QStringLiteral("altra"));
        // The first "ok" confirms two different passwords, the second closes the message about
        // them, and "annulla" goes to the dialog, which is still open. That makes three records in
        // the order dialog, message, dialog.
        for (const char* risposta : {"ok", "ok", "annulla"})
            ambiente.ui.addAnswer(QString::fromLatin1(risposta));
        QCOMPARE(ambiente.ui.runDialog(dialogo), int(QDialog::Rejected));
    }
    // A cancelled dialog must leave the caller's string alone, even after a failed attempt to
    // confirm.
    QCOMPARE(strPassword, QStringLiteral("invariata"));
    QCOMPARE(ambiente.ui.answersLeft(), 0);
    const auto& mostrati = ambiente.ui.shown();
    QCOMPARE(mostrati.size(), 3);
    QCOMPARE(mostrati.at(1).kind, QStringLiteral("messaggio"));
    QCOMPARE(mostrati.at(1).caption, Testo::Stringa(Testo::TitoloPasswordDiverse));
    QCOMPARE(mostrati.at(1).text, Testo::Stringa(Testo::PasswordDiverse));
    // The dialog stayed open and took the next answer.
    QCOMPARE(mostrati.at(2).caption, QStringLiteral("Password"));
    QCOMPARE(mostrati.at(2).answer, QStringLiteral("annulla"));

    // Typed again alike, the password is taken.
    CPassword dialogo(&strPassword);
    dialogo.findChild<QLineEdit*>(QStringLiteral("1027"))->setText(QStringLiteral("una"));
    dialogo.findChild<QLineEdit*>(QStringLiteral("1028"))->setText(QStringLiteral("altra"));
    // The sequence starts as before, but the third answer now types "nuova", which the dialog
    // accepts, so the mismatch of the first attempt has no lasting effect.
    for (const char* risposta : {"ok", "ok", "testo:nuova"})
        ambiente.ui.addAnswer(QString::fromLatin1(risposta));
    QCOMPARE(ambiente.ui.runDialog(dialogo), int(QDialog::Accepted));
    QCOMPARE(strPassword, QStringLiteral("nuova"));
    // The record shows asterisks in place of the password, so what was typed does not end up in
    // the list of dialogs.
    QCOMPARE(ambiente.ui.shown().constLast().answer, QStringLiteral("testo:***"));
}

void TestEstrazione::notaPassword_data()
{
    QTest::addColumn<int>("valore");  // -1: missing
    QTest::addColumn<QString>("rispostaNota");
    QTest::addColumn<bool>("notaMostrata");
    QTest::addColumn<int>("valoreDopo");

    QTest::newRow("mancante: nessuna nota, resta mancante") << -1 << "" << false << -1;
    QTest::newRow("0: nessuna nota") << 0 << "" << false << 0;
    QTest::newRow("1: nota, resta 1") << 1 << "ok" << true << 1;
    QTest::newRow("1: casella scrive 0") << 1 << "ok casella:1" << true << 0;
    QTest::newRow("1: escape non scrive") << 1 << "annulla casella:1" << true << 1;
}

void TestEstrazione::notaPassword()
{
    QFETCH(int, valore);
    QFETCH(QString, rispostaNota);
    QFETCH(bool, notaMostrata);
    QFETCH(int, valoreDopo);
    BancoEstrazione banco;
    const QString strSezione = QStringLiteral("Impostazioni");
    const QString strVoce = QStringLiteral("AvvertimentoPassword");
    // The row with -1 writes nothing, which leaves the setting truly missing instead of storing a
    // negative number.
    if (valore >= 0)
        platform::ProfileStore().writeProfileInt(strSezione, strVoce, valore);
    QVERIFY(banco.Apri({{QStringLiteral("a.txt"), "A"}}, QStringLiteral("pw")));
    // The answers are used in the order of the dialogs: the password first, then the note. The
    // second is queued just in the rows that expect the note.
    banco.Rispondi({QStringLiteral("testo:pw")});
    if (!rispostaNota.isEmpty())
        banco.Rispondi({rispostaNota});

    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    QStringList aAttesi{QStringLiteral("Password")};
    if (notaMostrata)
        aAttesi << QStringLiteral("Note sulla Password");
    QCOMPARE(banco.ambiente.Mostrati(QStringLiteral("dialogo")), aAttesi);
    if (notaMostrata)
        QCOMPARE(banco.Mostrati().at(1).text, CAvvertimentoPassword::Testo());
    // The default of -1 keeps a missing setting apart from a stored 0. So the first row also
    // checks that extracting does not create the setting, and the fourth that ticking the box
    // turns a 1 into a 0.
    QCOMPARE(platform::ProfileStore().getProfileInt(strSezione, strVoce, -1), valoreDopo);
}

void TestEstrazione::nomiNonSicuri()
{
    BancoEstrazione banco;
    const QString strFuori = banco.Percorso(QStringLiteral("fuori/x"));
    // Python's zipfile stores the names as they are given, including the parent folder step and
    // the absolute path, which is what this test needs in the archive.
    const QString strScript = QStringLiteral("import sys, zipfile\n"
                                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                             "    z.writestr('../x', 'su')\n"
                                             "    z.writestr(sys.argv[2], 'assoluto')\n"
                                             "    z.writestr('ok.txt', 'bene')\n");
    QByteArray uscita;
    const int nCodice = ArchivioProva::Esegui(QStringLiteral("python3"),
                                              {QStringLiteral("-c"), strScript, banco.Zip(), strFuori}, &uscita);
    // A code of -1 means that the program could not be started, and the test is skipped. Another
    // non-zero code is an error of the script and fails the test with its output.
    if (nCodice == -1)
        QSKIP("python3 is not installed");
    QVERIFY2(nCodice == 0, uscita.constData());
    QVERIFY(banco.ApriEsistente());
    QCOMPARE(banco.doc.NumeroFile(), 3);

    // The result is false because two of the three names are refused, yet "ok.txt" is written and
    // is the one file registered.
    QVERIFY(!banco.TuttoNeiTemporanei());
    QCOMPARE(banco.Contenuto(QStringLiteral("ok.txt")), QByteArray("bene"));
    QCOMPARE(banco.contesto.FileTemporanei(), QStringList{banco.Uscita() + QStringLiteral("/ok.txt")});

    // The list is emptied so that the check after the second extraction sees what that one
    // registered. One answer is enough for it, since "ok.txt" is the one target that now exists.
    banco.contesto.DimenticaFileTemporanei();
    banco.Rispondi({QStringLiteral("si")});
    const CEsitoOperazione esito = banco.Selezionati({0, 1, 2}, {}, {}, true, true);
    QVERIFY(!esito);
    QCOMPARE(esito.Fatti(), QStringList{banco.Uscita() + QStringLiteral("/ok.txt")});
    QCOMPARE(banco.contesto.FileTemporanei(), QStringList{banco.Uscita() + QStringLiteral("/ok.txt")});
    // An entry refused does not stop the operation, and the message says what was left out.
    QCOMPARE(banco.Mostrati().size(), 2);
    QCOMPARE(banco.Mostrati().at(0).caption, QStringLiteral("Attenzione !"));
    // The name appears with a backslash although the archive holds "../x", because the document
    // shows its entries with that separator.
    QVERIFY(banco.Mostrati().at(1).text.startsWith(
        Testo::Stringa(Testo::PrelievoFallito) +
        QStringLiteral("\n\n2 file non sono stati estratti:\nIl file \"..\\x\" è stato rifiutato: il "
                       "suo nome lo porterebbe fuori dalla cartella.")));

    QVERIFY(!QFileInfo::exists(banco.Percorso(QStringLiteral("x"))));
    QVERIFY(!QFileInfo::exists(strFuori));
    QCOMPARE(QDir(banco.Uscita()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ok.txt"});
}

void TestEstrazione::archiviDelloStrumentoZip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("in chiaro") << QString();
    QTest::newRow("cifrato") << QStringLiteral("chiave");
}

void TestEstrazione::archiviDelloStrumentoZip()
{
    QFETCH(QString, password);
    BancoEstrazione banco;
    const QString strSorgente = banco.Percorso(QStringLiteral("sorgente"));
    QByteArray grande;
    // The bytes run through the values 0 to 250 in steps of 138 modulo 251, starting 0, 138, 25.
    // The largest product, 199999 times 7919, is about 1.58 billion and still fits in a 32-bit
    // int.
    for (int i = 0; i < 200000; ++i)
        grande.append(static_cast<char>((i * 7919) % 251));
    const QList<QPair<QString, QByteArray>> aFile{
        {QStringLiteral("docs/a.txt"), QByteArray("riga\n").repeated(1000)},
        {QStringLiteral("docs/img/b.bin"), grande},
        {QStringLiteral("vuoto.txt"), QByteArray()},
        {QStringLiteral("àccentato.txt"), QByteArray("è")},
    };
    for (const auto& file : aFile)
        ArchivioProva::Scrivi(QDir(strSorgente).filePath(file.first), file.second);
    QStringList aArgomenti{QStringLiteral("-q"), QStringLiteral("-r")};
    if (!password.isEmpty())
        aArgomenti << QStringLiteral("-P") << password;
    aArgomenti << banco.Zip() << QStringLiteral(".");
    QByteArray uscita;
    // The tool runs inside the source folder and is given ".", so the names in the archive are
    // relative to it and match the paths compared below.
    const int nCodice = ArchivioProva::Esegui(QStringLiteral("zip"), aArgomenti, &uscita, strSorgente);
    if (nCodice == -1)
        QSKIP("zip is not installed");
    QVERIFY2(nCodice == 0, uscita.constData());
    QVERIFY(banco.ApriEsistente());
    if (!password.isEmpty())
        banco.Rispondi({QStringLiteral("testo:") + password});

    QVERIFY(banco.doc.EstraiTutto(banco.Uscita(), true));
    // The comparison by bytes covers the empty file and the accented name as well, so a name
    // decoded wrongly shows up as missing content.
    for (const auto& file : aFile)
        QCOMPARE(banco.Contenuto(file.first), file.second);
    // The one dialog in the encrypted case is the password. The folder entries that the recursive
    // option adds must not raise a question.
    QCOMPARE(banco.Mostrati().size(), password.isEmpty() ? 0 : 1);
}

void TestEstrazione::estraiFileSoloNome()
{
    BancoEstrazione banco;
    QVERIFY(banco.Apri({{QStringLiteral("docs\\img\\a.gif"), "G"}}));
    ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(QStringLiteral("a.gif")), "vecchio");
    // EstraiFile writes the entry under its bare file name, so "docs\img\a.gif" lands directly in
    // the output folder and no "docs" is created. It replaces the existing file without asking.
    QVERIFY(banco.doc.EstraiFile(0, banco.Uscita()));
    QCOMPARE(banco.Contenuto(QStringLiteral("a.gif")), QByteArray("G"));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("docs")));
    QVERIFY(banco.Mostrati().isEmpty());
}

namespace {

// Forty files, one of them twice: the second copy finds the first already written.
QList<VoceProva> VociMolte()
{
    QList<VoceProva> aVoci;
    for (int i = 0; i < 40; ++i)
        aVoci << VoceProva(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                           QByteArray("nuovo ") + QByteArray::number(i) + QByteArray(i * 300, 'x'));
    // Each insertion shifts what follows it, so the final places are 20 for the folder, 25 for the
    // name leading outside and 32 for the second "f10.txt". That copy has different content, which
    // shows whether it replaced the first.
    aVoci.insert(30, VoceProva(QStringLiteral("f10.txt"), "di nuovo dieci"));
    aVoci.insert(20, VoceProva(QStringLiteral("vuota\\")));
    aVoci.insert(25, VoceProva(QStringLiteral("../fuori.txt"), "fuori"));
    return aVoci;
}

// What extracting the entries one by one gives: the content of each file, and the questions
// in order, from the answers given and the files there before.
struct Atteso {
    QMap<QString, QByteArray> mapFile;
    QStringList aDomande;
};

// A small model of the sequential rules, kept apart from the program so that its result can be
// compared with the real one. The map starts with the files already on disk and also receives
// those written along the way, which is how the second "f10.txt" raises a question.
Atteso UnaAllaVolta(const QList<VoceProva>& aVoci, QMap<QString, QByteArray> mapPrima, QStringList aRisposte)
{
    Atteso atteso{mapPrima, {}};
    // The other values are 1 for yes, 2 for no, 3 for yes to all and 4 for no to all the rest.
    int nModo = 0;  // ask
    for (const VoceProva& voce : aVoci) {
        // Folders and names leading outside produce no file and no question, so they must not use
        // up an answer.
        if (voce.strNome.endsWith(QLatin1Char('\\')) || voce.strNome.startsWith(QStringLiteral("..")))
            continue;
        // Modes 0 to 2 decide again for each entry, while 3 and 4 hold until the end. In mode 4
        // nothing more is written, not even a file whose target is absent.
        if (nModo == 0 || nModo == 1 || nModo == 2) {
            if (atteso.mapFile.contains(voce.strNome)) {
                atteso.aDomande << voce.strNome;
                // Running out of answers counts as "no", the same as the real question does.
                const QString strRisposta = aRisposte.isEmpty() ? QStringLiteral("no") : aRisposte.takeFirst();
                nModo = strRisposta == QLatin1String("si")           ? 1
                        : strRisposta == QLatin1String("si-tutti")   ? 3
                        : strRisposta == QLatin1String("no-nessuno") ? 4
                                                                     : 2;
            } else {
                nModo = 1;
            }
        }
        if (nModo == 1 || nModo == 3)
            atteso.mapFile[voce.strNome] = voce.contenuto;
        else if (nModo == 2)
            nModo = 0;
    }
    return atteso;
}

}  // namespace

// With "si" throughout, the questions concern "f03.txt", "f17.txt", the second "f10.txt" and
// "f33.txt", hence four answers. With "no-nessuno" at once, the first question is also the last,
// and "f00.txt" to "f02.txt" are the new files. The last row repeats the comparison with no worker
// threads to rely on.
void TestEstrazione::comeUnaAllaVolta_data()
{
    QTest::addColumn<QStringList>("aRisposte");
    QTest::addColumn<bool>("bSenzaThread");
    QTest::newRow("sì a ognuno") << QStringList{"si", "si", "si", "si"} << false;
    QTest::newRow("no a ognuno") << QStringList{"no", "no", "no", "no"} << false;
    QTest::newRow("sì, poi sì a tutti") << QStringList{"si", "si-tutti"} << false;
    QTest::newRow("no, poi no a nessuno") << QStringList{"no", "no-nessuno"} << false;
    QTest::newRow("no a nessuno subito") << QStringList{"no-nessuno"} << false;
    QTest::newRow("senza thread, misto") << QStringList{"si", "no", "si-tutti"} << true;
}

// The entries that need no question are written many at once; the files and the questions come
// out exactly as when each entry is done in its turn.
void TestEstrazione::comeUnaAllaVolta()
{
    QFETCH(QStringList, aRisposte);
    QFETCH(bool, bSenzaThread);
    BancoEstrazione banco;
    const QList<VoceProva> aVoci = VociMolte();
    QVERIFY(banco.Apri(aVoci));
    QMap<QString, QByteArray> mapPrima;
    for (const int i : {3, 17, 33})
        mapPrima.insert(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "vecchio");
    for (auto it = mapPrima.cbegin(); it != mapPrima.cend(); ++it)
        ArchivioProva::Scrivi(QDir(banco.Uscita()).filePath(it.key()), it.value());
    banco.Rispondi(aRisposte);

    // The switch belongs to the class and not to an object, so it outlives this row. It is reset
    // right after the extraction, before the first check that could leave the function early.
    zip::WorkerThreads::refuseStarts(bSenzaThread);
    const CEsitoOperazione esito = banco.doc.EstraiTutto(banco.Uscita(), true);
    zip::WorkerThreads::refuseStarts(false);

    const Atteso atteso = UnaAllaVolta(aVoci, mapPrima, aRisposte);
    QStringList aDomande;
    // The first line of a question is the path, and its last part is the file name that the model
    // records. A message of another kind would add an unexpected name and fail the comparison.
    for (const platform::ShownDialog& mostrato : banco.Mostrati())
        aDomande << QFileInfo(mostrato.text.section(QLatin1Char('\n'), 0, 0)).fileName();
    QCOMPARE(aDomande, atteso.aDomande);
    QMap<QString, QByteArray> mapScritti;
    for (const QString& strFile : QDir(banco.Uscita()).entryList(QDir::Files))
        mapScritti.insert(strFile, banco.Contenuto(strFile));
    // Comparing whole maps finds missing files, extra files and wrong contents at once, including
    // old files that should have been kept.
    QCOMPARE(mapScritti, atteso.mapFile);
    QVERIFY(QFileInfo(banco.Uscita() + QStringLiteral("/vuota")).isDir());
    QVERIFY(!QFileInfo::exists(banco.cartella.filePath(QStringLiteral("fuori.txt"))));
    // The unsafe name is the one failure, unless "No, Nessuno" came before it.
    QCOMPARE(esito.Falliti(CausaFallimento::NomeNonSicuro).size(), esito.Riuscita() ? 0 : 1);
    QVERIFY(!esito.Interrotta());
}

// A damaged entry stops the extraction there: what was written before it is listed, and the
// failure names the entry and says why.
void TestEstrazione::esitoNominaLeVociFallite()
{
    BancoEstrazione banco;
    QList<VoceProva> aVoci;
    // File i holds 2000 + i copies of one letter, so each content can be told from the others by
    // letter and length. The final 0 asks for no compression, which keeps the contents
    // recognisable in the archive's bytes.
    for (int i = 0; i < 20; ++i)
        aVoci << VoceProva(QStringLiteral("v%1.bin").arg(i, 2, 10, QLatin1Char('0')),
                           QByteArray(2000 + i, char('a' + i)), {}, 0);
    QVERIFY(ArchivioProva::Crea(banco.Zip(), aVoci));
    QByteArray dati = ArchivioProva::Leggi(banco.Zip());
    // "v12.bin" consists of 2012 times the letter m, the twelfth after a. The search gives -1 if
    // the run is not found, and the next check stops the test before a wrong place is changed.
    const qsizetype nDanno = dati.indexOf(QByteArray(2012, 'm'));
    QVERIFY(nDanno > 0);
    // The change falls inside the content and keeps its length, so the archive still opens and the
    // entry's checksum no longer matches.
    dati[nDanno + 100] = 'Z';
    ArchivioProva::Scrivi(banco.Zip(), dati);
    QVERIFY(banco.ApriEsistente());
    const CEsitoOperazione esito = banco.doc.EstraiTutto(banco.Uscita(), true);

    // The damaged entry costs only itself.
    QVERIFY(!esito);
    QVERIFY(!esito.Interrotta());
    QCOMPARE(esito.Fallimenti().size(), 1);
    QCOMPARE(esito.Fallimenti().constFirst().strNome, QStringLiteral("v12.bin"));
    QCOMPARE(esito.Fallimenti().constFirst().causa, CausaFallimento::Danneggiato);
    QVERIFY(esito.Fallimenti().constFirst().strMotivo.contains(QStringLiteral("v12.bin")));
    // The other 19 of the 20 files are listed as done, including those after the damaged one;
    // "v13.bin" is then read back as 2013 times the letter n.
    QCOMPARE(esito.Fatti().size(), 19);
    QVERIFY(!esito.Fatti().contains(banco.Uscita() + QStringLiteral("/v12.bin")));
    QVERIFY(!banco.EsisteInUscita(QStringLiteral("v12.bin")));
    QCOMPARE(banco.Contenuto(QStringLiteral("v13.bin")), QByteArray(2013, 'n'));
}

QTEST_MAIN(TestEstrazione)
#include "tst_estrazione.moc"
