// Finding entries by name, and testing, viewing and deleting what was found.

#include "CTrovaZip.h"
#include "ProvaFileArchivio.h"
#include "Testi.h"
#include "VistaListaProva.h"

#include <QtTest>

using platform::MessageIcon;

namespace {

// The single line the result list holds when there are no results; it is not itself a result.
const QString nessunaRicerca = QStringLiteral("Effettuare una Ricerca");

QList<VoceProva> VociRicerca()
{
    // The order fixes the indexes 0 to 5 expected by the searches. The set mixes upper and lower
    // case, a folder entry, and a name with a real asterisk beside ab.txt, which a wildcard would
    // also match.
    return {{"docs\\a.txt", "uno"}, {"Readme.DOC", "due"}, {"mydocs\\", {}},
            {"A*.TXT", "tre"},      {"ab.txt", "quattro"}, {"img\\logo.gif", "cinque"}};
}

// Stored entries, so that their bytes can be found in the file and damaged.
QList<VoceProva> VociVerifica()
{
    // The two contents differ so that looking for the B bytes finds the data of guasto.txt alone.
    return {{"buono.txt", "AAAAAAAAAAAAAAAA", {}, 0}, {"guasto.txt", "BBBBBBBBBBBBBBBB", {}, 0}};
}

void Danneggia(const QString& strFile, const QByteArray& contenuto)
{
    QByteArray dati = ArchivioProva::Leggi(strFile);
    const qsizetype nPosizione = dati.indexOf(contenuto);
    // indexOf gives -1 when the bytes are missing, and 0 is impossible because a zip entry's
    // header comes before its data. On failure only this helper returns, leaving the file
    // untouched.
    QVERIFY(nPosizione > 0);
    // Changes the fourth byte, BBBB to BBBX, without changing the length. The sizes and offsets in
    // the archive still hold, so it can be opened, but the data no longer matches its stored
    // checksum.
    dati[nPosizione + 3] = 'X';
    ArchivioProva::Scrivi(strFile, dati);
}

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the rows for
// the slot of the same name. Each test builds its own ProvaFileArchivio, so no state passes
// between them.
class TestTrovaZip : public QObject {
    Q_OBJECT

private slots:
    void statoIniziale();
    void trova_data();
    void trova();
    void nessunRisultato();
    void eliminaDueRisultati();
    void eliminaSolaLettura();
    void verifica_data();
    void verifica();
    void guarda();
    void risposteSenzaPersona();
};

void TestTrovaZip::statoIniziale()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea(VociRicerca()));
    CTrovaZip dialogo(&prova.Doc());
    QCOMPARE(dialogo.VociLista(), QStringList{nessunaRicerca});
    QVERIFY(!dialogo.RisultatiAbilitati());
    QCOMPARE(dialogo.caption(), QStringLiteral("Trova Files nello Zip"));
}

void TestTrovaZip::trova_data()
{
    QTest::addColumn<QString>("strTesto");
    QTest::addColumn<QStringList>("aNomi");
    QTest::addColumn<QList<int>>("aIndici");
    // Text without an asterisk matches any part of the stored path, ignoring case: entry 0 matches
    // through its folder, entry 1 through its extension and entry 2 is a folder.
    QTest::newRow("parte del nome, cartelle e maiuscole")
        << "doc" << QStringList{"docs\\a.txt", "Readme.DOC", "mydocs\\"} << QList<int>{0, 1, 2};
    // The asterisk is taken literally here: A*.TXT matches apart from case, while ab.txt, which a
    // wildcard would accept, does not.
    QTest::newRow("asterisco in mezzo: nome intero") << "a*.txt" << QStringList{"A*.TXT"} << QList<int>{3};
    // No stored name contains "*.gif", so the leading asterisk cannot have been taken literally.
    QTest::newRow("asterisco iniziale") << "*.GIF" << QStringList{"img\\logo.gif"} << QList<int>{5};
    QTest::newRow("vuoto: tutto") << "" << QStringList{"docs\\a.txt", "Readme.DOC", "mydocs\\",
                                                       "A*.TXT",      "ab.txt",     "img\\logo.gif"}
                                  << QList<int>{0, 1, 2, 3, 4, 5};
}

void TestTrovaZip::trova()
{
    QFETCH(QString, strTesto);
    QFETCH(QStringList, aNomi);
    QFETCH(QList<int>, aIndici);
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea(VociRicerca()));
    CTrovaZip dialogo(&prova.Doc());
    dialogo.ImpostaTesto(strTesto);
    dialogo.Trova();
    // Names and indexes run in parallel: line n of the list is the entry at archive index
    // aIndici[n].
    QCOMPARE(dialogo.VociLista(), aNomi);
    QCOMPARE(dialogo.IndiciTrovati(), aIndici);
    QVERIFY(dialogo.RisultatiAbilitati());
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

void TestTrovaZip::nessunRisultato()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea(VociRicerca()));
    CTrovaZip dialogo(&prova.Doc());
    // A search that succeeds comes first, so that the checks below also show that the failed one
    // clears its results.
    dialogo.ImpostaTesto(QStringLiteral("doc"));
    dialogo.Trova();
    // No entry has this whole name. A*.TXT contains it, but that is not enough once the text has
    // an asterisk that is not at the start.
    dialogo.ImpostaTesto(QStringLiteral("a*"));
    dialogo.Trova();
    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::Warning, "Ricerca effettuata",
                      "Lo Zip non contiene i files cercati.");
    QCOMPARE(dialogo.VociLista(), QStringList{nessunaRicerca});
    QVERIFY(!dialogo.RisultatiAbilitati());
}

// The search runs again after the delete, so the remaining results carry their new indexes.
void TestTrovaZip::eliminaDueRisultati()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea({{"a1.txt", "1"}, {"b.txt", "2"}, {"a2.txt", "3"}, {"c.txt", "4"}, {"a3.txt", "5"}}));
    CTrovaZip dialogo(&prova.Doc());
    dialogo.ImpostaTesto(QStringLiteral("a"));
    dialogo.Trova();
    QCOMPARE(dialogo.IndiciTrovati(), QList<int>({0, 2, 4}));
    // These are lines of the result list, not archive indexes: 0 and 1 stand for a1.txt and
    // a2.txt, at archive indexes 0 and 2.
    dialogo.SelezionaRisultati({0, 1});
    prova.Rispondi({"ok"});
    dialogo.Elimina();

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon::None, "Operazione Eseguita con Successo",
                      "I Files sono stati correttamente eliminati dallo Zip.");
    QVERIFY(dialogo.HaEliminato());
    QCOMPARE(dialogo.VociLista(), QStringList{"a3.txt"});
    // With a1.txt and a2.txt gone the archive holds b.txt, c.txt, a3.txt, so a3.txt moves from
    // index 4 to 2.
    QCOMPARE(dialogo.IndiciTrovati(), QList<int>{2});
    QCOMPARE(ProvaFileArchivio::NomiNelFile(prova.strPercorso), QStringList({"b.txt", "c.txt", "a3.txt"}));

    // A result whose name differs from another only in case is deleted alone.
    QVERIFY(prova.Crea({{"dup.txt", "1"}, {"DUP.TXT", "2"}, {"Dup.txt", "3"}}));
    // Crea has replaced the document the first dialog was built on, so a new dialog is needed.
    CTrovaZip altro(&prova.Doc());
    altro.ImpostaTesto(QStringLiteral("dup"));
    altro.Trova();
    QCOMPARE(altro.IndiciTrovati(), QList<int>({0, 1, 2}));
    altro.SelezionaRisultati({1});
    prova.Rispondi({"ok"});
    altro.Elimina();
    QCOMPARE(ProvaFileArchivio::NomiNelFile(prova.strPercorso), QStringList({"dup.txt", "Dup.txt"}));
}

void TestTrovaZip::eliminaSolaLettura()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea({{"a1.txt", "1"}, {"a2.txt", "2"}}));
    prova.Doc().ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    CTrovaZip dialogo(&prova.Doc());
    dialogo.ImpostaTesto(QStringLiteral("a"));
    dialogo.Trova();
    dialogo.SelezionaRisultati({0});
    dialogo.Elimina();

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    QCOMPARE(messaggi.first().caption, Stringa(Testo::TitoloSolaLettura));
    QVERIFY(!dialogo.HaEliminato());
    // A refused delete leaves the earlier results in the list.
    QCOMPARE(dialogo.VociLista(), QStringList({"a1.txt", "a2.txt"}));
    prova.Doc().ImpostaAttributi(CKerboDoc::AttributoNormale);
    QCOMPARE(ProvaFileArchivio::NomiNelFile(prova.strPercorso), QStringList({"a1.txt", "a2.txt"}));
}

void TestTrovaZip::verifica_data()
{
    QTest::addColumn<QList<int>>("aSelezionati");
    QTest::addColumn<int>("icona");
    QTest::addColumn<QString>("strTesto");
    // Only the damaged entry is named, even when both are tested, and its line ends with a
    // carriage return and line feed.
    const QString strGuasto =
        QStringLiteral("I Files guasto.txt  -  Il file non è leggibile e non sarà possibile usarlo\r\n");
    QTest::newRow("nessuna selezione: tutti") << QList<int>{} << int(MessageIcon::Error) << strGuasto;
    QTest::newRow("il guasto") << QList<int>{1} << int(MessageIcon::Error) << strGuasto;
    // The damaged entry is in the results but not selected, so it is not tested and the answer is
    // good.
    QTest::newRow("il buono") << QList<int>{0} << int(MessageIcon::Information)
                              << "I file sono perfettamente conservati nello Zip";
}

void TestTrovaZip::verifica()
{
    QFETCH(QList<int>, aSelezionati);
    QFETCH(int, icona);
    QFETCH(QString, strTesto);
    ProvaFileArchivio prova;
    // Writes the file without opening it, unlike prova.Crea, so the damage is in place before the
    // document reads the archive.
    QVERIFY(ArchivioProva::Crea(prova.strPercorso, VociVerifica()));
    Danneggia(prova.strPercorso, "BBBBBBBBBBBBBBBB");
    QVERIFY(prova.Apri());
    CTrovaZip dialogo(&prova.Doc());
    dialogo.ImpostaTesto(QStringLiteral(".txt"));
    dialogo.Trova();
    dialogo.SelezionaRisultati(aSelezionati);
    dialogo.Verifica();

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 1);
    VerificaMessaggio(messaggi.first(), MessageIcon(icona), "Risultato della Verifica :", strTesto);
}

void TestTrovaZip::guarda()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea({{"docs\\nota.txt", "testo"}, {"altro.txt", "x"}}));
    CTrovaZip dialogo(&prova.Doc());
    dialogo.ImpostaTesto(QStringLiteral("nota"));
    dialogo.Trova();
    // With nothing selected no viewer opens, whereas Verifica takes an empty selection to mean all
    // the results.
    dialogo.Guarda();
    QVERIFY(prova.ambiente.ui.shown().isEmpty());

    dialogo.SelezionaRisultati({0});
    prova.Rispondi({"ok"});
    dialogo.Guarda();
    const auto dialoghi = prova.Mostrati("dialogo");
    QCOMPARE(dialoghi.size(), 1);
    QCOMPARE(dialoghi.first().caption, QStringLiteral("Viewer di Lumvane Kerbo"));
    // The viewer shows the name without its folder: docs\nota.txt becomes nota.txt.
    QCOMPARE(dialoghi.first().text, QStringLiteral("Nome del File : nota.txt"));
}

// Unattended, "testo:" searches and the dialog waits for the next answer; any other closes it.
void TestTrovaZip::risposteSenzaPersona()
{
    ProvaFileArchivio prova;
    QVERIFY(prova.Crea(VociRicerca()));
    VistaListaProva vista(prova.Doc());
    // The first search finds nothing and "ok" goes to its message; the second finds three entries
    // and shows no message; "annulla" closes the dialog. All four answers are used.
    prova.Rispondi({"testo:nessuno", "ok", "testo:doc", "annulla"});
    CTrovaZip::Esegui(prova.Doc(), vista);

    QStringList aDidascalie;
    for (const platform::ShownDialog& mostrato : prova.ambiente.ui.shown())
        aDidascalie << mostrato.kind + ": " + mostrato.caption;
    // The dialog is recorded again each time it waits for an answer, hence three times, with the
    // message of the failed search after the first.
    QCOMPARE(aDidascalie, QStringList({"dialogo: Trova Files nello Zip", "messaggio: Ricerca effettuata",
                                       "dialogo: Trova Files nello Zip", "dialogo: Trova Files nello Zip"}));
    QCOMPARE(prova.ambiente.ui.answersLeft(), 0);
    // Nothing was deleted, so the main list is not refreshed.
    QCOMPARE(vista.m_nAggiornamentiLista, 0);
}

QTEST_MAIN(TestTrovaZip)
#include "tst_trova_zip.moc"
