/*
 * Checks the conversion between a tree of HiveKey objects and the text of a registry export, in
 * both directions. Some tests serialise a tree and compare the text, or parse it back and compare
 * the trees; others start from text as regedit or a person would write it and look up keys and
 * values in the result. Broken text has to be refused with a message. The lookups of HiveKey
 * itself are tested too, since parsing relies on names being matched without regard to case.
 */
#include "HiveFormat.h"

#include <QStringEncoder>
#include <QTest>

using platform::HiveFormat;
using platform::HiveKey;
using platform::RegistryValue;

namespace {

// The root that HiveFormat is built for. Keys in the text must start with it, and text with a key
// of another root is refused.
const QString currentUser = QStringLiteral("HKEY_CURRENT_USER");
const QStringList kerboKey{QStringLiteral("Software"), QStringLiteral("Lumvane"), QStringLiteral("Kerbo")};

// Gives a repeatable pattern that starts 11, 48, 85, or 0b, 30, 55 in hex. As 37 is odd, any 256
// bytes in a row contain each byte value once.
QByteArray bytesOfLength(qsizetype length)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < length; ++i)
        bytes.append(static_cast<char>((i * 37 + 11) % 256));
    return bytes;
}

// Lets tests use the hive without handling an optional. After a failed parse it logs the reason
// and returns a marker key in place of the hive.
HiveKey parsed(const QByteArray& text)
{
    QString error;
    const std::optional<HiveKey> hive = HiveFormat(currentUser).parse(text, &error);
    if (!hive)
        qWarning("parse failed: %s", qPrintable(error));
    return hive.value_or(HiveKey(QStringLiteral("<parse failed>")));
}

}  // namespace

class TstHiveFormat : public QObject {
    Q_OBJECT

private slots:
    // The rows fix which form a value is written in. A string is quoted only if its bytes are
    // valid UTF-8 with one zero, at the end, and no line break; otherwise it falls back to hex(1),
    // which keeps the exact bytes. A dword needs exactly 4 bytes. The number in hex(...) is the
    // type in hexadecimal, and plain hex: means type 3.
    void valueRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expectedLine");  // how the value is written

        QTest::newRow("string") << "PathExe" << 1u << QByteArray("/usr/lib/kerbo/kerbo\0", 21)
                                << QByteArray("\"PathExe\"=\"/usr/lib/kerbo/kerbo\"");
        // Both names and strings put a backslash before each quote and backslash. The 12 data
        // bytes hold single backslashes; the doubled ones exist only in the text.
        QTest::newRow("escapes") << "Nome \"strano\" \\x" << 1u << QByteArray("C:\\Temp\\\"a\"\0", 12)
                                 << QByteArray("\"Nome \\\"strano\\\" \\\\x\"=\"C:\\\\Temp\\\\\\\"a\\\"\"");
        // The default value has an empty name and is written as @ without quotes.
        QTest::newRow("default value") << "" << 1u << QByteArray("Kerbo.Archivio.Zip\0", 19)
                                       << QByteArray("@=\"Kerbo.Archivio.Zip\"");
        // A single zero byte is an empty string and is written as "". The row with no bytes at all
        // needs hex(1): instead, or the two would read back the same.
        QTest::newRow("empty string") << "DirApri" << 1u << QByteArray("\0", 1) << QByteArray("\"DirApri\"=\"\"");
        QTest::newRow("accents") << "Città" << 1u << QByteArray("perché\0", 8) << QByteArray("\"Città\"=\"perché\"");
        QTest::newRow("string without its zero")
            << "S" << 1u << QByteArray("abc") << QByteArray("\"S\"=hex(1):61,62,63");
        QTest::newRow("string with a zero inside")
            << "S" << 1u << QByteArray("ab\0c\0", 5) << QByteArray("\"S\"=hex(1):61,62,00,63,00");
        QTest::newRow("string with a line break")
            << "S" << 1u << QByteArray("a\nb\0", 4) << QByteArray("\"S\"=hex(1):61,0a,62,00");
        QTest::newRow("string of no bytes") << "S" << 1u << QByteArray() << QByteArray("\"S\"=hex(1):");
        // The mark is ordinary data here and must survive inside the quotes, not be stripped as it
        // would be at the start of a file.
        QTest::newRow("string with a byte order mark")
            << "S" << 1u << QByteArray("\xEF\xBB\xBFx\0", 5) << QByteArray("\"S\"=\"\xEF\xBB\xBFx\"");
        QTest::newRow("string not UTF-8") << "S" << 1u << QByteArray("\xE8\0", 2) << QByteArray("\"S\"=hex(1):e8,00");
        QTest::newRow("dword all bits") << "Compressione" << 4u << QByteArray("\xFF\xFF\xFF\xFF", 4)
                                        << QByteArray("\"Compressione\"=dword:ffffffff");
        // The bytes are stored lowest first but written as one number: 02 01 00 00 becomes
        // 00000102.
        QTest::newRow("dword") << "Stile" << 4u << QByteArray("\x02\x01\0\0", 4)
                               << QByteArray("\"Stile\"=dword:00000102");
        QTest::newRow("dword of 3 bytes")
            << "D" << 4u << QByteArray("\x01\x02\x03") << QByteArray("\"D\"=hex(4):01,02,03");
        QTest::newRow("binary") << "B" << 3u << QByteArray("\x00\x7F\x80\xFF", 4)
                                << QByteArray("\"B\"=hex:00,7f,80,ff");
        QTest::newRow("empty binary") << "B" << 3u << QByteArray() << QByteArray("\"B\"=hex:");
        QTest::newRow("expandable string")
            << "E" << 2u << QByteArray("%HOME%\0", 7) << QByteArray("\"E\"=hex(2):25,48,4f,4d,45,25,00");
        QTest::newRow("multi string") << "M" << 7u << QByteArray("a\0b\0\0", 5)
                                      << QByteArray("\"M\"=hex(7):61,00,62,00,00");
        // Type 11 is b in hexadecimal.
        QTest::newRow("qword") << "Q" << 11u << QByteArray("\1\0\0\0\0\0\0\x80", 8)
                               << QByteArray("\"Q\"=hex(b):01,00,00,00,00,00,00,80");
        QTest::newRow("none") << "N" << 0u << QByteArray("\x05", 1) << QByteArray("\"N\"=hex(0):05");
        QTest::newRow("unusual type") << "U" << 0x12345u << QByteArray("\x05", 1) << QByteArray("\"U\"=hex(12345):05");
        // Only the start of the line is given, because 1000 bytes run over many continued lines.
        QTest::newRow("long binary") << "Lungo" << 3u << bytesOfLength(1000) << QByteArray("\"Lungo\"=hex:0b,30,55,");
    }

    void valueRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expectedLine);

        HiveKey hive;
        // Makes the missing parent keys on the way down.
        hive.ensureKey(kerboKey).setValue(name, RegistryValue{type, data});
        const QByteArray text = HiveFormat(currentUser).serialise(hive);

        // The leading line break ties the match to the start of a line. What follows is left open,
        // so a row may give just the beginning of a long value.
        QVERIFY2(text.contains("\n" + expectedLine), text.constData());
        for (const QByteArray& line : text.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());  // regedit's width
        // Compares the whole tree, so a type, a byte or a key that changed on the way fails the
        // row even if the text looked right.
        QCOMPARE(parsed(text), hive);
    }

    void fileLayout()
    {
        HiveKey hive;
        hive.ensureKey(kerboKey).setValue(QStringLiteral("PathExe"), RegistryValue::string(QStringLiteral("/k")));
        hive.ensureKey(kerboKey + QStringList{QStringLiteral("Impostazioni")});
        // Each key gets its own section, parents first, even those like Software that hold no
        // values. A blank line closes each section, and lines end in a bare line feed.
        QCOMPARE(HiveFormat(currentUser).serialise(hive),
                 QByteArray("Windows Registry Editor Version 5.00\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software]\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Lumvane]\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo]\n"
                            "\"PathExe\"=\"/k\"\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo\\Impostazioni]\n"
                            "\n"));
    }

    void longHexContinuesLikeRegedit()
    {
        HiveKey hive;
        hive.ensureKey({QStringLiteral("K")})
            .setValue(QStringLiteral("ShellState"), RegistryValue{3, QByteArray(36, '\0')});
        const QList<QByteArray> lines = HiveFormat(currentUser).serialise(hive).split('\n');
        // The name and hex: take 17 characters, 20 bytes take 60 and the backslash 1, which makes
        // 78. One more byte would make 81 and pass the limit of 80.
        const QByteArray first = "\"ShellState\"=hex:" + QByteArray("00,").repeated(20) + '\\';
        // The other 16 of the 36 bytes, indented by two spaces. The last has no comma, which marks
        // the end of the value.
        const QByteArray second = "  " + QByteArray("00,").repeated(15) + "00";
        QVERIFY(lines.contains(first));
        QVERIFY(lines.contains(second));
    }

    // The same key appears under three spellings and the same value under two. They must merge
    // into one key and one value: the later data wins, while the first spelling of each name
    // stays.
    void namesIgnoreCaseAndKeepTheirFirstSpelling()
    {
        const HiveKey hive = parsed("Windows Registry Editor Version 5.00\n\n"
                                    "[HKEY_CURRENT_USER\\Software\\Lumvane]\n"
                                    "\"Nome\"=\"primo\"\n"
                                    "[hkey_current_user\\SOFTWARE\\LUMVANE\\Kerbo]\n"
                                    "[HKEY_CURRENT_USER\\software\\lumvane]\n"
                                    "\"NOME\"=\"secondo\"\n");
        QCOMPARE(hive.subKeys().size(), std::size_t{1});
        const HiveKey& software = hive.subKeys().front();
        QCOMPARE(software.name(), QStringLiteral("Software"));
        const HiveKey* lumvane = hive.findKey({QStringLiteral("SOFTWARE"), QStringLiteral("lumvane")});
        QVERIFY(lumvane);
        QCOMPARE(lumvane->name(), QStringLiteral("Lumvane"));
        QCOMPARE(lumvane->values().size(), std::size_t{1});
        QCOMPARE(lumvane->values().front().name, QStringLiteral("Nome"));
        QCOMPARE(lumvane->values().front().value, RegistryValue::string(QStringLiteral("secondo")));
        // Kerbo was added under a spelling all in capitals and still belongs to the same parent.
        QCOMPARE(lumvane->subKeys().front().name(), QStringLiteral("Kerbo"));
    }

    void regeditExportParses_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Uses carriage returns, as regedit does, and a value continued over two lines. The two
        // rows hold the same text in different encodings and must give the same hive.
        const QString export_ =
            QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                           "\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo]\r\n"
                           "@=\"\"\r\n"
                           "\"PathExe\"=\"C:\\\\Programmi\\\\Kerbo\\\\Kerbo.exe\"\r\n"
                           "\r\n"
                           "[HKEY_CURRENT_USER\\Software\\Lumvane\\Kerbo\\Impostazioni]\r\n"
                           "\"Compressione\"=dword:ffffffff\r\n"
                           "\"Skin\"=dword:00000002\r\n"
                           "\"Nota\"=\"è \\\"così\\\"\"\r\n"
                           "\"Percorso\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
                           "\"Elenco\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                           "\"Dati\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n"
                           "  15,16,17,18\r\n"
                           "\r\n");
        // The encoder adds no byte order mark unless asked to.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with its byte order mark") << QByteArray(utf16(export_));
        QTest::newRow("UTF-8") << export_.toUtf8();
    }

    void regeditExportParses()
    {
        QFETCH(QByteArray, file);
        const HiveKey hive = parsed(file);
        const HiveKey* kerbo = hive.findKey(kerboKey);
        QVERIFY(kerbo);
        QCOMPARE(*kerbo->value(QString()), RegistryValue::string(QString()));
        QCOMPARE(*kerbo->value(QStringLiteral("pathexe")),
                 RegistryValue::string(QStringLiteral("C:\\Programmi\\Kerbo\\Kerbo.exe")));
        const HiveKey* settings = hive.findKey(kerboKey + QStringList{QStringLiteral("Impostazioni")});
        QVERIFY(settings);
        QCOMPARE(*settings->value(QStringLiteral("Compressione")), RegistryValue::dword(0xFFFFFFFF));
        QCOMPARE(*settings->value(QStringLiteral("Skin")), RegistryValue::dword(2));
        QCOMPARE(*settings->value(QStringLiteral("Nota")), RegistryValue::string(QStringLiteral("è \"così\"")));
        QCOMPARE(settings->value(QStringLiteral("Percorso"))->type, 2u);
        // %TEMP% and its zero are 7 characters of two bytes each. The 14 bytes are kept as they
        // stand, not converted to UTF-8.
        QCOMPARE(settings->value(QStringLiteral("Percorso"))->data.size(), qsizetype{14});
        QCOMPARE(*settings->value(QStringLiteral("Elenco")), (RegistryValue{7, QByteArray("a\0\0\0b\0\0\0\0\0", 10)}));
        QByteArray expected;
        // Bytes 00 to 18 in hex, 25 in all: 21 from the first line and 4 from the continued one,
        // joined without a gap.
        for (char i = 0; i < 0x19; ++i)
            expected.append(i);
        QCOMPARE(*settings->value(QStringLiteral("Dati")), (RegistryValue{3, expected}));
    }

    void handEditsApply()
    {
        // Covers what a person may type: a comment, spaces around the equals sign, and a dword
        // without leading zeros. A value set to - is removed, and so is a key with - before its
        // name. The text is applied from top to bottom, so a removal acts on what came before it.
        const HiveKey hive = parsed("Windows Registry Editor Version 5.00\n"
                                    "; a comment\n"
                                    "[HKEY_CURRENT_USER\\A\\B]\n"
                                    "\"x\" = dword:1\n"
                                    "\"y\"=\"1\"\n"
                                    "\"y\"=-\n"
                                    "[HKEY_CURRENT_USER\\C]\n"
                                    "[-HKEY_CURRENT_USER\\C]\n");
        QCOMPARE(*hive.findKey({QStringLiteral("A"), QStringLiteral("B")})->value(QStringLiteral("x")),
                 RegistryValue::dword(1));
        QVERIFY(!hive.findKey({QStringLiteral("A"), QStringLiteral("B")})->value(QStringLiteral("y")));
        QVERIFY(!hive.findKey({QStringLiteral("C")}));
    }

    // Removals in the middle keep every other name found, in any case, and in its place.
    void namesStayFoundAfterRemovals()
    {
        HiveKey key;
        for (const char* name : {"Alfa", "beta", "Gamma", "delta"})
            key.setValue(QString::fromLatin1(name), RegistryValue::string(QString::fromLatin1(name)));
        key.ensureKey({QStringLiteral("Uno")});
        key.ensureKey({QStringLiteral("Due")});
        key.ensureKey({QStringLiteral("Tre")});
        // Beta lies between other values, so Gamma and delta move up one place. A lookup that kept
        // old positions would now return a neighbour.
        QVERIFY(key.removeValue(QStringLiteral("BETA")));
        QVERIFY(key.removeKey({QStringLiteral("uno")}));
        // Removing a name that is already gone reports false.
        QVERIFY(!key.removeValue(QStringLiteral("beta")));
        QCOMPARE(*key.value(QStringLiteral("GAMMA")), RegistryValue::string(QStringLiteral("Gamma")));
        QCOMPARE(*key.value(QStringLiteral("Delta")), RegistryValue::string(QStringLiteral("delta")));
        // Once removed, the old spelling is forgotten. The value comes back as Beta with a
        // capital, and at the end of the list, not in its former place.
        QVERIFY(key.setValue(QStringLiteral("Beta"), RegistryValue::dword(2)));
        QStringList order;
        for (const auto& value : key.values())
            order << value.name;
        QCOMPARE(order, (QStringList{"Alfa", "Gamma", "delta", "Beta"}));
        // Tre has moved up after the removal of Uno, the first key, and must still be found in any
        // case.
        QCOMPARE(key.findKey({QStringLiteral("TRE")})->name(), QStringLiteral("Tre"));
        QVERIFY(key.findKey({QStringLiteral("due")}));
        QVERIFY(!key.findKey({QStringLiteral("Uno")}));
    }

    // A key with tens of thousands of values, as a runaway writer could leave, reads back whole.
    void manyValuesReadBack()
    {
        // Every new name has to be checked against those already read. Comparing it with each one
        // in turn would take about 1.25 billion comparisons for 50000 values, so this also guards
        // the speed of the lookup.
        QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Molti]\n";
        constexpr int count = 50000;
        for (int i = 0; i < count; ++i)
            text += "\"File" + QByteArray::number(i) + "\"=dword:" + QByteArray::number(i, 16) + "\n";
        const HiveKey hive = parsed(text);
        const HiveKey* key = hive.findKey({QStringLiteral("molti")});
        QVERIFY(key);
        QCOMPARE(key->values().size(), std::size_t{count});
        // The last value is written as c34f, without padding, and looked up in lower case.
        QCOMPARE(*key->value(QStringLiteral("file49999")), RegistryValue::dword(49999));
    }

    void emptyFileIsAnEmptyHive()
    {
        // Text that is empty or has only blank lines gives an empty hive and no error, although
        // any real content needs the header first.
        QCOMPARE(parsed(""), HiveKey());
        QCOMPARE(parsed("\n\n"), HiveKey());
    }

    // Apart from the two header rows and the last one, each text starts with a good header, so it
    // is the line after it that must cause the refusal.
    void brokenTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
        QTest::newRow("no header") << QByteArray("[HKEY_CURRENT_USER\\A]\n");
        QTest::newRow("other header") << QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n");
        QTest::newRow("value before any key") << header + "\"a\"=\"b\"\n";
        QTest::newRow("key of another root") << header + "[HKEY_LOCAL_MACHINE\\Software]\n";
        QTest::newRow("unterminated key") << header + "[HKEY_CURRENT_USER\\A\n";
        QTest::newRow("unterminated name") << header + "[HKEY_CURRENT_USER\\A]\n\"a=\"b\n";
        QTest::newRow("unterminated string") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\n";
        QTest::newRow("text after a string") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"c\n";
        QTest::newRow("missing =") << header + "[HKEY_CURRENT_USER\\A]\n\"a\" \"b\"\n";
        // Nine hex digits: the value is one more than ffffffff, the largest that 32 bits can hold.
        QTest::newRow("dword too long") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:100000000\n";
        QTest::newRow("dword not hex") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:xyz\n";
        QTest::newRow("bad hex byte") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,2g\n";
        QTest::newRow("hex byte too long") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:123\n";
        QTest::newRow("bad type") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex(z):01\n";
        // The backslash promises another line, but the text ends there.
        QTest::newRow("hex cut short") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n";
        // There is no qword: form; such a value is written as hex(b).
        QTest::newRow("unknown form") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=qword:1\n";
        QTest::newRow("stray line") << header + "[HKEY_CURRENT_USER\\A]\ngarbage\n";
        // The byte E8 followed by a quote is not valid UTF-8. Serialising the same byte gives
        // hex(1):e8,00, which can be read back.
        QTest::newRow("not UTF-8") << header + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"\xE8\"\n";
        // The length is passed because the data contains zeros, at which a plain C string would
        // end.
        QTest::newRow("binary junk") << QByteArray("\x1f\x8b\x08\x00\x00\x00", 6);
    }

    void brokenTextIsRefused()
    {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!HiveFormat(currentUser).parse(text, &error));
        // A refusal must also say why, since parsed() and other callers have only this text to
        // report.
        QVERIFY(!error.isEmpty());
    }
};

// The .moc file included below holds the generated code for the Q_OBJECT class, which is needed
// here because the class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstHiveFormat)
#include "tst_hive_format.moc"
