// The document's delete, test, comment and find operations.

#include "COperazioneEliminazione.h"
#include "ProvaModifica.h"

#include <QtTest>

namespace {

QByteArray Blocco(char c, int nByte)
{
    return QByteArray(nByte, c);
}

// Flips one byte in the middle of a stored entry's data, found by its content.
bool Danneggia(const QString& strPercorso, const QByteArray& contenuto)
{
    // Works on the whole file as raw bytes, so the content is found only if the entry was stored
    // uncompressed; the archive's headers are left alone.
    QByteArray dati = ArchivioProva::Leggi(strPercorso);
    const qsizetype nPosizione = dati.indexOf(contenuto);
    // The content must occur exactly once. Searching again from one byte further on also catches
    // an overlapping match, such as a run of one letter longer than the block, where the flipped
    // byte's place would be ambiguous.
    if (nPosizione < 0 || dati.indexOf(contenuto, nPosizione + 1) >= 0)
        return false;
    // The length does not change, so every offset in the archive still holds. For 4000 bytes of
    // 'Q' the byte at 2000 goes from 0x51 to 0x04.
    dati[nPosizione + contenuto.size() / 2] = static_cast<char>(dati[nPosizione + contenuto.size() / 2] ^ 0x55);
    ArchivioProva::Scrivi(strPercorso, dati);
    return true;
}

}  // namespace

// Qt Test runs each private slot as a test and calls trovaFile once for every row that
// trovaFile_data adds. Each test builds its own ProvaModifica, so no archive is shared between
// them.
class TestModificaDocumento : public QObject {
    Q_OBJECT

private slots:
    void trovaFile_data();
    void trovaFile();
    void trovaFileModelloVuoto();

    void eliminaIndiciScriveSubito();
    void eliminaIndiciSolaLettura();

    void verificaFile();

    void commentiSopravvivonoAllaChiusura();
    void commentiScrittiSubito();
    void commentiSolaLettura();
};

void TestModificaDocumento::trovaFile_data()
{
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QStringList>("nomi");
    QTest::addColumn<QList<int>>("indici");

    // A leading asterisk makes the rest a fragment to look for anywhere in the name, folder part
    // included: "doc" is in "docs\a.txt", "Readme.DOC" and "mydocs\".
    QTest::newRow("parte del nome, cartelle e maiuscole comprese")
        << "*doc" << QStringList{"docs\\a.txt", "Readme.DOC", "mydocs\\"} << QList<int>{0, 1, 2};
    // As a wildcard this would also match "abc.txt" at index 3; only the name with a real
    // asterisk, index 4, is expected.
    QTest::newRow("un asterisco in mezzo è un carattere") << "a*.txt" << QStringList{"A*.TXT"} << QList<int>{4};
    QTest::newRow("nome esatto senza badare alle maiuscole")
        << "readme.doc" << QStringList{"Readme.DOC"} << QList<int>{1};
    QTest::newRow("senza asterisco vale solo il nome intero") << "readme" << QStringList{} << QList<int>{};
    QTest::newRow("un asterisco solo trova tutto")
        << "*" << QStringList{"docs\\a.txt", "Readme.DOC", "mydocs\\", "abc.txt", "A*.TXT"}
        << QList<int>{0, 1, 2, 3, 4};
}

void TestModificaDocumento::trovaFile()
{
    QFETCH(QString, modello);
    QFETCH(QStringList, nomi);
    QFETCH(QList<int>, indici);

    ProvaModifica prova;
    // The order here fixes the indices 0 to 4 that the rows expect.
    QVERIFY(
        prova.Crea({{"docs\\a.txt", "a"}, {"Readme.DOC", "r"}, {"mydocs\\", {}}, {"abc.txt", "b"}, {"A*.TXT", "s"}}));
    // Leftover values show that the search replaces what the caller's lists held instead of
    // appending to it.
    QStringList aNomi{"vecchio"};
    QList<int> aIndici{99};
    // True is expected even for the row that finds nothing: the result says that the pattern could
    // be used, not that a name matched.
    QVERIFY(prova.Doc().TrovaFile(modello, aNomi, aIndici));
    QCOMPARE(aNomi, nomi);
    QCOMPARE(aIndici, indici);
}

void TestModificaDocumento::trovaFileModelloVuoto()
{
    ProvaModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}}));
    QStringList aNomi{"vecchio"};
    QList<int> aIndici{99};
    // An empty pattern is refused, yet both lists must still come back empty.
    QVERIFY(!prova.Doc().TrovaFile(QString(), aNomi, aIndici));
    QVERIFY(aNomi.isEmpty());
    QVERIFY(aIndici.isEmpty());
}

void TestModificaDocumento::eliminaIndiciScriveSubito()
{
    ProvaModifica prova;
    // Deleting index 0 first would move "d.txt" from 3 to 2, so the indices given must keep their
    // meaning from before the delete.
    QVERIFY(prova.Crea({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}}));
    // Unsorted, as the find dialog's selection may give them.
    prova.Doc().EliminaIndici({3, 0});
    // The names are read through a second archive object while the document is still open, so the
    // delete cannot be waiting for the close.
    QCOMPARE(prova.NomiSulDisco(), (QStringList{"b.txt", "c.txt"}));
    QVERIFY(prova.ui.m_aMessaggi.isEmpty());
}

void TestModificaDocumento::eliminaIndiciSolaLettura()
{
    ProvaModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}, {"b.txt", "b"}}));
    // Only the document is marked; the archive itself was opened for reading and writing, so the
    // refusals below come from the attribute.
    prova.Doc().ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    const QByteArray prima = ArchivioProva::Leggi(prova.strPercorso);
    // The document refuses without a word: the use cases say it, before they ask anything.
    QVERIFY(!prova.Doc().EliminaIndici({0}));
    QVERIFY(!prova.Doc().ImpostaCommentoZip(QStringLiteral("no")));
    QVERIFY(!prova.Doc().ImpostaCommentoFile(1, QStringLiteral("no")));
    QVERIFY(prova.ui.m_aMessaggi.isEmpty());
    QCOMPARE(ArchivioProva::Leggi(prova.strPercorso), prima);

    // True here means that the change is refused, and this call is the one that shows the warning.
    QVERIFY(COperazioneEliminazione(prova.Doc(), prova.contesto).RifiutaModifica());
    QCOMPARE(prova.ui.m_aMessaggi.size(), 1);
    QCOMPARE(prova.ui.m_aMessaggi.at(0).icona, platform::MessageIcon::Warning);
    QCOMPARE(prova.ui.m_aMessaggi.at(0).strDidascalia, QStringLiteral("File di sola lettura"));
    QCOMPARE(prova.ui.m_aMessaggi.at(0).strTesto,
             QStringLiteral("Lo Zip attualmente aperto è protetto dalla scrittura.\n"
                            "E' quindi impossibile modificarlo."));
    // The attribute is lifted before the close, so that a change kept pending could reach the
    // file; the reopened archive shows that none was.
    prova.Doc().ImpostaAttributi(CKerboDoc::AttributoNormale);
    QVERIFY(prova.Riapri());
    QCOMPARE(prova.Doc().NumeroFile(), 2);
    QVERIFY(prova.Doc().CommentoZip().isEmpty());
    QVERIFY(prova.Doc().CommentoFile(1).isEmpty());
}

void TestModificaDocumento::verificaFile()
{
    ProvaModifica prova;
    const QByteArray danneggiato = Blocco('Q', 4000);
    // Level 0 stores "rotto.txt" as it is, which Danneggia needs to find its bytes.
    QVERIFY(prova.Crea({{"buono.txt", Blocco('B', 4000)}, {"rotto.txt", danneggiato, {}, 0}}));
    // The document is closed before the file is rewritten beneath it, then opened afresh on the
    // damaged bytes.
    prova.pDoc.reset();
    QVERIFY(Danneggia(prova.strPercorso, danneggiato));
    QVERIFY(prova.Apri());

    QVERIFY(prova.Doc().VerificaFile(0));
    // The caller decides what a failure means: the exception reaches it.
    QVERIFY_THROWS_EXCEPTION(std::exception, prova.Doc().VerificaFile(1));
}

void TestModificaDocumento::commentiSopravvivonoAllaChiusura()
{
    ProvaModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}, {"docs\\b.txt", "b", "vecchio"}}, QStringLiteral("prima")));
    QCOMPARE(prova.Doc().CommentoZip(), QStringLiteral("prima"));
    QCOMPARE(prova.Doc().CommentoFile(1), QStringLiteral("vecchio"));

    // The line break and accented letters must survive the trip to the file and back.
    const QString strZip = QStringLiteral("Archivio di prova\nseconda riga: è così");
    prova.Doc().ImpostaCommentoZip(strZip);
    prova.Doc().ImpostaCommentoFile(1, QStringLiteral("nuovo"));
    QVERIFY(prova.Riapri());
    QCOMPARE(prova.Doc().CommentoZip(), strZip);
    // Changing entry 1 must not give entry 0 a comment.
    QCOMPARE(prova.Doc().CommentoFile(0), QString());
    QCOMPARE(prova.Doc().CommentoFile(1), QStringLiteral("nuovo"));
    QVERIFY(prova.ui.m_aMessaggi.isEmpty());
}

void TestModificaDocumento::commentiScrittiSubito()
{
    ProvaModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}}));
    prova.Doc().ImpostaCommentoZip(QStringLiteral("subito"));
    prova.Doc().ImpostaCommentoFile(0, QStringLiteral("anche questo"));

    // A peer tool reading the file while the document still holds it sees both.
    QByteArray uscita;
    // The script prints the archive's comment, then the first entry's, each decoded as UTF-8 on
    // its own line.
    const int nCodice = ArchivioProva::Esegui(QStringLiteral("python3"),
                                              {QStringLiteral("-c"),
                                               QStringLiteral("import sys, zipfile\n"
                                                              "z = zipfile.ZipFile(sys.argv[1])\n"
                                                              "print(z.comment.decode())\n"
                                                              "print(z.infolist()[0].comment.decode())"),
                                               prova.strPercorso},
                                              &uscita);
    // Only -1 skips the test; any other non-zero code, such as a script error, fails it below.
    if (nCodice == -1)
        QSKIP("python3 is not installed");
    QCOMPARE(nCodice, 0);
    QCOMPARE(QString::fromUtf8(uscita), QStringLiteral("subito\nanche questo\n"));
}

void TestModificaDocumento::commentiSolaLettura()
{
    // The library refuses comment changes on an archive it cannot write (a multi-disk set, or
    // one opened read-only) and the document says nothing.
    ProvaModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}}, QStringLiteral("resta")));
    // Assigning the new document destroys the writable one before the file is opened again, so
    // just the read-only one remains.
    QVERIFY(prova.Apri(zip::OpenMode::readOnly));
    prova.Doc().ImpostaCommentoZip(QStringLiteral("cambiato"));
    QVERIFY(prova.ui.m_aMessaggi.isEmpty());
    // Reopening reads the comment from the file, not from what the document may hold in memory.
    QVERIFY(prova.Riapri());
    QCOMPARE(prova.Doc().CommentoZip(), QStringLiteral("resta"));
}

// The class is declared in this source file, so its generated moc code has to be included here as
// well.
QTEST_MAIN(TestModificaDocumento)
#include "tst_modifica_documento.moc"
