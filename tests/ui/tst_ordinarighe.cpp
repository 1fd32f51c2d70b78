/*
 * Exercises the sorting of list rows through COrdinaRighe's static calls, with no application
 * object. The sorting tests build CElementoLista rows, pass them to Ordina with the count of
 * leading folder rows and a key that Chiave makes from column and direction, then check the result
 * by name, by m_nIndice or pair by pair with Confronta. m_nIndice is set when a row is built, so
 * it tells afterwards which row landed where. Other tests cover the parsing of numbers and dates,
 * and how choosing a column again flips the direction.
 */
#include "COrdinaRighe.h"

#include <QTest>

#include <algorithm>
#include <random>

namespace {

CElementoLista Cartella(const QString& strNome)
{
    CElementoLista riga;
    riga.m_strNome = strNome;
    riga.m_strTipo = QStringLiteral("Cartella di File");
    // -1 keeps folders apart from the files, whose indices here start at 0.
    riga.m_nIndice = -1;
    return riga;
}

CElementoLista File(const QString& strNome, const QString& strTipo, const QString& strDimensione,
                    const QString& strData, const QString& strPercentuale, const QString& strAttributi,
                    const QString& strCommento, int nIndice)
{
    CElementoLista riga;
    riga.m_strNome = strNome;
    riga.m_strTipo = strTipo;
    riga.m_strDimensione = strDimensione;
    riga.m_strData = strData;
    riga.m_strPercentuale = strPercentuale;
    riga.m_strAttributi = strAttributi;
    riga.m_strCommento = strCommento;
    riga.m_nIndice = nIndice;
    return riga;
}

// Two folder rows in front, out of name order, and four files whose keys disagree per column.
QList<CElementoLista> Righe()
{
    // The folders must stay in front, because ordina() passes 2 as the folder count. No two files
    // share a value in any column, so each column has one right order and the descending one is
    // its exact mirror.
    return {
        Cartella(QStringLiteral("zeta")),
        Cartella(QStringLiteral("Alfa")),
        File(QStringLiteral("b.txt"), QStringLiteral("TXT File"), QStringLiteral("10"),
             QStringLiteral("01/02/2020, 09:00:00"), QStringLiteral("0%"), QStringLiteral("-a--"),
             QStringLiteral("secondo"), 0),
        File(QStringLiteral("C.dat"), QStringLiteral("DAT File"), QStringLiteral("9"),
             QStringLiteral("02/01/2020, 10:00:00"), QStringLiteral("-3%"), QStringLiteral("ra--"),
             QStringLiteral("Primo"), 1),
        File(QStringLiteral("a.gif"), QStringLiteral("Immagine GIF"), QStringLiteral("100"),
             QStringLiteral("31/12/2019, 23:59:59"), QStringLiteral("45%"), QStringLiteral("-ah-"),
             QStringLiteral("terzo"), 2),
        File(QStringLiteral("d.bin"), QStringLiteral("BIN File"), QStringLiteral("2"),
             QStringLiteral("01/02/2020, 09:00:01"), QStringLiteral("100%"), QStringLiteral("--h-"),
             QStringLiteral("quarto"), 3),
    };
}

}  // namespace

// Qt Test calls each test once per row of the _data slot with the same name, or just once where
// there is none.
class TestOrdinaRighe : public QObject {
    Q_OBJECT
private slots:
    void ordina_data();
    void ordina();
    void direzioneRiportata();
    void numeroEMomento_data();
    void numeroEMomento();
    void molteRighe();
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
    // Padding to five digits makes text order agree with number order: 9 gives n00009 and 10 gives
    // n00010, while a bare n10 would come before n9. The same check on m_nIndice can therefore
    // serve both the name and the size column.
    for (int i = 0; i < nRighe; ++i)
        aRighe << File(QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0')), {}, QString::number(i), {}, {}, {}, {},
                       i);
    // The fixed seed repeats the same shuffle on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 generatore(1);
    std::shuffle(aRighe.begin(), aRighe.end(), generatore);
    // (40000 - 1) / 2 = 19999 is both the middle position and the index of the row with the median
    // key. The swap below brings the two together and leaves the other rows shuffled.
    const qsizetype nMezzo = (nRighe - 1) / 2;
    const auto itMediana = std::find_if(aRighe.begin(), aRighe.end(),
                                        [](const CElementoLista& riga) { return riga.m_nIndice == (nRighe - 1) / 2; });
    std::iter_swap(itMediana, aRighe.begin() + nMezzo);
    for (const int nColonna : {0, 2}) {
        // A fresh copy for each column; otherwise column 2 would start from rows already in order.
        QList<CElementoLista> aOrdinate = aRighe;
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
    QList<CElementoLista> aRighe;
    QStringList aAttesi;  // the text of each row, by index
    // Enough rows for the keys to be worked out on several threads.
    for (int i = 0; i < 20000; ++i) {
        // With both lists filled, even rows take a shared text and odd rows their own; with one
        // empty, all rows use the other. The order of the tests also keeps i % size() from
        // dividing by zero, so at least one list must have texts. In an own text the number added
        // is i itself, since i stays below 20011: row 9 of the Latin set takes entry 9 % 7 = 2 and
        // becomes Émile9.
        const bool bCondiviso = aPropri.isEmpty() || (!aCondivisi.isEmpty() && i % 2 == 0);
        // A shared text is a copy of one string; a text of its own is made for its row alone.
        const QString strTesto = bCondiviso ? aCondivisi.at(i % aCondivisi.size())
                                            : aPropri.at(i % aPropri.size()) + QString::number(i % 20011);
        // Copies of a QString share one buffer, so a shared text stays on the same buffer in all
        // its rows. The constructor from pointer and length makes a new buffer at each call, so
        // even the name and type of one row are equal texts at different addresses.
        const auto campo = [&] { return bCondiviso ? strTesto : QString(strTesto.constData(), strTesto.size()); };
        aAttesi << campo();
        aRighe << File(campo(), campo(), QString::number(i), {}, {}, {}, campo(), i);
    }
    // These three columns hold the same text in a row. The list is not rebuilt between passes, so
    // each descending sort gets the ascending result as its input.
    for (const int nColonna : {0, 1, 6}) {
        for (const bool bCrescente : {true, false}) {
            COrdinaRighe::Ordina(aRighe, 0, COrdinaRighe::Chiave(nColonna, bCrescente));
            for (qsizetype i = 1; i < aRighe.size(); ++i) {
                const int nConfronto = COrdinaRighe::Confronta(aRighe.at(i - 1), aRighe.at(i), nColonna);
                QVERIFY2(bCrescente ? nConfronto <= 0 : nConfronto >= 0,
                         qPrintable(aRighe.at(i - 1).m_strNome + " / " + aRighe.at(i).m_strNome));
            }
            // Whole rows moved: each row still holds its own texts, and none was lost.
            QList<bool> aVisti(aRighe.size(), false);
            for (const CElementoLista& riga : aRighe) {
                QCOMPARE(riga.m_strNome, aAttesi.at(riga.m_nIndice));
                // The size was set from the index, so a text that moved without its row shows up
                // here.
                QCOMPARE(riga.m_strDimensione, QString::number(riga.m_nIndice));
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
    // Outside the name column the folders are expected in their input order, zeta before Alfa.
    const QStringList cartelle = {QStringLiteral("zeta"), QStringLiteral("Alfa")};
    const auto conCartelle = [&cartelle](const QStringList& aFile) { return cartelle + aFile; };
    QTest::newRow("nome: cartelle tra loro, senza maiuscole")
        << 0 << QStringList{QStringLiteral("Alfa"),  QStringLiteral("zeta"),  QStringLiteral("a.gif"),
                            QStringLiteral("b.txt"), QStringLiteral("C.dat"), QStringLiteral("d.bin")};
    QTest::newRow("tipo") << 1 << conCartelle({"d.bin", "C.dat", "a.gif", "b.txt"});
    QTest::newRow("dimensione: 9 prima di 10") << 2 << conCartelle({"d.bin", "C.dat", "b.txt", "a.gif"});
    // Dates are day first: 31/12/2019, then 02/01/2020, then 01/02/2020 twice, one second apart.
    // Compared as plain text, 01/02/2020 would wrongly lead.
    QTest::newRow("data: anno, mese, giorno, ora") << 3 << conCartelle({"a.gif", "C.dat", "b.txt", "d.bin"});
    QTest::newRow("compressione: -3% prima di 0%") << 4 << conCartelle({"C.dat", "b.txt", "a.gif", "d.bin"});
    // For this column and the next the expected entries are the field texts of the files, not
    // their names.
    QTest::newRow("attributi") << 5 << conCartelle({"--h-", "-a--", "-ah-", "ra--"});
    QTest::newRow("commento") << 6 << conCartelle({"Primo", "quarto", "secondo", "terzo"});
}

void TestOrdinaRighe::ordina()
{
    QFETCH(int, nColonna);
    QFETCH(QStringList, aAttesi);
    // Gives what aAttesi lists: the name for folders and for most columns, the field's own text
    // for columns 5 and 6.
    const auto campi = [nColonna](const QList<CElementoLista>& aRighe) {
        QStringList aCampi;
        for (const CElementoLista& riga : aRighe)
            aCampi << (riga.IsCartella() || (nColonna != 5 && nColonna != 6) ? riga.m_strNome
                                                                             : COrdinaRighe::Campo(riga, nColonna));
        return aCampi;
    };

    QList<CElementoLista> aRighe = Righe();
    COrdinaRighe::Ordina(aRighe, 2, COrdinaRighe::Chiave(nColonna, true));
    QCOMPARE(campi(aRighe), aAttesi);

    // Sorts the ascending result again, so the files start in exactly the opposite order.
    COrdinaRighe::Ordina(aRighe, 2, COrdinaRighe::Chiave(nColonna, false));
    QStringList aDiscendenti = aAttesi.mid(0, 2);
    // Only the name column sorts the folders too: Alfa, zeta becomes zeta, Alfa.
    if (nColonna == 0)
        std::reverse(aDiscendenti.begin(), aDiscendenti.end());
    QStringList aFile = aAttesi.mid(2);
    std::reverse(aFile.begin(), aFile.end());
    QCOMPARE(campi(aRighe), aDiscendenti + aFile);
}

void TestOrdinaRighe::direzioneRiportata()
{
    // NuovaChiave both reads and updates this flag, so the calls below depend on their order.
    // Column 2 is new and keeps ascending; choosing it again flips the flag to descending.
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
    // Above 2147483647, so a 32-bit result would not hold it.
    QTest::newRow("grande") << QStringLiteral("5000000000") << qint64(5000000000);
}

void TestOrdinaRighe::numeroEMomento()
{
    QFETCH(QString, strTesto);
    QFETCH(qint64, nNumero);
    QCOMPARE(COrdinaRighe::Numero(strTesto), nNumero);
    // 2 January comes before 1 February. Reading the month first, or comparing the texts, would
    // turn this round; the next check does the same for the change of year.
    QVERIFY(COrdinaRighe::Momento(QStringLiteral("02/01/2020, 10:00:00")) <
            COrdinaRighe::Momento(QStringLiteral("01/02/2020, 09:00:00")));
    QVERIFY(COrdinaRighe::Momento(QStringLiteral("31/12/2019, 23:59:59")) <
            COrdinaRighe::Momento(QStringLiteral("01/01/2020, 00:00:00")));
}

void TestOrdinaRighe::molteRighe()
{
    // Many equal keys and already sorted input: the sort ends and leaves the keys in order.
    QList<CElementoLista> aRighe;
    // Names repeat every 7 rows and sizes every 3, while the other columns hold a single value
    // throughout, empty for attributes and comment.
    for (int i = 0; i < 20000; ++i)
        aRighe << File(QStringLiteral("f%1").arg(i % 7), QStringLiteral("T"), QString::number(i % 3),
                       QStringLiteral("01/01/2020, 00:00:00"), QStringLiteral("0%"), QString(), QString(), i);
    for (int nColonna = 0; nColonna < 7; ++nColonna) {
        // Even columns sort ascending and odd ones descending, each starting from the order the
        // column before left.
        COrdinaRighe::Ordina(aRighe, 0, COrdinaRighe::Chiave(nColonna, nColonna % 2 == 0));
        for (qsizetype i = 1; i < aRighe.size(); ++i) {
            const int nConfronto = COrdinaRighe::Confronta(aRighe.at(i - 1), aRighe.at(i), nColonna);
            QVERIFY(nColonna % 2 == 0 ? nConfronto <= 0 : nConfronto >= 0);
        }
    }
    QCOMPARE(aRighe.size(), 20000);
}

// No QApplication is created, so tests added here cannot use widgets.
QTEST_APPLESS_MAIN(TestOrdinaRighe)
#include "tst_ordinarighe.moc"
