/*
 * Exercises the sorting of file-list rows in COrdinaRighe with Qt Test. Small builders make folder
 * and file rows, Lista packs them into a CRigheLista, and Ordina sorts that list by a key that
 * Chiave builds from a column and a direction. Results are checked against expected texts, by
 * comparing neighbours with Confronta, or through m_nIndice, which ties a moved row to the data it
 * was built from. Further tests cover the choice of a new key and the numbers that columns sort
 * by.
 */
#include "COrdinaRighe.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// A folder row has no numbers of its own and carries index -1, so it can't be mistaken for a file,
// whose indices here start at 0.
CElementoLista Cartella(const QString& strNome)
{
    CElementoLista riga;
    riga.m_strNome = strNome;
    riga.m_strTipo = QStringLiteral("Cartella di File");
    riga.m_nIndice = -1;
    return riga;
}

// What a file row's size, date, saving and attribute columns are made from.
struct Numeri {
    // Member order matters: several rows are filled by position, as in {10, 10, date, time,
    // attributes}. Those that name only .nByte leave the rest at zero.
    std::uint64_t nByte = 0;
    std::uint64_t nCompresso = 0;
    std::uint16_t nData = 0;  // MS-DOS date and time
    std::uint16_t nOra = 0;
    std::uint32_t nAttributi = 0;
};

// Seven bits of years since 1980, four of month, five of day, so a later date is always a larger
// number. 1 February 2020 gives 40 << 9 | 2 << 5 | 1 = 20545. Years must lie in 1980 to 2107.
constexpr std::uint16_t DataDos(int nAnno, int nMese, int nGiorno)
{
    return static_cast<std::uint16_t>(((nAnno - 1980) << 9) | (nMese << 5) | nGiorno);
}

// Seconds are stored in steps of two, so an odd second is rounded down: 58 and 59 both become 29.
// The rows below use even seconds to read back unchanged.
constexpr std::uint16_t OraDos(int nOre, int nMinuti, int nSecondi)
{
    return static_cast<std::uint16_t>((nOre << 11) | (nMinuti << 5) | (nSecondi / 2));
}

CElementoLista File(const QString& strNome, const QString& strTipo, const Numeri& numeri, const QString& strCommento,
                    int nIndice)
{
    CElementoLista riga;
    riga.m_strNome = strNome;
    riga.m_strTipo = strTipo;
    riga.m_nDimensione = numeri.nByte;
    riga.m_nCompresso = numeri.nCompresso;
    riga.m_nDataDos = numeri.nData;
    riga.m_nOraDos = numeri.nOra;
    riga.m_nAttributi = numeri.nAttributi;
    riga.m_strCommento = strCommento;
    riga.m_nIndice = nIndice;
    return riga;
}

// Two folder rows in front, out of name order, and four files whose keys disagree per column.
QList<CElementoLista> Righe()
{
    // Each column puts the four files in a different order from the name column, so a sort by the
    // wrong one shows up. By name the indices run 2, 0, 1, 3; by size 3, 1, 0, 2.
    return {
        Cartella(QStringLiteral("zeta")),
        Cartella(QStringLiteral("Alfa")),
        // 10 bytes, 01/02/2020, 09:00:00, 0%, -a--
        File(QStringLiteral("b.txt"), QStringLiteral("TXT File"), {10, 10, DataDos(2020, 2, 1), OraDos(9, 0, 0), 0x20},
             QStringLiteral("secondo"), 0),
        // 9 bytes, 02/01/2020, 10:00:00, -11%, ra--
        File(QStringLiteral("C.dat"), QStringLiteral("DAT File"), {9, 10, DataDos(2020, 1, 2), OraDos(10, 0, 0), 0x21},
             QStringLiteral("Primo"), 1),
        // 100 bytes, 31/12/2019, 23:59:58, 45%, -ah-
        File(QStringLiteral("a.gif"), QStringLiteral("Immagine GIF"),
             {100, 55, DataDos(2019, 12, 31), OraDos(23, 59, 58), 0x22}, QStringLiteral("terzo"), 2),
        // 2 bytes, 01/02/2020, 09:00:02, 100%, --h-
        File(QStringLiteral("d.bin"), QStringLiteral("BIN File"), {2, 0, DataDos(2020, 2, 1), OraDos(9, 0, 2), 0x02},
             QStringLiteral("quarto"), 3),
    };
}

// Rows are added in the order given, so the sort starts from exactly the arrangement a test
// prepared.
CRigheLista Lista(const QList<CElementoLista>& aRighe)
{
    CRigheLista righe;
    for (const CElementoLista& riga : aRighe)
        righe.Aggiungi(riga);
    return righe;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per table row.
class TestOrdinaRighe : public QObject {
    Q_OBJECT
private slots:
    void ordina_data();
    void ordina();
    void direzioneRiportata();
    void numeroEMomento_data();
    void numeroEMomento();
    void molteRighe();
    void valoriComeTesti();
    void righeMescolate();
    void testi_data();
    void testi();
};

void TestOrdinaRighe::righeMescolate()
{
    // Shuffled rows with the median under the middle pivot: the first split is even, so a large
    // list is sorted in two halves at once, and both must come out in order.
    constexpr int nRighe = 40000;
    QList<CElementoLista> aRighe;
    // Name and size both rise with i, so either column must bring index i to position i. Padding
    // to five digits makes text order match number order: n00009 comes before n00010.
    for (int i = 0; i < nRighe; ++i)
        aRighe << File(QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0')), {}, {.nByte = std::uint64_t(i)}, {}, i);
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 generatore(1);
    std::shuffle(aRighe.begin(), aRighe.end(), generatore);
    // For 40000 rows this is 19999, both the middle position and the median index: 19999 rows sort
    // before it and 20000 after.
    const qsizetype nMezzo = (nRighe - 1) / 2;
    const auto itMediana = std::find_if(aRighe.begin(), aRighe.end(),
                                        [](const CElementoLista& riga) { return riga.m_nIndice == (nRighe - 1) / 2; });
    // Must follow the shuffle, which would otherwise move the median away again.
    std::iter_swap(itMediana, aRighe.begin() + nMezzo);
    for (const int nColonna : {0, 2}) {
        // A fresh list per column, so the second sort also starts from the shuffled rows and not
        // from the first one's result.
        CRigheLista aOrdinate = Lista(aRighe);
        COrdinaRighe::Ordina(aOrdinate, 0, COrdinaRighe::Chiave(nColonna, true));
        for (int i = 0; i < nRighe; ++i)
            QCOMPARE(aOrdinate.at(i).m_nIndice, i);
    }
}

void TestOrdinaRighe::testi_data()
{
    // Texts that rows share (types, folders) and texts of their own (names), Latin-1 or not,
    // with case variants that fold alike.
    QTest::addColumn<QStringList>("aCondivisi");
    QTest::addColumn<QStringList>("aPropri");
    QTest::newRow("solo condivisi") << QStringList{"TXT File", "txt file", "Immagine PNG", "Documento", "àbc"}
                                    << QStringList{};
    QTest::newRow("solo propri, latini") << QStringList{}
                                         << QStringList{"Zeta", "alfa", "Émile", "ß", "Alfa", "b10", "b9"};
    QTest::newRow("solo propri, non latini") << QStringList{} << QStringList{"Ωmega", "日本", "alfa", "ωmega", "Beta"};
    QTest::newRow("misti") << QStringList{"Comune", "comune"} << QStringList{"zz", "Aa", "Ωmega"};
}

void TestOrdinaRighe::testi()
{
    QFETCH(QStringList, aCondivisi);
    QFETCH(QStringList, aPropri);
    QList<CElementoLista> aElementi;
    QStringList aAttesi;  // the text of each row, by index
    // Enough rows for the keys to be worked out on several threads.
    for (int i = 0; i < 20000; ++i) {
        // With both lists filled, even rows take a shared text and odd rows one of their own; with
        // one list empty, every row draws from the other.
        const bool bCondiviso = aPropri.isEmpty() || (!aCondivisi.isEmpty() && i % 2 == 0);
        // A shared text is a copy of one string; a text of its own is made for its row alone.
        const QString strTesto = bCondiviso ? aCondivisi.at(i % aCondivisi.size())
                                            : aPropri.at(i % aPropri.size()) + QString::number(i % 20011);
        // Copying a QString shares its character buffer, while building one from pointer and
        // length allocates a new buffer. Rows with a shared text thus point at the same
        // characters, and the others never do, even between the fields of one row.
        const auto campo = [&] { return bCondiviso ? strTesto : QString(strTesto.constData(), strTesto.size()); };
        aAttesi << campo();
        aElementi << File(campo(), campo(), {.nByte = std::uint64_t(i)}, campo(), i);
    }
    CRigheLista aRighe = Lista(aElementi);
    // Name, type and comment, the three columns that were filled with the text.
    for (const int nColonna : {0, 1, 6}) {
        for (const bool bCrescente : {true, false}) {
            COrdinaRighe::Ordina(aRighe, 0, COrdinaRighe::Chiave(nColonna, bCrescente));
            for (qsizetype i = 1; i < aRighe.size(); ++i) {
                // Confronta gives the ascending order whatever the sort direction, so the expected
                // sign flips for a descending list. Zero is accepted because equal keys may be
                // neighbours.
                const int nConfronto = COrdinaRighe::Confronta(aRighe.at(i - 1), aRighe.at(i), nColonna);
                QVERIFY2(bCrescente ? nConfronto <= 0 : nConfronto >= 0,
                         qPrintable(aRighe.at(i - 1).m_strNome + " / " + aRighe.at(i).m_strNome));
            }
            // Whole rows moved: each row still holds its own texts, and none was lost.
            QList<bool> aVisti(aRighe.size(), false);
            for (const CElementoLista& riga : aRighe) {
                QCOMPARE(riga.m_strNome, aAttesi.at(riga.m_nIndice));
                QCOMPARE(riga.Dimensione(), QString::number(riga.m_nIndice));
                // No index may turn up twice; as the list has one flag per row, that also means
                // none is missing.
                QVERIFY(!aVisti.at(riga.m_nIndice));
                aVisti[riga.m_nIndice] = true;
            }
        }
    }
}

void TestOrdinaRighe::ordina_data()
{
    QTest::addColumn<int>("nColonna");
    QTest::addColumn<QStringList>("aAttesi");  // ascending; descending reverses the files only
    const QStringList cartelle = {QStringLiteral("zeta"), QStringLiteral("Alfa")};
    // For columns other than the name, folders keep the order they were given in, zeta before
    // Alfa.
    const auto conCartelle = [&cartelle](const QStringList& aFile) { return cartelle + aFile; };
    QTest::newRow("nome: cartelle tra loro, senza maiuscole")
        << 0 << QStringList{QStringLiteral("Alfa"),  QStringLiteral("zeta"),  QStringLiteral("a.gif"),
                            QStringLiteral("b.txt"), QStringLiteral("C.dat"), QStringLiteral("d.bin")};
    QTest::newRow("tipo") << 1 << conCartelle({"d.bin", "C.dat", "a.gif", "b.txt"});
    // Compared as text, 10 and 100 would come before 2 and 9.
    QTest::newRow("dimensione: 9 prima di 10") << 2 << conCartelle({"d.bin", "C.dat", "b.txt", "a.gif"});
    // As text the day would decide and 31/12/2019 would come last instead of first.
    QTest::newRow("data: anno, mese, giorno, ora") << 3 << conCartelle({"a.gif", "C.dat", "b.txt", "d.bin"});
    QTest::newRow("compressione: -11% prima di 0%") << 4 << conCartelle({"C.dat", "b.txt", "a.gif", "d.bin"});
    QTest::newRow("attributi") << 5 << conCartelle({"--h-", "-a--", "-ah-", "ra--"});
    QTest::newRow("commento") << 6 << conCartelle({"Primo", "quarto", "secondo", "terzo"});
}

void TestOrdinaRighe::ordina()
{
    QFETCH(int, nColonna);
    QFETCH(QStringList, aAttesi);
    // Folders are always shown by name. Files are too, except in the attribute and comment
    // columns, where the expected lists hold the column's own text.
    const auto campi = [nColonna](const CRigheLista& aRighe) {
        QStringList aCampi;
        for (const CElementoLista& riga : aRighe)
            aCampi << (riga.IsCartella() || (nColonna != 5 && nColonna != 6) ? riga.m_strNome
                                                                             : COrdinaRighe::Campo(riga, nColonna));
        return aCampi;
    };

    CRigheLista aRighe = Lista(Righe());
    // The 2 is the number of folder rows in front, which are kept apart from the files.
    COrdinaRighe::Ordina(aRighe, 2, COrdinaRighe::Chiave(nColonna, true));
    QCOMPARE(campi(aRighe), aAttesi);

    COrdinaRighe::Ordina(aRighe, 2, COrdinaRighe::Chiave(nColonna, false));
    QStringList aDiscendenti = aAttesi.mid(0, 2);
    // Folders follow the direction only in the name column.
    if (nColonna == 0)
        std::reverse(aDiscendenti.begin(), aDiscendenti.end());
    QStringList aFile = aAttesi.mid(2);
    std::reverse(aFile.begin(), aFile.end());
    QCOMPARE(campi(aRighe), aDiscendenti + aFile);
}

// NuovaChiave compares the chosen column with the current key: the same column flips the
// direction, another one keeps it. The direction is also written back to bCrescente, so each call
// depends on the key and flag left by the one before.
void TestOrdinaRighe::direzioneRiportata()
{
    bool bCrescente = true;
    int nChiave = COrdinaRighe::Chiave(0, true);
    nChiave = COrdinaRighe::NuovaChiave(nChiave, 2, bCrescente);
    QCOMPARE(nChiave, COrdinaRighe::Chiave(2, true));
    nChiave = COrdinaRighe::NuovaChiave(nChiave, 2, bCrescente);
    QCOMPARE(nChiave, COrdinaRighe::Chiave(2, false));
    QVERIFY(!bCrescente);
    // A new column takes the direction of the last change.
    nChiave = COrdinaRighe::NuovaChiave(nChiave, 1, bCrescente);
    QCOMPARE(nChiave, COrdinaRighe::Chiave(1, false));
    nChiave = COrdinaRighe::NuovaChiave(nChiave, 1, bCrescente);
    QCOMPARE(nChiave, COrdinaRighe::Chiave(1, true));
    QVERIFY(bCrescente);
}

void TestOrdinaRighe::numeroEMomento_data()
{
    QTest::addColumn<QString>("strTesto");
    QTest::addColumn<qint64>("nNumero");
    QTest::newRow("percentuale") << QStringLiteral("45%") << qint64(45);
    QTest::newRow("negativa") << QStringLiteral("-3%") << qint64(-3);
    QTest::newRow("vuota") << QString() << qint64(0);
    // Too large for 32 bits, so the number must be read as 64 bits.
    QTest::newRow("grande") << QStringLiteral("5000000000") << qint64(5000000000);
}

void TestOrdinaRighe::numeroEMomento()
{
    QFETCH(QString, strTesto);
    QFETCH(qint64, nNumero);
    QCOMPARE(COrdinaRighe::Numero(strTesto), nNumero);
    // Day comes first in the text, so 2 January must be earlier than 1 February although "02/01"
    // sorts after "01/02" as text.
    QVERIFY(COrdinaRighe::Momento(QStringLiteral("02/01/2020, 10:00:00")) <
            COrdinaRighe::Momento(QStringLiteral("01/02/2020, 09:00:00")));
    QVERIFY(COrdinaRighe::Momento(QStringLiteral("31/12/2019, 23:59:59")) <
            COrdinaRighe::Momento(QStringLiteral("01/01/2020, 00:00:00")));
}

void TestOrdinaRighe::molteRighe()
{
    // Many equal keys and already sorted input: the sort ends and leaves the keys in order.
    QList<CElementoLista> aElementi;
    // Names repeat every seven rows and sizes every three, while type, date, attributes and
    // comment are the same in all rows, so some columns consist of a single key.
    for (int i = 0; i < 20000; ++i)
        aElementi << File(QStringLiteral("f%1").arg(i % 7), QStringLiteral("T"),
                          {std::uint64_t(i % 3), std::uint64_t(i % 3), DataDos(2020, 1, 1), 0, 0}, QString(), i);
    CRigheLista aRighe = Lista(aElementi);
    for (int nColonna = 0; nColonna < 7; ++nColonna) {
        // Even columns sort ascending and odd ones descending, each starting from the order the
        // previous column left.
        COrdinaRighe::Ordina(aRighe, 0, COrdinaRighe::Chiave(nColonna, nColonna % 2 == 0));
        for (qsizetype i = 1; i < aRighe.size(); ++i) {
            const int nConfronto = COrdinaRighe::Confronta(aRighe.at(i - 1), aRighe.at(i), nColonna);
            QVERIFY(nColonna % 2 == 0 ? nConfronto <= 0 : nConfronto >= 0);
        }
    }
    QCOMPARE(aRighe.size(), 20000);
}

void TestOrdinaRighe::valoriComeTesti()
{
    // The numbers the size, date and saving columns sort by are what their shown texts read as,
    // at the edges too: 19 and 20 digits, savings far below zero, every bit of the MS-DOS fields.
    const std::uint64_t aByte[] = {0, 1, 999'999'999'999'999'999u, 1'000'000'000'000'000'000u, UINT64_MAX};
    // The same value serves as date and time. 0x21 is 1 January 1980 and 00:01:02; 0 has month and
    // day zero, and 0xffff gives month 15 and hour 31, so values outside the calendar must agree
    // with their texts as well.
    const std::uint16_t aDos[] = {0, 0x21, 0xffff};
    for (const std::uint64_t nByte : aByte)
        for (const std::uint64_t nCompresso : aByte)
            for (const std::uint16_t nDos : aDos) {
                const CElementoLista riga = File(QStringLiteral("f"), {}, {nByte, nCompresso, nDos, nDos, 0}, {}, 0);
                // Valore works from the row's stored numbers, Numero and Momento from the
                // displayed text. If the two differed, rows would appear out of order to someone
                // reading the column.
                QCOMPARE(COrdinaRighe::Valore(riga, 2), COrdinaRighe::Numero(riga.Dimensione()));
                QCOMPARE(COrdinaRighe::Valore(riga, 3), COrdinaRighe::Momento(riga.Data()));
                QCOMPARE(COrdinaRighe::Valore(riga, 4), COrdinaRighe::Numero(riga.Percentuale()));
            }
    // Folder rows count as 0 in the size, date and saving columns.
    for (int nColonna = 2; nColonna <= 4; ++nColonna)
        QCOMPARE(COrdinaRighe::Valore(Cartella(QStringLiteral("c")), nColonna), 0);
}

// Supplies a main that creates no application object. The moc output is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestOrdinaRighe)
#include "tst_ordinarighe.moc"
