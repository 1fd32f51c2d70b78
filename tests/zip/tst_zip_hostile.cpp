// Hostile archives: names that escape the destination, headers that lie about sizes, counts
// and offsets, truncated files. Every one must end in a clean cause, never out of bounds.
// With KERBO_FUZZ_CORPUS set, the archives made here are also written there as fuzzing seeds.
#include "Archive.h"
#include "RawZipBuilder.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <bzlib.h>
#include <lzma.h>
#include <unistd.h>
#include <zstd.h>

using namespace ZipTestSupport;

namespace {

// Does nothing unless the variable is set, so ordinary runs write no seeds. The limit is 262144
// bytes, and a larger archive is skipped silently.
void saveSeed(const QString& name, const QByteArray& archive)
{
    const QString corpus = qEnvironmentVariable("KERBO_FUZZ_CORPUS");
    // Seeds stay small: the fuzzer mutates whole inputs, and its longest is the longest seed.
    if (!corpus.isEmpty() && archive.size() <= (256 << 10))
        writeFile(corpus + "/" + name, archive);
}

// Fills in only an honest name and content. Tests then overwrite single fields, such as a size or
// the CRC, so each archive lies in exactly the places its row names.
RawZipBuilder::Entry entry(const QByteArray& name, const QByteArray& content, bool deflate = false)
{
    RawZipBuilder::Entry e;
    e.name = name;
    e.content = content;
    e.deflate = deflate;
    return e;
}

QByteArray single(const RawZipBuilder::Entry& e)
{
    RawZipBuilder b;
    b.add(e);
    return b.build();
}

// Cause of opening, or 0 when it opens; then cause of extracting every entry, or 0.
std::pair<int, int> causes(const QString& path, qint64* delivered = nullptr)
{
    // No password is set here, so an encrypted entry ends in badPassword. That is the cause the
    // encrypted row and the truncation test count on.
    zip::Archive zip;
    try {
        zip.open(path.toStdString(), zip::OpenMode::readOnly);
    } catch (const zip::CZipException& e) {
        // A failed open reports 0 for extraction, which is why rows that expect an open cause pair
        // it with an extract cause of 0.
        return {e.cause(), 0};
    }
    // The first entry that fails sets this and ends the loop, so the result is the cause of the
    // earliest bad entry and later ones are not tried.
    int extract = 0;
    for (int i = 0; i < zip.entryCount() && extract == 0; ++i) {
        try {
            // Bytes are counted as they reach the sink, so the total includes what was handed over
            // before an exception. This lets a test limit the output of an extraction that fails.
            zip.extractToSink(i, [&](const uint8_t*, size_t n) {
                if (delivered)
                    *delivered += static_cast<qint64>(n);
            });
        } catch (const zip::CZipException& e) {
            extract = e.cause();
        }
    }
    return {0, extract};
}

QByteArray bzip2(const QByteArray& data)
{
    // One percent plus 600 bytes is the margin bzip2 documents as enough for any input. For 28000
    // bytes that makes 28880.
    QByteArray out(data.size() + data.size() / 100 + 600, '\0');
    // Goes in as the capacity of the buffer and comes back as the compressed length, which the
    // truncate below relies on.
    auto size = static_cast<unsigned>(out.size());
    BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.constData()), static_cast<unsigned>(data.size()),
                             9, 0, 0);
    out.truncate(size);
    return out;
}

QByteArray xz(const QByteArray& data)
{
    QByteArray out(static_cast<qsizetype>(lzma_stream_buffer_bound(static_cast<size_t>(data.size()))), '\0');
    // This is a write position, not a capacity: liblzma starts writing at it and advances it, so
    // it must begin at 0 and ends as the length of the stream.
    size_t size = 0;
    lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(data.constData()),
                            static_cast<size_t>(data.size()), reinterpret_cast<uint8_t*>(out.data()), &size,
                            static_cast<size_t>(out.size()));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// LZMA as a ZIP entry holds it: version, size of the properties, properties, raw stream.
QByteArray zipLzma(const QByteArray& data)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // The chain needs the LZMA_VLI_UNKNOWN terminator. The first element points at the local
    // options, which therefore have to outlive both the properties and the encode calls.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    uint32_t propertiesSize = 0;
    lzma_properties_size(&propertiesSize, filters);
    QByteArray properties(static_cast<qsizetype>(propertiesSize), '\0');
    lzma_properties_encode(filters, reinterpret_cast<uint8_t*>(properties.data()));
    QByteArray out(data.size() + 1024, '\0');
    size_t size = 0;
    lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.constData()),
                           static_cast<size_t>(data.size()), reinterpret_cast<uint8_t*>(out.data()), &size,
                           static_cast<size_t>(out.size()));
    out.truncate(static_cast<qsizetype>(size));
    // The length 4 is explicit because the literal contains a zero byte. Bytes 05 00 are the
    // little-endian size of the properties, 5 for LZMA1, and must agree with propertiesSize if the
    // filter is ever changed.
    return QByteArray("\x10\x02\x05\x00", 4) + properties + out;
}

QByteArray zstd(const QByteArray& data)
{
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(data.size()))), '\0');
    out.truncate(static_cast<qsizetype>(ZSTD_compress(out.data(), static_cast<size_t>(out.size()), data.constData(),
                                                      static_cast<size_t>(data.size()), 19)));
    return out;
}

// Takes both the plain content and the stream already compressed from it. The caller must keep the
// two and the method number consistent, since nothing here compares them.
RawZipBuilder::Entry compressed(const QByteArray& name, const QByteArray& content, uint16_t method,
                                const QByteArray& data, uint16_t flag = 0)
{
    RawZipBuilder::Entry e = entry(name, content);
    e.method = method;
    e.compressed = data;
    e.flag = flag;
    return e;
}

}  // namespace

class TestZipHostile : public QObject {
    Q_OBJECT

private slots:
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void lyingHeaders_data();
    void lyingHeaders();
    void truncatedAnywhere();
    void newMethodsDamagedAnywhere_data();
    void newMethodsDamagedAnywhere();
    void linkAtTheTargetIsReplaced();
};

void TestZipHostile::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("keepPath");
    // The list covers parent steps at the start, in the middle and at the end, both kinds of
    // slash, absolute paths, and drive letters with and without a separator.
    for (const char* name : {"../evil.txt", "a/../../evil.txt", "..\\evil.txt", "/assoluto/evil.txt", "\\evil.txt",
                             "C:\\evil.txt", "c:evil.txt", "a/.."}) {
        QTest::addRow("%s, keep path", name) << QByteArray(name) << true;
        // Dropping the directories would turn "../evil.txt" into a harmless "evil.txt", yet the
        // entry must still be refused, so each name runs in both modes.
        QTest::addRow("%s, name only", name) << QByteArray(name) << false;
    }
}

void TestZipHostile::unsafeNamesAreRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, keepPath);
    QTemporaryDir work;
    RawZipBuilder b;
    b.add(entry(name, "fuori"));
    // A sound entry follows the bad one, to show that refusing entry 0 does not stop entry 1 from
    // being extracted.
    b.add(entry("ok.txt", "dentro"));
    writeFile(work.filePath("evil.zip"), b.build());
    // The hash replaces the name because names here may contain slashes. Both rows of one name
    // build the same archive and so write the same seed.
    saveSeed("unsafe-" + QString::number(qHash(name)), b.build());
    // The destination sits three levels down so that a relative escape still lands inside the
    // temporary directory. From a/b/dest, "a/../../evil.txt" would resolve to a/b/evil.txt, where
    // the tree comparison below would find it.
    const QString dest = work.filePath("a/b/dest");
    QDir().mkpath(dest);
    zip::Archive zip;
    zip.open(work.filePath("evil.zip").toStdString(), zip::OpenMode::readOnly);
    zip::EntryInfo info;
    zip.entryInfo(0, info);
    QVERIFY(info.unsafeName);
    // The refusal is expected as a false return, not as an exception; a throw here would fail the
    // test.
    QVERIFY(!zip.extractEntry(0, dest.toStdString(), keepPath));
    QVERIFY(zip.extractEntry(1, dest.toStdString(), keepPath));
    // Comparing the whole tree, not just looking for evil.txt, also catches stray files or an
    // escape under some other name.
    QCOMPARE(treeContents(work.path()).keys(), QStringList({"a/b/dest/ok.txt", "evil.zip"}));
}

void TestZipHostile::lyingHeaders_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("openCause");
    QTest::addColumn<int>("extractCause");
    // An upper limit, not an exact count: a decoder may stop earlier, but must not hand over more
    // than this.
    QTest::addColumn<qint64>("maxDelivered");

    const QByteArray data = text(50000);
    auto e = entry("a.txt", data, true);
    // The stream really inflates to 50000 bytes. Output has to stop at the declared 1000, and the
    // entry still has to fail.
    e.uncompressedSize = 1000;
    QTest::newRow("deflated larger than declared") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(1000);
    e = entry("a.txt", data, true);
    // The opposite lie: the stream ends 10000 bytes before the declared size, and that must not
    // pass as success.
    e.uncompressedSize = 60000;
    QTest::newRow("deflated smaller than declared") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(60000);
    e = entry("a.txt", data, true);
    // The CRC is known to be wrong only once all the data has been seen, so all 50000 bytes may
    // reach the sink before the failure.
    e.crc = 0x12345678;
    QTest::newRow("wrong CRC") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(50000);
    e = entry("a.txt", data);
    // A stored entry has equal sizes by definition, so 50000 against 10 is a contradiction visible
    // in the headers and no byte may be delivered.
    e.uncompressedSize = 10;
    QTest::newRow("stored sizes differ") << single(e) << 0 << int(zip::ZipCause::badArchive) << qint64(0);
    // Four MiB of zeros shrink to very little, while the header admits to only 4096 bytes. The
    // declared size has to limit the output.
    e = entry("bomb", QByteArray(4 << 20, '\0'), true);
    e.uncompressedSize = 4096;
    QTest::newRow("bomb declares little") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(4096);
    e = entry("a.txt", data, true);
    // Kept just below 0xffffffff, which in ZIP means that the real size is in a Zip64 field, so
    // this value is read as a plain size.
    e.compressedSize = 0xfffffff0u;
    QTest::newRow("compressed size past the end") << single(e) << int(zip::ZipCause::badArchive) << 0 << qint64(0);
    e = entry("a.txt", data, true);
    e.localOffset = 0x7fffffffu;
    QTest::newRow("offset past the end") << single(e) << int(zip::ZipCause::badArchive) << 0 << qint64(0);

    RawZipBuilder two;
    two.add(entry("a.txt", data, true));
    auto overlapping = entry("b.txt", data, true);
    // Offset 0 is the local header of a.txt, so both directory records claim the same bytes.
    // Opening must refuse this before anything is extracted.
    overlapping.localOffset = 0;
    two.add(overlapping);
    QTest::newRow("entries overlap") << two.build() << int(zip::ZipCause::badArchive) << 0 << qint64(0);

    RawZipBuilder one;
    one.add(entry("a.txt", "abc"));
    // The end record claims 60000 entries where the directory holds one. The value stays under
    // 0xffff, the Zip64 marker.
    QTest::newRow("count too high") << one.build({}, uint16_t{60000}) << int(zip::ZipCause::badArchive) << 0
                                    << qint64(0);
    QTest::newRow("directory size too high")
        << one.build({}, {}, 0x7fffffffu) << int(zip::ZipCause::badArchive) << 0 << qint64(0);
    // Ten bytes cannot hold even the fixed 46-byte part of one directory record.
    QTest::newRow("directory size too low")
        << one.build({}, {}, 10u) << int(zip::ZipCause::badArchive) << 0 << qint64(0);

    e = entry("a.txt", "abc");
    e.flag = 1;
    QTest::newRow("encrypted without password") << single(e) << 0 << int(zip::ZipCause::badPassword) << qint64(0);
    e = entry("a.txt", "abc");
    // Bit 0 marks the entry as encrypted and bit 6 as strongly encrypted. The cause must be
    // unsupported rather than badPassword, since no password would help.
    e.flag = 0x41;
    QTest::newRow("strong encryption") << single(e) << 0 << int(zip::ZipCause::unsupported) << qint64(0);
    QByteArray ppmd = single(entry("a.txt", "abc"));
    ppmd[8] = 98;  // method in the local header
    // The directory record has one more two-byte version field than the local header, so the
    // method is at offset 10 instead of 8. Both copies are changed so that they agree and only the
    // method is at fault.
    ppmd[ppmd.indexOf(QByteArray("PK\x01\x02", 4)) + 10] = 98;
    QTest::newRow("unknown method") << ppmd << 0 << int(zip::ZipCause::unsupported) << qint64(0);
    QByteArray badExtra = single(entry("a.txt", "abc"));
    // The directory stays intact, so the archive opens, and the broken signature shows up only
    // when the entry is extracted.
    QTest::newRow("local header signature broken")
        << badExtra.replace(0, 4, "XXXX") << 0 << int(zip::ZipCause::badArchive) << qint64(0);
    QByteArray garbage = single(entry("a.txt", data, true));
    // The fixed header takes 30 bytes and the name 5, so offsets 40 and 41 lie past both.
    // Inverting a byte guarantees that it changes.
    garbage[40] = static_cast<char>(~garbage[40]);
    garbage[41] = static_cast<char>(~garbage[41]);
    QTest::newRow("damaged deflate data") << garbage << 0 << int(zip::ZipCause::badCrc) << qint64(50000);

    // Past the size inflated in memory, the data is streamed: the same lies end the same way.
    const QByteArray large = text(9 << 20) + randomBytes(1 << 20, 9);
    // The real content is 10 MiB, 9 of text and 1 of random bytes, so the declared size is 1 MiB
    // too small.
    e = entry("grande.bin", large, true);
    e.uncompressedSize = 9 << 20;
    QTest::newRow("streamed, larger than declared") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(9 << 20);
    e = entry("grande.bin", large, true);
    e.uncompressedSize = 11 << 20;
    QTest::newRow("streamed, smaller than declared")
        << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(11 << 20);
    e = entry("grande.bin", large, true);
    const QByteArray whole = single(e);
    // The directory's offset is roughly the length of the compressed data, so half of it ends the
    // stream midway. The shortened size still lies within the file, so the archive opens.
    e.compressedSize = static_cast<uint32_t>(whole.indexOf(QByteArray("PK\x01\x02", 4)) / 2);
    QTest::newRow("streamed, cut short") << single(e) << 0 << int(zip::ZipCause::badCrc) << qint64(10 << 20);
    QByteArray damaged = whole;
    for (qsizetype at = damaged.size() / 3; at < damaged.size() / 3 + 8; ++at)
        damaged[at] = static_cast<char>(~damaged[at]);
    QTest::newRow("streamed, damaged") << damaged << 0 << int(zip::ZipCause::badCrc) << qint64(10 << 20);
}

void TestZipHostile::lyingHeaders()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, openCause);
    QFETCH(int, extractCause);
    QFETCH(qint64, maxDelivered);
    // Row names become file names, for example "wrong CRC" gives lying-wrong-CRC. The streamed
    // rows hold 1 MiB of random data that does not compress, so they exceed the seed limit and are
    // not saved.
    saveSeed(QString("lying-%1").arg(QTest::currentDataTag()).replace(' ', '-'), archive);
    QTemporaryDir work;
    writeFile(work.filePath("x.zip"), archive);
    qint64 delivered = 0;
    const auto [opened, extracted] = causes(work.filePath("x.zip"), &delivered);
    QCOMPARE(opened, openCause);
    QCOMPARE(extracted, extractCause);
    QVERIFY(delivered <= maxDelivered);
    // Unsupported entries are also tried through extractEntry, which must return false and leave
    // no empty or partial file behind. The path checked works because the rows with this cause all
    // name their entry a.txt.
    if (opened == 0 && extracted == int(zip::ZipCause::unsupported)) {
        zip::Archive zip;
        zip.open(work.filePath("x.zip").toStdString(), zip::OpenMode::readOnly);
        QVERIFY(!zip.extractEntry(0, work.filePath("dest").toStdString(), true));
        QVERIFY(!QFileInfo::exists(work.filePath("dest/a.txt")));
    }
}

void TestZipHostile::truncatedAnywhere()
{
    QTemporaryDir work;
    const QString good = work.filePath("good.zip");
    {
        zip::Archive zip;
        zip.open(good.toStdString(), zip::OpenMode::create);
        // Applies to the first entry only, as the call without arguments below clears it before
        // the second. An archive that still opens therefore fails at entry 0 with badPassword.
        zip.setPassword("segreto");
        zip::EntryInfo header;
        header.name = "uno.txt";
        header.comment = "commento";
        zip.openNewEntry(header, 9);
        const QByteArray data = text(3000);
        zip.writeNewEntry(data.constData(), static_cast<size_t>(data.size()));
        zip.closeNewEntry();
        zip.setPassword();
        header.name = "due.bin";
        zip.openNewEntry(header, 0);
        const QByteArray bin = randomBytes(500, 1);
        zip.writeNewEntry(bin.constData(), static_cast<size_t>(bin.size()));
        zip.closeNewEntry();
        zip.setArchiveComment("fine");
        zip.close();
    }
    const QByteArray full = readFile(good);
    saveSeed("good", full);
    const QString cut = work.filePath("cut.zip");
    // Starts at 0, so the empty file is tested too, and stops one byte short of the whole archive.
    for (qsizetype len = 0; len < full.size(); ++len) {
        writeFile(cut, full.left(len));
        // The archive comment "fine" is 4 bytes long. If the file had 1000 bytes, only lengths 996
        // to 999 would keep the end record whole and be allowed to open; every shorter cut must
        // fail on opening.
        const auto [opened, extracted] = causes(cut);
        // Only cutting into the archive comment leaves the directory readable.
        if (opened == 0)
            QVERIFY2(len >= full.size() - 4 && extracted == int(zip::ZipCause::badPassword),
                     qPrintable(QString::number(len)));
        else
            QVERIFY2(opened > 0, qPrintable(QString::number(len)));
    }
}

void TestZipHostile::newMethodsDamagedAnywhere_data()
{
    QTest::addColumn<QByteArray>("archive");
    // Text, incompressible bytes and a long run make the decoders take different paths. The run is
    // left out of the deflate64 row, because it produces matches of 258 bytes, a length the two
    // formats encode differently.
    const QByteArray data = text(20000) + randomBytes(3000, 4) + QByteArray(5000, 'z');
    QTest::newRow("bzip2") << single(compressed("a.txt", data, 12, bzip2(data)));
    QTest::newRow("lzma") << single(compressed("a.txt", data, 14, zipLzma(data)));
    // The stream is the same as in the row above; only flag bit 1 differs, which for LZMA
    // announces an end marker.
    QTest::newRow("lzma with end marker") << single(compressed("a.txt", data, 14, zipLzma(data), 2));
    QTest::newRow("xz") << single(compressed("a.txt", data, 95, xz(data)));
    QTest::newRow("zstd") << single(compressed("a.txt", data, 93, zstd(data)));
    // Deflate without long matches is also Deflate64.
    QTest::newRow("deflate64") << single(compressed("a.txt", text(20000), 9, RawZipBuilder::rawDeflate(text(20000))));
    QTemporaryDir work;
    const QString aes = work.filePath("aes.zip");
    {
        zip::Archive zip;
        zip.open(aes.toStdString(), zip::OpenMode::create);
        zip.setEncryption(zip::Encryption::aes256);
        // Must be the same password that the test sets when reading, or the undamaged archive
        // would already fail.
        zip.setPassword("segreto");
        zip::EntryInfo header;
        header.name = "a.txt";
        zip.openNewEntry(header, 6);
        zip.writeNewEntry(data.constData(), static_cast<size_t>(data.size()));
        zip.closeNewEntry();
        zip.close();
    }
    QTest::newRow("aes") << readFile(aes);
}

// Every decoder ends a damaged stream with a clean cause and never delivers more than declared,
// wherever the damage lies. The sound archives are fuzzing seeds.
void TestZipHostile::newMethodsDamagedAnywhere()
{
    QFETCH(QByteArray, archive);
    saveSeed(QString("method-%1").arg(QTest::currentDataTag()).replace(' ', '-'), archive);
    QTemporaryDir work;
    const QString path = work.filePath("x.zip");
    // Writes the bytes over the same file and reads entry 0 with a fresh Archive, so no state
    // carries over from one damaged copy to the next. The count is declared outside the try block
    // to survive an exception.
    const auto readWith = [&](const QByteArray& bytes) {
        writeFile(path, bytes);
        zip::Archive zip;
        qint64 delivered = 0;
        int cause = 0;
        try {
            zip.open(path.toStdString(), zip::OpenMode::readOnly);
            zip.setPassword("segreto");
            zip.extractToSink(0, [&](const uint8_t*, size_t n) { delivered += static_cast<qint64>(n); });
        } catch (const zip::CZipException& e) {
            cause = e.cause();
        }
        return std::make_pair(cause, delivered);
    };
    // The undamaged archive has to read correctly first, otherwise the failures below would prove
    // nothing about the damage.
    QCOMPARE(readWith(archive).first, 0);
    // The content built for the rows is 20000 + 3000 + 5000 bytes. This must be changed together
    // with that sum.
    const qint64 declared = 28000;
    const qsizetype dataEnd = archive.indexOf(QByteArray("PK\x01\x02", 4));
    // Begins after the fixed part of the local header, at the name, and runs up to the directory:
    // 30, 37, 44 and so on. Testing every seventh byte keeps the number of extractions down.
    for (qsizetype at = 30; at < dataEnd; at += 7) {
        QByteArray damaged = archive;
        // XOR with a nonzero value always alters the byte, for instance 0x00 to 0xa5 and 0xff to
        // 0x5a.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xa5);
        const auto [cause, delivered] = readWith(damaged);
        QVERIFY2(delivered <= declared, qPrintable(QString::number(at)));
        // Zero is accepted because some damage may leave the entry readable. The delivered limit
        // above applies in that case as well, and any cause outside this list fails the test.
        QVERIFY2(cause == 0 || cause == int(zip::ZipCause::badCrc) || cause == int(zip::ZipCause::badArchive) ||
                     cause == int(zip::ZipCause::badPassword) || cause == int(zip::ZipCause::truncated) ||
                     cause == int(zip::ZipCause::unsupported),
                 qPrintable(QString("%1: cause %2").arg(at).arg(cause)));
    }
}

void TestZipHostile::linkAtTheTargetIsReplaced()
{
    QTemporaryDir work;
    writeFile(work.filePath("fuori.txt"), "intatto");
    QDir().mkpath(work.filePath("dest"));
    // The link sits where the entry will be extracted and points outside dest. Opening that path
    // for writing in the ordinary way would follow it and overwrite fuori.txt.
    QCOMPARE(::symlink(work.filePath("fuori.txt").toLocal8Bit().constData(),
                       work.filePath("dest/a.txt").toLocal8Bit().constData()),
             0);
    writeFile(work.filePath("x.zip"), single(entry("a.txt", "nuovo")));
    zip::Archive zip;
    zip.open(work.filePath("x.zip").toStdString(), zip::OpenMode::readOnly);
    QVERIFY(zip.extractEntry(0, work.filePath("dest").toStdString(), true));
    QCOMPARE(readFile(work.filePath("fuori.txt")), QByteArray("intatto"));
    // Reading a.txt would give "nuovo" through a surviving link too, so the test checks separately
    // that the link is gone and that the outside file kept its content.
    QVERIFY(!QFileInfo(work.filePath("dest/a.txt")).isSymLink());
    QCOMPARE(readFile(work.filePath("dest/a.txt")), QByteArray("nuovo"));
}

// Supplies a main without the GUI classes, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestZipHostile)
#include "tst_zip_hostile.moc"
