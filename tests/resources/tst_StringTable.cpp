/*
 * Checks the text tables that are looked up by number. The raw resource files are parsed with
 * StringTableText and compared with what StringTable loaded; then single entries are looked up
 * where blanks, line breaks, quotes or accents could get lost. Numbers that a table lacks, and a
 * file that does not exist, have to give empty text. The test rows name a table by a string, which
 * tableNamed turns into the table itself.
 */
#include "StringTable.h"
#include "StringTableText.h"
#include "Testi.h"

#include <QFile>
#include <QtTest>

// The tables the programs ship, read back from the library's resource as the programs read them.
class TestStringTable : public QObject {
    Q_OBJECT

private slots:
    void shippedFilesAreWellFormed_data();
    void shippedFilesAreWellFormed();
    void lookup_data();
    void lookup();
    void unknownNumbers_data();
    void unknownNumbers();
    void missingFileGivesEmptyTable();
};

namespace {

const StringTable& tableNamed(const QString& name)
{
    if (name == u"autoestro")
        return StringTable::autoestro();
    if (name == u"kerboext")
        return StringTable::kerboext();
    // Any other name ends up here, so a mistyped name in a row would silently test the kerbo
    // table.
    return StringTable::kerbo();
}

}  // namespace

void TestStringTable::shippedFilesAreWellFormed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("someNumber");

    // The name doubles as the file name under :/strings/, and the number must be one the table
    // holds, because the test starts by looking it up.
    QTest::newRow("kerbo") << "kerbo" << 61224;
    QTest::newRow("autoestro") << "autoestro" << 1;
    QTest::newRow("kerboext") << "kerboext" << 100;
}

// Sorted, each number once, every escape known: what a hand edit most easily breaks.
void TestStringTable::shippedFilesAreWellFormed()
{
    QFETCH(QString, name);
    QFETCH(int, someNumber);

    QVERIFY(tableNamed(name).contains(someNumber));  // also registers the resource
    QFile file(QStringLiteral(":/strings/%1.txt").arg(name));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString content = QString::fromUtf8(bytes);
    // fromUtf8 puts replacement characters in place of invalid bytes, so encoding the result again
    // would not give the same bytes back.
    QCOMPARE(content.toUtf8(), bytes);  // valid UTF-8

    const StringTableText text = StringTableText::parse(content);
    QVERIFY2(text.problems().isEmpty(), qPrintable(text.problems().join(u'\n')));
    // The keys of a QMap come in ascending order, so numbers() has to list every entry of the
    // file, and in that order.
    QCOMPARE(tableNamed(name).numbers(), text.texts().keys());
}

void TestStringTable::lookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("unreadable archive")
        << "kerbo" << 61224
        << "Impossibile leggere lo Zip. Nel caso fosse stato preso da Internet provare a riscaricarlo";
    QTest::newRow("retry question, typo kept")
        << "kerbo" << 61223
        << "Impossibile trovare le informazioni sullo Zip. Nel caso sia uno Zip su dischetti "
           "potresti non avere inserito l'utlimo dischetto. Vuoi riprovare ?";
    QTest::newRow("line break") << "kerbo" << 61340
                                << "Non si possono trascinare file o cartelle\nall'interno di un singolo Zip.";
    QTest::newRow("leading line break") << "kerbo" << 2
                                        << "\nZip\nZip\nFile Kerbo (*.zip)\n.zip\nArchivioKerbo\nArchivio Kerbo";
    QTest::newRow("window title") << "kerbo" << 128 << "Lumvane Kerbo v.1.03";
    QTest::newRow("quotes") << "kerbo" << 61278
                            << "Non è possibile aggiungere o rimuovere files da uno Zip\nsu più dischetti.\n"
                               "Consiglio : Fai il tuo Zip in un'altra cartella\ne poi spostalo automaticamente "
                               "sui dischetti con\nil comando \"Sposta su Floppy\".";
    QTest::newRow("accents") << "kerbo" << 61234 << "Il file esiste già. Vuoi sovrascriverlo ?";
    // The blank at the end belongs to the text; a loader that trimmed its lines would fail this
    // row and the next.
    QTest::newRow("trailing blank before the disk number")
        << "kerbo" << 61272 << "Per favore inserire il disco numero ";
    QTest::newRow("trailing blank before the folder")
        << "kerbo" << 61216
        << "Zip estratto con successo.\nI file che compongono lo Zip possono essere trovati "
           "nella Cartella : ";
    // Nothing but blanks, 26 here and 40 in the next row: the exact count has to survive.
    QTest::newRow("pane width of blanks") << "kerbo" << 61284 << QString(26, u' ');
    QTest::newRow("progress pane width") << "kerbo" << 101 << QString(40, u' ');
    QTest::newRow("deliberately empty") << "kerbo" << 61247 << "";
    QTest::newRow("tooltip with leading blank")
        << "kerbo" << 59408 << "Visualizza i file con icone piccole.\n Icone Piccole";
    QTest::newRow("sort by seventh column") << "kerbo" << 32817 << "Oridina i file per commento o per path";
    QTest::newRow("recent file 6") << "kerbo" << 57621 << "Apre questo Zip";
    QTest::newRow("application title") << "kerbo" << 57344 << "Kerbo";
    QTest::newRow("self-extractor about, tabs")
        << "autoestro" << 6
        << "\t       Kerbo Autoestro 1.0\n\nQuesto Zip è stato reso auto scompattante da"
           "\n\n\t           Lumvane Kerbo\n\n\t        ";
    QTest::newRow("self-extractor instructions")
        << "autoestro" << 7
        << "Selezionare la cartella in cui si vuole estrarre il contenuto dello Zip\ncon il tasto "
           "\"Sfoglia\" o direttamente scrivendo il percorso.\nPer completare premere il tasto \"Estrai\".";
    QTest::newRow("self-extractor caption") << "autoestro" << 3 << "Attenzione !";
    // In the kerbo table 101 is the row of 40 blanks above, so the same number may mean different
    // texts in different tables.
    QTest::newRow("extension's own 101") << "kerboext" << 101 << "Lumvane Kerbo";
}

void TestStringTable::lookup()
{
    QFETCH(QString, table);
    QFETCH(int, number);
    QFETCH(QString, text);

    // An unknown number gives empty text as well, so only this check tells the deliberately empty
    // 61247 from a missing entry.
    QVERIFY(tableNamed(table).contains(number));
    QCOMPARE(tableNamed(table).text(number), text);
}

void TestStringTable::unknownNumbers_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("number");

    QTest::newRow("never used") << "kerbo" << 99999;
    QTest::newRow("negative") << "kerbo" << -1;
    // The number just before, 61234, is in use (see the accents row of lookup), so a gap must not
    // return its neighbour's text.
    QTest::newRow("gap in a range") << "kerbo" << 61235;
    QTest::newRow("gap after the first tips") << "kerbo" << 61257;
    // This row and the next two ask one table for a number that another one holds: 61224 and 128
    // are in kerbo, 1 is in autoestro. A lookup must not fall back on another table.
    QTest::newRow("Kerbo's text in the self-extractor") << "autoestro" << 61224;
    QTest::newRow("self-extractor's text in Kerbo") << "kerbo" << 1;
    QTest::newRow("Kerbo's title in the extension") << "kerboext" << 128;
}

void TestStringTable::unknownNumbers()
{
    QFETCH(QString, table);
    QFETCH(int, number);

    QVERIFY(!tableNamed(table).contains(number));
    QVERIFY(tableNamed(table).text(number).isEmpty());
}

void TestStringTable::missingFileGivesEmptyTable()
{
    // Loading a path that does not exist still has to give a table that can be queried like the
    // others, only without entries.
    const StringTable table = StringTable::fromFile(QStringLiteral(":/strings/nessuno.txt"));
    QVERIFY(table.numbers().isEmpty());
    QVERIFY(table.text(Testo::ZipIlleggibile).isEmpty());
}

QTEST_APPLESS_MAIN(TestStringTable)
#include "tst_StringTable.moc"
