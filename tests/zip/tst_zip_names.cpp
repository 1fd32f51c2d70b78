// Names from every language: archives whose names carry no UTF-8 flag, in the code page of the
// system that made them, read, extracted and written back exactly.
#include "Archive.h"
#include "NameEncoding.h"
#include "RawZipBuilder.h"
#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>
#include <optional>

using namespace ZipTestSupport;

namespace {

// In "version made by" the high byte names the host system and the low byte the format version, 20
// meaning 2.0. A plain 20 therefore has host 0, while (3 << 8) | 20 = 788 has host 3.
constexpr uint16_t madeOnDos = 20;
constexpr uint16_t madeOnNtfs = (11 << 8) | 20;
constexpr uint16_t madeOnUnix = (3 << 8) | 20;

// Converts the whole array in one iconv call. An empty result means either empty input or a failed
// conversion, and callers cannot tell the two apart.
QByteArray convert(const QByteArray& bytes, const char* from, const char* to)
{
    // iconv_open takes the target first and the source second, the reverse of this function's
    // parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four output bytes for each input byte, plus a few spare, leave room for the growth into
    // UTF-8, so one call is enough and no loop has to enlarge the buffer.
    QByteArray out(bytes.size() * 4 + 8, '\0');
    // iconv wants a pointer to non-const input although it only reads the bytes, hence the cast.
    char* in = const_cast<char*>(bytes.data());
    char* target = out.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    size_t outLeft = static_cast<size_t>(out.size());
    // iconv moves both pointers and counts both lengths down as it goes, so afterwards outLeft
    // holds the unused part of the buffer.
    const size_t done = iconv(cd, &in, &inLeft, &target, &outLeft);
    // Closed before the result is looked at, so the failure path releases the descriptor too.
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return {};
    // For the four bytes "caf\x82" read as CP437 the buffer is 4 * 4 + 8 = 24 bytes. "café" takes
    // 5 of them, outLeft is 19, and 24 - 19 = 5 bytes remain.
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// The bytes a tool of that code page stores for the name.
QByteArray encodeIn(const QString& name, const char* codePage)
{
    // If iconv rejects a character for this code page the whole name comes back empty, so the name
    // lists must fit the code pages they are paired with.
    return convert(name.toUtf8(), "UTF-8", codePage);
}

// The reverse of encodeIn. Encoding in one code page and decoding in another gives the text that a
// wrong reading of the same bytes should show.
QString decodeIn(const QByteArray& bytes, const char* codePage)
{
    return QString::fromUtf8(convert(bytes, codePage, "UTF-8"));
}

// Builds an archive in which only the name bytes and the host hint at the code page: the flag
// field is not touched here.
QByteArray archiveOf(const QStringList& names, const char* codePage, uint16_t versionMadeBy)
{
    RawZipBuilder builder;
    for (const QString& name : names) {
        RawZipBuilder::Entry e;
        e.name = encodeIn(name, codePage);
        // The content is the right name in UTF-8, so a file extracted under another entry's name
        // is noticed when its content is compared.
        e.content = name.toUtf8();
        e.versionMadeBy = versionMadeBy;
        builder.add(e);
    }
    return builder.build();
}

// The archive hands out names with backslashes between folders; they become slashes here so that
// the result compares directly with the lists below. The order is that of the entry indexes.
QStringList namesOf(const zip::Archive& archive)
{
    QStringList out;
    for (int i = 0; i < archive.entryCount(); ++i)
        out << QString::fromStdString(archive.entry(i)->name).replace('\\', '/');
    return out;
}

// The stored name bytes of every central directory record, in order.
QList<QByteArray> storedNames(const QByteArray& zipBytes)
{
    QList<QByteArray> out;
    // Reads a little-endian 16-bit number. The casts to uchar matter where char is signed: a byte
    // of 0x80 or more would otherwise be sign-extended and spoil the sum.
    const auto at16 = [&](qsizetype p) {
        return static_cast<int>(static_cast<uchar>(zipBytes[p]) | (static_cast<uchar>(zipBytes[p + 1]) << 8));
    };
    // Searches for the signature of a central directory record instead of starting from the end
    // record. This relies on names and contents that do not contain those four bytes themselves.
    for (qsizetype p = zipBytes.indexOf("PK\x01\x02"); p >= 0; p = zipBytes.indexOf("PK\x01\x02", p + 4)) {
        const int nameLen = at16(p + 28);
        out << zipBytes.mid(p + 46, nameLen);
        // A record is 46 fixed bytes, then name, extra field and comment. The 4 taken off is added
        // again by the loop's own search: with a 10-byte name and nothing else, p moves by 52 and
        // the search resumes at 56, exactly the next record.
        p += 46 + nameLen + at16(p + 30) + at16(p + 32) - 4;
    }
    return out;
}

// The capital À is what separates CP850 from CP437, which lacks it and reads its byte 0xB7 as "╖".
const QStringList italian = {"CITTÀ E PAESI.txt", "perché/così è.doc", "Università degli Studi/lezione 1.pdf",
                             "caffè.jpg", "Però.txt"};
// These umlauts and ß have the same bytes in CP437 and CP850, for example ü is 0x81 in both, so
// the names come out right whichever of the two is picked.
const QStringList german = {"Müller/Größe.txt", "Bücher.doc", "Übersicht.xls"};
const QStringList polish = {"Łódź/zdjęcia.jpg", "Zażółć gęślą jaźń.txt", "Příliš žluťoučký kůň.doc"};
const QStringList russian = {"Документы/Отчёт за 2020 год.doc", "Привет мир.txt", "Фотографии/лето на даче.jpg"};
const QStringList french = {"Ça va/résumé.doc", "città.txt", "Über uns.pdf", "Noël à Paris.jpg"};
// "表" and "ソ" have 0x5C, the backslash, as their second byte in Shift-JIS. Turning separators
// around before decoding would split these names.
const QStringList japanese = {"テスト/日本語のファイル.txt", "写真/夏休み.jpg", "表示.doc", "ソフト/説明書.txt"};
const QStringList chinese = {"中文文件夹/测试文件.txt", "照片/夏天.jpg", "文档.doc", "会议记录.txt"};
// "許" is 0xB3 0x5C in Big5, so this list carries the same backslash trap as the Japanese one.
const QStringList taiwanese = {"中文資料夾/測試檔案.txt", "照片/夏天.jpg", "文件.doc", "許可證.txt"};
const QStringList korean = {"한국어/테스트 파일.txt", "사진/여름.jpg", "문서.doc"};
const QStringList everyScript = {"città/perché.txt", "Документы.doc", "日本語.txt"};
// A single accented letter gives detection very little to go on, so the rows that use this list
// check the names but not the code page.
const QStringList mostlyAscii = {"README", "src/main.c", "doc/café.txt", "Makefile"};

}  // namespace

// Qt Test runs the private slots in declaration order, and detection() once for each row of
// detection_data(). The tests that need an archive build it in a temporary folder of their own, so
// none depends on what another left behind.
class TestZipNames : public QObject {
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void choiceReadsTheNamesAgain();
    void choiceBeforeOpening();
    void nameOutsideTheChosenCodePage();
    void unsafeNamesStayUnsafe();
    void namesKerboDidNotTouchKeepTheirBytes();
    void flaggedAndUnflaggedNamesTogether();
    void labels();
};

// Values in a row must follow the order and the types of the columns. The host is cast to int
// because QFETCH looks for exactly the declared type.
void TestZipNames::detection_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<int>("versionMadeBy");
    // Empty when several code pages read these names alike.
    QTest::addColumn<QString>("expected");

    QTest::newRow("CP850 Italian") << italian << QByteArray("CP850") << int(madeOnDos) << "CP850";
    // Here one byte above ASCII, 0xB7, has to be enough for the decision.
    QTest::newRow("CP850, one name") << QStringList{"CITTÀ.txt"} << QByteArray("CP850") << int(madeOnDos) << "CP850";
    QTest::newRow("CP437 German, alike in CP850") << german << QByteArray("CP437") << int(madeOnDos) << QString();
    QTest::newRow("CP852 Polish and Czech") << polish << QByteArray("CP852") << int(madeOnDos) << "CP852";
    QTest::newRow("CP866 Russian") << russian << QByteArray("CP866") << int(madeOnDos) << "CP866";
    // The same names as the row above in other bytes: "П" is 0x8F in CP866 and 0xCF in CP1251.
    // With a DOS host in both rows, only the bytes can tell them apart.
    QTest::newRow("CP1251 Russian, made on DOS") << russian << QByteArray("CP1251") << int(madeOnDos) << "CP1251";
    QTest::newRow("CP1251 Russian, made on Unix") << russian << QByteArray("CP1251") << int(madeOnUnix) << "CP1251";
    QTest::newRow("CP1250 Polish and Czech") << polish << QByteArray("CP1250") << int(madeOnNtfs) << "CP1250";
    QTest::newRow("CP1252 French") << french << QByteArray("CP1252") << int(madeOnUnix) << "CP1252";
    // The name given to iconv and the label the archive reports differ here: CP932 goes in and
    // "Shift-JIS" is expected.
    QTest::newRow("Shift-JIS") << japanese << QByteArray("CP932") << int(madeOnDos) << "Shift-JIS";
    QTest::newRow("GBK") << chinese << QByteArray("GBK") << int(madeOnDos) << "GBK";
    QTest::newRow("Big5") << taiwanese << QByteArray("BIG5") << int(madeOnNtfs) << "Big5";
    QTest::newRow("EUC-KR") << korean << QByteArray("EUC-KR") << int(madeOnDos) << "EUC-KR";
    QTest::newRow("UTF-8 without the flag") << everyScript << QByteArray("UTF-8") << int(madeOnUnix) << "UTF-8";
    QTest::newRow("one accented name among ASCII ones")
        << mostlyAscii << QByteArray("CP437") << int(madeOnDos) << QString();
    // Here é is 0xE9 instead of the 0x82 it has in the CP437 row, and the host is Unix instead of
    // DOS.
    QTest::newRow("one accented name, CP1252") << mostlyAscii << QByteArray("CP1252") << int(madeOnUnix) << QString();
}

// The names the archive shows and the files extraction writes are the names as they were made.
void TestZipNames::detection()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, codePage);
    QFETCH(int, versionMadeBy);
    QFETCH(QString, expected);
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    writeFile(path, archiveOf(names, codePage.constData(), static_cast<uint16_t>(versionMadeBy)));

    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(namesOf(zip), names);
    // The names were compared first, so a row without an expected label is still fully checked for
    // its text.
    if (!expected.isEmpty())
        QCOMPARE(QString::fromStdString(std::string(zip::nameEncodingLabel(zip.nameEncodingInUse()))), expected);

    extractAll(zip, work.filePath("out"));
    // Both lists are sorted because the folder listing does not follow archive order. Comparing
    // whole lists also catches a file too many.
    QStringList onDisk = treeContents(work.filePath("out")).keys();
    QStringList wanted = names;
    onDisk.sort();
    wanted.sort();
    QCOMPARE(onDisk, wanted);
    for (const QString& name : names)
        QCOMPARE(readFile(work.filePath("out/" + name)), name.toUtf8());
}

void TestZipNames::choiceReadsTheNamesAgain()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    writeFile(path, archiveOf(russian, "CP866", madeOnDos));
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readWrite);
    // Kept to show that a new choice rewrites the names inside the existing entries: the address
    // must still be the same afterwards.
    const zip::EntryInfo* first = zip.entry(0);

    zip.setNameEncoding(zip::NameEncoding::cp1251);
    QCOMPARE(zip.nameEncodingInUse(), zip::NameEncoding::cp1251);
    QVERIFY(namesOf(zip) != russian);
    QCOMPARE(zip.entry(0), first);

    zip.setNameEncoding(zip::NameEncoding::cp866);
    QCOMPARE(namesOf(zip), russian);
    zip.setNameEncoding(zip::NameEncoding::utf8);
    // "П" is stored as 0x8F, which cannot begin a UTF-8 sequence, so the UTF-8 choice fails for
    // this name and the expected text is the CP437 reading of the same bytes.
    QCOMPARE(namesOf(zip)[1], decodeIn(encodeIn(russian[1], "CP866"), "CP437"));  // no UTF-8: CP437
    // Going back to automatic must judge the stored bytes afresh, untouched by the three choices
    // made before.
    zip.setNameEncoding(zip::NameEncoding::automatic);
    QCOMPARE(zip.nameEncodingInUse(), zip::NameEncoding::cp866);
    QCOMPARE(namesOf(zip), russian);

    // Extraction follows the choice.
    zip.setNameEncoding(zip::NameEncoding::cp1251);
    // The wrongly read names are taken as the expected file names: extraction has to agree with
    // what the archive shows, even when that is not the original text.
    const QStringList wrong = namesOf(zip);
    extractAll(zip, work.filePath("out"));
    QStringList onDisk = treeContents(work.filePath("out")).keys();
    QStringList expected = wrong;
    onDisk.sort();
    expected.sort();
    QCOMPARE(onDisk, expected);
}

// A choice made before opening holds for every open that follows, and a name that is UTF-8 as it
// stands is read in the chosen code page too.
void TestZipNames::choiceBeforeOpening()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    const QByteArray utf8Looking("\xd0\xb0.txt");  // UTF-8 "а", or CP1251 "Р°"
    RawZipBuilder builder;
    RawZipBuilder::Entry e;
    e.name = utf8Looking;
    e.content = "x";
    builder.add(e);
    writeFile(path, builder.build());

    zip::Archive zip;
    // No archive is open yet, so the choice has to be kept by the object and applied when open()
    // reads the directory.
    zip.setNameEncoding(zip::NameEncoding::cp1251);
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(namesOf(zip), QStringList{"Р°.txt"});
    zip.close();
    zip.setNameEncoding(zip::NameEncoding::automatic);
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    // 0xD0 0xB0 is a valid UTF-8 pair: (0x10 << 6) | 0x30 = 0x430, the Cyrillic "а". Automatic
    // detection prefers that to the CP1251 reading.
    QCOMPARE(namesOf(zip), QStringList{"а.txt"});
    QCOMPARE(zip.nameEncodingInUse(), zip::NameEncoding::utf8);
}

// Bytes that are no text of the chosen code page are read as CP437, which keeps every byte apart:
// two names never become one.
void TestZipNames::nameOutsideTheChosenCodePage()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    RawZipBuilder builder;
    // The dot after each escape also ends it; a hex digit there would be taken into the number. In
    // double-byte code pages 0x81 can open a pair, but a dot is no valid second byte.
    for (const QByteArray& name : {QByteArray("a\x81.txt"), QByteArray("a\x8d.txt")}) {
        RawZipBuilder::Entry e;
        e.name = name;
        e.content = name;
        builder.add(e);
    }
    writeFile(path, builder.build());
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    for (const zip::NameEncoding encoding : zip::codePages()) {
        zip.setNameEncoding(encoding);
        const QStringList names = namesOf(zip);
        // Should two names fall together, the message gives the code page in which it happened.
        QVERIFY2(names[0] != names[1], zip::nameEncodingLabel(encoding).data());
    }
    zip.setNameEncoding(zip::NameEncoding::cp1252);  // 0x81 and 0x8D are undefined there
    QCOMPARE(namesOf(zip), (QStringList{"aü.txt", "aì.txt"}));
}

// Whatever the code page, a name that reads as a path out of the destination is refused; a
// double-byte character whose second byte is 0x5C ("\") is no separator.
void TestZipNames::unsafeNamesStayUnsafe()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    RawZipBuilder builder;
    // The first name begins with a plain "..\" and the second consists of the pair 0x95 0x5C and
    // an extension. Only the code page decides whether that 0x5C separates folders.
    for (const QByteArray& name : {QByteArray("..\\\x95\x5c.txt"), QByteArray("\x95\x5c.txt")}) {
        RawZipBuilder::Entry e;
        e.name = name;
        e.content = "x";
        builder.add(e);
    }
    writeFile(path, builder.build());
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    for (const zip::NameEncoding encoding : zip::codePages()) {
        zip.setNameEncoding(encoding);
        // The leading "..\" is ASCII and reads alike in the code pages tried here, so no choice
        // may clear the mark.
        QVERIFY2(zip.entry(0)->unsafeName, zip::nameEncodingLabel(encoding).data());
    }
    zip.setNameEncoding(zip::NameEncoding::shiftJis);
    QCOMPARE(namesOf(zip)[1], QString("表.txt"));
    QVERIFY(!zip.entry(1)->unsafeName);
    QVERIFY(zip.extractEntry(1, work.filePath("out").toStdString(), true));
    // One file directly in the destination shows that 0x5C did not create a folder on the way to
    // the disk.
    QCOMPARE(treeContents(work.filePath("out")).keys(), QStringList{"表.txt"});
}

// Adding a file, deleting another entry and changing comments leave the names of the other
// entries byte for byte as they were, whatever code page they were read in.
void TestZipNames::namesKerboDidNotTouchKeepTheirBytes()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    const QStringList names = {"Привет.txt", "Документы/Отчёт.doc", "удалить.txt", "Фото.jpg"};
    const QByteArray original = archiveOf(names, "CP866", madeOnDos);
    writeFile(path, original);
    writeFile(work.filePath("nuovo è.txt"), "new");
    {
        zip::Archive zip;
        zip.open(path.toStdString(), zip::OpenMode::readWrite);
        zip.setNameEncoding(zip::NameEncoding::cp1251);  // a wrong reading must not leak into the bytes
        QVERIFY(zip.addFile(work.filePath("nuovo è.txt").toStdString(), "nuovo è.txt", 6));
        zip.deleteByIndexes({2});
        // The comment makes the record of entry 0 longer, so its name has to survive a directory
        // that is really written anew.
        QVERIFY(zip.setEntryComment(0, "commento"));
        QVERIFY(zip.setArchiveComment("archivio"));
        zip.close();
    }
    const QList<QByteArray> before = storedNames(original);
    const QList<QByteArray> after = storedNames(readFile(path));
    // Entry 2 is gone, the others keep their order, and the added name comes last in UTF-8, where
    // è is 0xC3 0xA8.
    QCOMPARE(after, (QList<QByteArray>{before[0], before[1], before[3], QByteArray("nuovo \xc3\xa8.txt")}));

    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    // This is a new object with no choice set, so the CP866 names must be detected again from the
    // file, next to one flagged name.
    QCOMPARE(namesOf(zip), (QStringList{names[0], names[1], names[3], "nuovo è.txt"}));
    QVERIFY((zip.entry(3)->flag & 0x800) != 0);
    // Setting bit 11 on an untouched entry would declare its CP866 bytes to be UTF-8, so the bit
    // must stay clear there.
    QVERIFY((zip.entry(0)->flag & 0x800) == 0);
}

// Entries Kerbo added (flagged UTF-8) do not sway the reading of the others.
void TestZipNames::flaggedAndUnflaggedNamesTogether()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    RawZipBuilder builder;
    for (const QString& name : {QString("Ελληνικά.txt"), QString("日本.txt")}) {
        RawZipBuilder::Entry e;
        e.name = name.toUtf8();
        // Bit 11 declares the name to be UTF-8, which leaves nothing to detect for these two.
        e.flag = 0x800;
        e.content = "x";
        builder.add(e);
    }
    for (const QString& name : russian) {
        RawZipBuilder::Entry e;
        e.name = encodeIn(name, "CP866");
        e.content = "x";
        builder.add(e);
    }
    writeFile(path, builder.build());
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(namesOf(zip), QStringList({"Ελληνικά.txt", "日本.txt"}) + russian);
    // A chosen code page applies to unflagged names only. The Russian ones change under CP437, so
    // just the first two are compared.
    zip.setNameEncoding(zip::NameEncoding::cp437);
    QCOMPARE(namesOf(zip).mid(0, 2), QStringList({"Ελληνικά.txt", "日本.txt"}));
}

void TestZipNames::labels()
{
    // Each code page must come back from its own label, so a label that is stored or shown can be
    // turned into the same choice again.
    for (const zip::NameEncoding encoding : zip::codePages())
        QCOMPARE(zip::nameEncodingFromLabel(zip::nameEncodingLabel(encoding)), std::optional(encoding));
    QCOMPARE(zip::nameEncodingFromLabel("cp866"), std::optional(zip::NameEncoding::cp866));
    QCOMPARE(zip::nameEncodingFromLabel("SJIS"), std::optional(zip::NameEncoding::shiftJis));
    QCOMPARE(zip::nameEncodingFromLabel("Automatica"), std::optional(zip::NameEncoding::automatic));
    // An unknown or empty label gives no value instead of falling back to automatic, so the caller
    // can notice it.
    QCOMPARE(zip::nameEncodingFromLabel("KOI8-R"), std::nullopt);
    QCOMPARE(zip::nameEncodingFromLabel(""), std::nullopt);
}

QTEST_GUILESS_MAIN(TestZipNames)
#include "tst_zip_names.moc"
