/*
 * Tests the text format of the string tables in two layers. The first is unescapeLiteral, which
 * resolves the backslash escapes of one text and tells whether all were known. The second is
 * StringTableText::parse, which splits a whole file into numbered texts and collects a message for
 * each faulty line. Good files must give the exact map and no problems, and faulty ones the exact
 * list of messages.
 */
#include "LiteralEscapes.h"
#include "StringTableText.h"

#include <QtTest>

class TestStringTableText : public QObject {
    Q_OBJECT

private slots:
    void unescape_data();
    void unescape();
    void parseKeepsTexts_data();
    void parseKeepsTexts();
    void parseReportsFaults_data();
    void parseReportsFaults();
    void repeatedNumberKeepsFirstText();
};

void TestStringTableText::unescape_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << ""
                           << "" << true;
    QTest::newRow("plain") << "Errore"
                           << "Errore" << true;
    QTest::newRow("accents untouched") << "già è"
                                       << "già è" << true;
    QTest::newRow("line break") << "a\\nb"
                                << "a\nb" << true;
    QTest::newRow("leading line break") << "\\nZip\\nZip"
                                        << "\nZip\nZip" << true;
    QTest::newRow("trailing line break") << "cartella\\n"
                                         << "cartella\n"
                                         << true;
    QTest::newRow("tab") << "\\t  x"
                         << "\t  x" << true;
    QTest::newRow("backslash") << "A:\\\\"
                               << "A:\\" << true;
    QTest::newRow("quote") << "il comando \\\"Sposta\\\"."
                           << "il comando \"Sposta\"." << true;
    // The escapes are read from left to right: the two backslashes become one, and the n after
    // them is an ordinary letter. Replacing backslash-n everywhere first would wrongly give a line
    // break.
    QTest::newRow("escaped backslash before n") << "\\\\n"
                                                << "\\n"
                                                << true;
    // Three backslashes and a quote: the first pair gives a backslash, the rest gives the quote.
    QTest::newRow("escaped backslash before quote") << "\\\\\\\""
                                                    << "\\\"" << true;
    QTest::newRow("adjacent escapes") << "\\n\\n\\t"
                                      << "\n\n\t" << true;
    QTest::newRow("trailing blanks kept") << "numero "
                                          << "numero " << true;
    // An escape that is not known stays in the text as written, backslash included, and only the
    // flag reports it.
    QTest::newRow("unknown escape kept") << "a\\rb"
                                         << "a\\rb" << false;
    // A backslash with nothing after it is invalid too, and is kept.
    QTest::newRow("lone trailing backslash") << "fine\\"
                                             << "fine\\" << false;
}

void TestStringTableText::unescape()
{
    QFETCH(QString, escaped);
    QFETCH(QString, text);
    QFETCH(bool, valid);

    // Starts as the opposite of the expected value, so the test fails if unescapeLiteral never
    // sets the flag.
    bool isValid = !valid;
    QCOMPARE(unescapeLiteral(escaped, &isValid), text);
    QCOMPARE(isValid, valid);
}

using Texts = QMap<int, QString>;

void TestStringTableText::parseKeepsTexts_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<Texts>("texts");

    QTest::newRow("empty file") << "" << Texts{};
    // Lines that are empty or start with # yield no entry and no problem.
    QTest::newRow("comments and empty lines") << "# header\n\n# note\n1\tUno\n\n" << Texts{{1, "Uno"}};
    QTest::newRow("no final line break") << "1\tUno\n2\tDue" << Texts{{1, "Uno"}, {2, "Due"}};
    QTest::newRow("empty text") << "61247\t\n61248\tInserire il Nome\n"
                                << Texts{{61247, ""}, {61248, "Inserire il Nome"}};
    QTest::newRow("trailing blanks") << "61272\tdisco numero \n" << Texts{{61272, "disco numero "}};
    QTest::newRow("only blanks") << "101\t   \n" << Texts{{101, "   "}};
    // The carriage return goes away with the line end, but the blank in front of it is text and
    // stays.
    QTest::newRow("CRLF line ends") << "1\tUno \r\n2\tDue\r\n" << Texts{{1, "Uno "}, {2, "Due"}};
    // A # marks a comment only at the start of a line, not after the tab.
    QTest::newRow("hash inside a text") << "5\t# non un commento\n" << Texts{{5, "# non un commento"}};
    QTest::newRow("escapes resolved") << "2\t\\nZip\\t\\\"x\\\"\n" << Texts{{2, "\nZip\t\"x\""}};
    // Both ends of the accepted range; the parseReportsFaults rows try -1 and 65536, one step
    // outside.
    QTest::newRow("limits") << "0\tzero\n65535\tmax\n" << Texts{{0, "zero"}, {65535, "max"}};
    // A name may follow the number after a colon. It does not show up in texts(), and the text
    // after the tab may still be empty.
    QTest::newRow("named and unnamed") << "61224:ZipIlleggibile\tImpossibile\n61225\tChiudere\n61226:A_2\t\n"
                                       << Texts{{61224, "Impossibile"}, {61225, "Chiudere"}, {61226, ""}};
    // The colon separates a name only before the tab; after it, colons are plain text.
    QTest::newRow("colon inside a text") << "7\tOra: 12:30\n" << Texts{{7, "Ora: 12:30"}};
}

void TestStringTableText::parseKeepsTexts()
{
    QFETCH(QString, content);
    // QFETCH is a macro, so the comma in QMap<int, QString> would split its argument; the alias
    // Texts avoids that.
    QFETCH(Texts, texts);

    const StringTableText table = StringTableText::parse(content);
    QVERIFY2(table.problems().isEmpty(), qPrintable(table.problems().join(u'\n')));
    QCOMPARE(table.texts(), texts);
}

void TestStringTableText::parseReportsFaults_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("duplicate number") << "# c\n1\tUno\n1\tAncora\n" << QStringList{"line 3: number 1 appears twice"};
    QTest::newRow("out of order") << "5\tCinque\n3\tTre\n" << QStringList{"line 2: number 3 is out of order"};
    QTest::newRow("no tab") << "1 Uno\n" << QStringList{"line 1: no tab between number and text"};
    QTest::newRow("not a number") << "x1\tUno\n" << QStringList{"line 1: \"x1\" is not a number from 0 to 65535"};
    QTest::newRow("negative") << "-1\tUno\n" << QStringList{"line 1: \"-1\" is not a number from 0 to 65535"};
    // The number field is not trimmed, so even one blank makes it invalid.
    QTest::newRow("blank before the tab") << " 1\tUno\n"
                                          << QStringList{"line 1: \" 1\" is not a number from 0 to 65535"};
    QTest::newRow("beyond 16 bits") << "65536\tUno\n"
                                    << QStringList{"line 1: \"65536\" is not a number from 0 to 65535"};
    QTest::newRow("unknown escape") << "1\ta\\rb\n" << QStringList{"line 1: unknown escape in the text"};
    // The first tab ends the number; a second one has to be written as an escape.
    QTest::newRow("raw tab") << "1\ta\tb\n" << QStringList{"line 1: raw tab in the text; write \\t"};
    QTest::newRow("raw quote") << "1\til \"comando\"\n"
                               << QStringList{"line 1: raw double quote in the text; write \\\""};
    // The two backslashes form a complete escape, so the quote after them stands bare. Looking
    // only at the character before the quote would miss this fault.
    QTest::newRow("quote after escaped backslash") << "1\tA:\\\\\"\n"
                                                   << QStringList{"line 1: raw double quote in the text; write \\\""};
    // Leaving the name out is allowed, but a colon with nothing after it is not.
    QTest::newRow("empty name") << "1:\tUno\n" << QStringList{"line 1: \"\" is not a name for the code"};
    QTest::newRow("name starting with a digit") << "1:2x\tUno\n"
                                                << QStringList{"line 1: \"2x\" is not a name for the code"};
    QTest::newRow("name not ASCII") << "1:Città\tUno\n" << QStringList{"line 1: \"Città\" is not a name for the code"};
    QTest::newRow("name with a blank") << "1:Due parole\tUno\n"
                                       << QStringList{"line 1: \"Due parole\" is not a name for the code"};
    // Names have to be unique across the file, even when the numbers differ.
    QTest::newRow("name given twice") << "1:Uno\tUno\n2:Uno\tDue\n" << QStringList{"line 2: name Uno appears twice"};
    QTest::newRow("several faults, each with its line")
        << "2\tDue\n2\tDue\n1\tUno\n"
        << QStringList{"line 2: number 2 appears twice", "line 3: number 1 is out of order"};
}

void TestStringTableText::parseReportsFaults()
{
    QFETCH(QString, content);
    QFETCH(QStringList, problems);

    // Compares the whole list, so an extra message for the same fault fails the test as well.
    QCOMPARE(StringTableText::parse(content).problems(), problems);
}

void TestStringTableText::repeatedNumberKeepsFirstText()
{
    const StringTableText table = StringTableText::parse(u"7\tPrimo\n7\tSecondo\n");
    // The parentheses keep the comma inside the braces from being taken as a separator of macro
    // arguments.
    QCOMPARE(table.texts(), (Texts{{7, "Primo"}}));
}

QTEST_APPLESS_MAIN(TestStringTableText)
#include "tst_StringTableText.moc"
