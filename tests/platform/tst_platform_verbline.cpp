/*
 * Checks the question-mark separated lines that VerbLine builds and takes apart. One data-driven
 * test reads fixed lines by field count and by index, broken lines included. A second test sends
 * paths with blanks, quotes and accents through make and back through the readers, so that writing
 * and reading are held to the same format.
 */
#include "VerbLine.h"

#include <QTest>

using platform::VerbLine;

class TestVerbLine : public QObject {
    Q_OBJECT
private slots:
    void campi_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<int>("campi");
        QTest::addColumn<QStringList>("valori");  // fields 0.. and one beyond the end

        QTest::newRow("apri chiusa") << "?Apri?C:\\a.zip?" << 2 << QStringList{"Apri", "C:\\a.zip", ""};
        // Without the closing mark the last field is still counted but reads as empty: campi is 2,
        // while field 1 gives "" instead of the path.
        QTest::newRow("apri senza chiusura") << "?Apri?C:\\a.zip" << 2 << QStringList{"Apri", "", ""};
        QTest::newRow("estrai") << "?Estrai?C:\\Out?C:\\a.zip?" << 3
                                << QStringList{"Estrai", "C:\\Out", "C:\\a.zip", ""};
        QTest::newRow("estrai corta") << "?Estrai?C:\\a.zip?" << 2 << QStringList{"Estrai", "C:\\a.zip", ""};
        QTest::newRow("un solo punto") << "?" << 0 << QStringList{"", ""};
        QTest::newRow("due punti") << "??" << 1 << QStringList{"", ""};
        QTest::newRow("campi vuoti in mezzo") << "?A??B?" << 3 << QStringList{"A", "", "B", ""};
        QTest::newRow("spazi e virgolette")
            << "?Archivia?/home/a b?\"x\".txt?" << 3 << QStringList{"Archivia", "/home/a b", "\"x\".txt", ""};
        QTest::newRow("vuota") << "" << 0 << QStringList{""};
    }
    void campi()
    {
        QFETCH(QString, riga);
        QFETCH(int, campi);
        QFETCH(QStringList, valori);
        QCOMPARE(VerbLine::fieldCount(riga), campi);
        // Runs over valori, not up to campi, so the last index asks for a field past the end,
        // which must come back empty.
        for (int i = 0; i < valori.size(); ++i)
            QCOMPARE(VerbLine::field(riga, i), valori.at(i));
    }

    // What the menu writes, the program reads back field by field, however the paths look.
    void scrittaERiletta()
    {
        const QStringList campi{"/home/a b/Vacanze al mare.zip", "", "\"x\" e 'y'.txt", "città/ü"};
        const QString riga = VerbLine::make("Estrai", campi);
        QCOMPARE(riga, QString("?Estrai?") + campi.join('?') + '?');
        // The verb plus the four fields; the empty one counts too.
        QCOMPARE(VerbLine::fieldCount(riga), 5);
        QCOMPARE(VerbLine::field(riga, 0), QString("Estrai"));
        QCOMPARE(VerbLine::fieldsFrom(riga, 1), campi);
        QVERIFY(VerbLine::isVerbLine(riga));
        QVERIFY(!VerbLine::isVerbLine("/home/a.zip"));
        // A question mark inside a path would split it into two fields, so such a path does not
        // fit.
        QVERIFY(!VerbLine::fits("/home/che?.zip"));
        QVERIFY(VerbLine::fits(campi.first()));
    }
};

QTEST_MAIN(TestVerbLine)
#include "tst_platform_verbline.moc"
