// Compression methods and AES: archives written by the peer tools in every method Kerbo reads,
// damaged copies of them, our own Deflate64 decoder checked against zlib, and AES archives
// written by Kerbo and read by 7zz.
#include "AesCipher.h"
#include "Archive.h"
#include "Deflate64Decoder.h"
#include "LoadedLibrary.h"
#include "RawZipBuilder.h"
#include "WorkerThreads.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <zlib.h>

using namespace ZipTestSupport;

namespace {

// Drops the keys that end in "/", the mark of a folder in these maps, so that comparisons rest on
// file names and contents alone. An empty folder that is lost or added therefore goes unnoticed by
// the tests that filter through here.
QMap<QString, QByteArray> filesOnly(const QMap<QString, QByteArray>& all)
{
    QMap<QString, QByteArray> out;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it.key().endsWith('/'))
            out.insert(it.key(), it.value());
    return out;
}

// Rewrites keys with backslashes so that they can be compared with the forward-slash keys of a
// tree on disk: "a\b.txt" becomes "a/b.txt", while "a\" is a folder and is dropped. The ending is
// tested before the replacement, so a key that already ends in "/" would be kept.
QMap<QString, QByteArray> withSlashes(const QMap<QString, QByteArray>& entries)
{
    QMap<QString, QByteArray> out;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it.key().endsWith('\\'))
            out.insert(QString(it.key()).replace('\\', '/'), it.value());
    return out;
}

// Run in the work folder, because both 'tree' and 'out.zip' are relative paths. It writes files
// and no folder entries, and relpath keeps the names free of the 'tree' prefix. A method other
// than the two in the table raises KeyError, and the non-zero exit code then fails the test row.
const char* pythonWriter = R"PY(
import os, sys, zipfile
method = {'bzip2': zipfile.ZIP_BZIP2, 'lzma': zipfile.ZIP_LZMA}[sys.argv[1]]
with zipfile.ZipFile('out.zip', 'w', method) as z:
    for root, dirs, files in os.walk('tree'):
        for f in files:
            p = os.path.join(root, f)
            z.write(p, os.path.relpath(p, 'tree'))
)PY";

// An archive of the tree whose files are compressed by a command-line tool (xz, zstd) and
// stored under the given method: no tool writes those methods into a ZIP by itself.
bool assemble(const QString& work, const QString& compressor, uint16_t method)
{
    RawZipBuilder builder;
    const auto files = filesOnly(treeContents(work + "/tree"));
    for (auto it = files.begin(); it != files.end(); ++it) {
        // in.bin and out.bin are overwritten for each file, so the packed bytes must be read back
        // before the next turn. The compressor may carry its own options, but has to work from
        // standard input to standard output.
        writeFile(work + "/in.bin", it.value());
        const ToolRun packed = shell(compressor + " < in.bin > out.bin", work);
        if (packed.exitCode != 0)
            return false;
        RawZipBuilder::Entry e;
        e.name = it.key().toUtf8();
        // The builder gets the plain content beside the packed bytes, since a ZIP header states
        // the size and CRC of the former while the archive holds the latter.
        e.content = it.value();
        e.method = method;
        e.compressed = readFile(work + "/out.bin");
        builder.add(e);
    }
    writeFile(work + "/out.zip", builder.build());
    return true;
}

// Where the data of the named entry starts in the archive's bytes (after its local header).
qsizetype dataStart(const QByteArray& archive, const QByteArray& name)
{
    // Searches for the signature of a local header. The same four bytes may turn up by chance
    // inside compressed data, so a hit counts only if the name that follows matches too; otherwise
    // the search resumes one byte further on.
    for (qsizetype at = archive.indexOf("PK\x03\x04"); at >= 0; at = archive.indexOf("PK\x03\x04", at + 1)) {
        const auto* h = reinterpret_cast<const uint8_t*>(archive.constData() + at);
        // Both lengths are little-endian 16-bit fields in the fixed 30-byte part of the header.
        // With a header at 0, the 9-byte name "testo.txt" and 11 bytes of extra field, the data
        // starts at 30 + 9 + 11 = 50. The extra length has to come from here, because the central
        // directory may hold a different one for the same entry.
        const int nameLen = h[26] | (h[27] << 8);
        const int extraLen = h[28] | (h[29] << 8);
        if (archive.mid(at + 30, nameLen) == name)
            return at + 30 + nameLen + extraLen;
    }
    return -1;
}

// Extracts one entry, throws its bytes away and turns the result into a number that a test can
// compare: 0 when it read to the end, the exception's cause when it failed, -1 when no entry has
// that name. Opening happens outside the try, so an archive that cannot even be opened raises
// through to the caller instead of giving a cause.
int causeOfExtracting(const QString& archive, const std::string& password, const QString& name)
{
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    zip.setPassword(password);
    for (int i = 0; i < zip.entryCount(); ++i) {
        if (QString::fromStdString(zip.entry(i)->name) != name)
            continue;
        try {
            zip.extractToSink(i, [](const uint8_t*, size_t) {});
            return 0;
        } catch (const zip::CZipException& e) {
            return e.cause();
        }
    }
    return -1;
}

// The cause and message a CZipException of call carries; 0 and empty when none was raised.
std::pair<int, std::string> raised(const std::function<void()>& call)
{
    // Only a CZipException is turned into a pair; any other exception goes on to the caller and
    // fails the test.
    try {
        call();
        return {0, {}};
    } catch (const zip::CZipException& e) {
        return {e.cause(), e.what()};
    }
}

// Feeds a decoder its input a few bytes at a time, so that every boundary is crossed.
class Dribble : public zip::DataSource {
public:
    Dribble(QByteArray data, qsizetype step) : m_data(std::move(data)), m_step(step) {}
    // Hands out the next m_step bytes, or what is left of them; the empty span after the last
    // piece marks the end of the input. Ten bytes with a step of 4 come as 4, 4, 2 and then 0. A
    // step of 0 would look like the end at once, so it must be positive. The spans point into
    // m_data, whose non-const data() detaches it from the caller's array: writing through a span
    // leaves the caller's bytes alone.
    std::span<uint8_t> next() override
    {
        const qsizetype n = std::min(m_step, m_data.size() - m_at);
        auto* p = reinterpret_cast<uint8_t*>(m_data.data() + m_at);
        m_at += n;
        return {p, static_cast<size_t>(n)};
    }

private:
    QByteArray m_data;
    qsizetype m_step;
    qsizetype m_at = 0;
};

// Makes a raw deflate stream in one call. The negative window size, -15, asks zlib for a 32 KiB
// window without its own header and trailer, which is the form a ZIP entry holds.
QByteArray deflateWith(const QByteArray& data, int level, int strategy)
{
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, -15, 9, strategy);
    // Z_FINISH can complete in a single call only if the output has room for the worst case, so
    // the buffer is sized by deflateBound, which needs the stream already initialised. The unused
    // tail is cut off afterwards by total_out.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size())) + 64), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Runs the decoder without an archive: the entry's name and declared size are filled in by hand
// and the input comes through a Dribble. Each chunk is copied before the next is asked for, and an
// empty one ends the loop. A decoding exception is not caught here, as deflateDecoderRefusesDamage
// waits for it.
QByteArray decodeDeflate(const QByteArray& compressed, qsizetype step, uint64_t declared)
{
    Dribble input(compressed, step);
    zip::EntryInfo info;
    info.name = "prova";
    info.uncompressedSize = declared;
    zip::Deflate64Decoder decoder(input, info, zip::Deflate64Decoder::Variant::deflate);
    QByteArray out;
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next())
        out.append(reinterpret_cast<const char*>(chunk.data()), static_cast<qsizetype>(chunk.size()));
    return out;
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and calls a test once for each row
// that its _data slot adds. The order of the definitions below plays no part.
class TestZipMethods : public QObject {
    Q_OBJECT

private slots:
    void loadedLibraryNamesWhatIsMissing();
    void peerArchive_data();
    void peerArchive();
    void deflateDecoderMatchesZlib_data();
    void deflateDecoderMatchesZlib();
    void deflateDecoderRefusesDamage_data();
    void deflateDecoderRefusesDamage();
    void aesArchiveOpensInPeers_data();
    void aesArchiveOpensInPeers();
    void aesBatchChecksEveryPasswordBeforeWriting_data();
    void aesBatchChecksEveryPasswordBeforeWriting();
    void aesBatchStopsOnCancel_data();
    void aesBatchStopsOnCancel();
};

// Each row names the tool that must be installed, the command that makes out.zip, the password,
// and the method and AES strength the entries must show. Strengths 1, 2 and 3 stand for 128, 192
// and 256 bits, 0 for no encryption. In the AES rows the method is the one beneath the encryption,
// such as 8 for deflate.
void TestZipMethods::peerArchive_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("aesStrength");

    // Running inside the tree keeps its folder name out of the entries, and writing the archive
    // one level up keeps it from being packed into itself. %1 takes the options of each row.
    const QString sevenZip = "cd tree && 7zz a -tzip -bd %1 ../out.zip . > /dev/null";
    QTest::newRow("7zz AES-256") << "7zz" << sevenZip.arg("-psegreto -mem=AES256") << "segreto" << 8 << 3;
    QTest::newRow("7zz AES-192") << "7zz" << sevenZip.arg("-psegreto -mem=AES192") << "segreto" << 8 << 2;
    QTest::newRow("7zz AES-128") << "7zz" << sevenZip.arg("-psegreto -mem=AES128") << "segreto" << 8 << 1;
    QTest::newRow("7zz AES-256 stored") << "7zz" << sevenZip.arg("-mx0 -psegreto -mem=AES256") << "segreto" << 0 << 3;
    QTest::newRow("7zz bzip2") << "7zz" << sevenZip.arg("-mm=BZip2") << "" << 12 << 0;
    QTest::newRow("7zz LZMA") << "7zz" << sevenZip.arg("-mm=LZMA") << "" << 14 << 0;
    QTest::newRow("7zz LZMA with end marker") << "7zz" << sevenZip.arg("-mm=LZMA:eos") << "" << 14 << 0;
    QTest::newRow("7zz xz") << "7zz" << sevenZip.arg("-mm=XZ") << "" << 95 << 0;
    QTest::newRow("7zz Deflate64") << "7zz" << sevenZip.arg("-mm=Deflate64") << "" << 9 << 0;
    QTest::newRow("7zz Deflate64 best") << "7zz" << sevenZip.arg("-mm=Deflate64 -mx9") << "" << 9 << 0;
    QTest::newRow("7zz Deflate64 in AES")
        << "7zz" << sevenZip.arg("-mm=Deflate64 -psegreto -mem=AES256") << "segreto" << 9 << 3;
    QTest::newRow("7zz LZMA in AES") << "7zz" << sevenZip.arg("-mm=LZMA -psegreto -mem=AES128") << "segreto" << 14 << 1;
    QTest::newRow("zip -Z bzip2") << "zip"
                                  << "cd tree && zip -q -r -Z bzip2 ../out.zip ."
                                  << "" << 12 << 0;
    QTest::newRow("python bzip2") << "python3"
                                  << "python3 writer.py bzip2"
                                  << "" << 12 << 0;
    QTest::newRow("python lzma") << "python3"
                                 << "python3 writer.py lzma"
                                 << "" << 14 << 0;
    // For xz and zstd the command column is not run: peerArchive sees the program's name and has
    // assemble build the archive with options of its own.
    QTest::newRow("xz tool") << "xz"
                             << "xz"
                             << "" << 95 << 0;
    QTest::newRow("zstd tool") << "zstd"
                               << "zstd"
                               << "" << 93 << 0;
}

// Every entry reads back byte for byte; a flipped byte in the data reads as damaged, and so
// does a flipped authentication code; a wrong password reads as a wrong password.
void TestZipMethods::peerArchive()
{
    QFETCH(QString, program);
    QFETCH(QString, command);
    QFETCH(QString, password);
    QFETCH(int, method);
    QFETCH(int, aesStrength);
    // Skips just this row, so the rows of the tools that are installed still run.
    if (tool(program).isEmpty())
        QSKIP("peer tool not installed");
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    writeFile(work.filePath("writer.py"), pythonWriter);
    if (program == "xz")
        QVERIFY(assemble(work.path(), "xz -c -6", 95));
    else if (program == "zstd")
        QVERIFY(assemble(work.path(), "zstd -q -c -19", 93));
    else
        QVERIFY2(shell(command, work.path()).exitCode == 0, qPrintable(command));
    const QString archive = work.filePath("out.zip");
    const auto expected = filesOnly(treeContents(work.filePath("tree")));

    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    zip.setPassword(password.toStdString());
    // Folders and empty files are passed over because they have no data to compress or encrypt,
    // and a writer may mark them differently from the rest.
    for (int i = 0; i < zip.entryCount(); ++i) {
        const zip::EntryInfo* info = zip.entry(i);
        if (info->isDirectory() || info->uncompressedSize == 0)
            continue;
        // Writers store what does not compress; the large text always does.
        if (info->name == "testo.txt")
            QCOMPARE(int(info->compression()), method);
        QCOMPARE(int(info->aesStrength), aesStrength);
        QCOMPARE(info->isEncrypted(), !password.isEmpty());
    }
    // The same contents are read by two routes, in memory and through files on disk, and both must
    // match the tree that the tool packed.
    QCOMPARE(withSlashes(entriesInMemory(zip)), expected);
    extractAll(zip, work.filePath("dest"));
    QCOMPARE(filesOnly(treeContents(work.filePath("dest"))), expected);
    zip.close();

    const QByteArray sound = readFile(archive);
    // A start of 0 is impossible, since a local header comes before the data, so the check below
    // catches the -1 of a name that was not found.
    const qsizetype start = dataStart(sound, "testo.txt");
    QVERIFY(start > 0);
    zip::Archive probe;
    probe.open(archive.toStdString(), zip::OpenMode::readOnly);
    qsizetype size = 0;
    for (int i = 0; i < probe.entryCount(); ++i)
        if (probe.entry(i)->name == "testo.txt")
            size = static_cast<qsizetype>(probe.entry(i)->compressedSize);
    probe.close();
    // Keeps the damaged bytes apart. With AES-256 the data opens with a 16-byte salt and a 2-byte
    // password check and closes with a 10-byte authentication code; in 101 bytes the middle,
    // offset 50, is clear of both ends, and offset 98 lies inside the code.
    QVERIFY(size > 100);

    // Starts from the sound bytes on each call, so damage does not add up from one check to the
    // next. XOR with 0x55 flips four bits, which makes the byte differ whatever it held.
    const auto damagedAt = [&](qsizetype at) {
        QByteArray copy = sound;
        copy[at] = static_cast<char>(copy[at] ^ 0x55);
        writeFile(work.filePath("guasto.zip"), copy);
        return causeOfExtracting(work.filePath("guasto.zip"), password.toStdString(), "testo.txt");
    };
    QCOMPARE(damagedAt(start + size / 2), int(zip::ZipCause::badCrc));
    if (aesStrength != 0) {
        QCOMPARE(damagedAt(start + size - 3), int(zip::ZipCause::badCrc));  // the authentication code
        // The archive itself is intact here, so the failure can come from the password alone. An
        // empty password must give the same cause as a wrong one.
        QCOMPARE(causeOfExtracting(archive, "sbagliata", "testo.txt"), int(zip::ZipCause::badPassword));
        QCOMPARE(causeOfExtracting(archive, "", "testo.txt"), int(zip::ZipCause::badPassword));
    }
}

// The level and strategy steer zlib towards a kind of block: level 0 stores, Z_FIXED rules out
// dynamic codes, Z_HUFFMAN_ONLY makes no matches and Z_RLE makes matches of distance 1 only. The
// step is the size of the input pieces; at 1, codes longer than what is left of a byte have to
// wait for a refill.
void TestZipMethods::deflateDecoderMatchesZlib_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strategy");
    QTest::addColumn<int>("step");

    // Text, noise, a long run and text again make the stream change character on the way, so the
    // decoder has to carry its window and bit position from one kind of data to another.
    const QByteArray mixed = text(200000) + randomBytes(70000, 5) + QByteArray(300000, 'a') + text(1000);
    // Even empty data gives a stream with a final block and its end code, unlike the "nothing" row
    // of the damage test, where there is no block at all.
    QTest::newRow("empty") << QByteArray() << 6 << int(Z_DEFAULT_STRATEGY) << 1;
    QTest::newRow("one byte") << QByteArray("x") << 6 << int(Z_DEFAULT_STRATEGY) << 1;
    QTest::newRow("text, dynamic codes") << text(500000) << 9 << int(Z_DEFAULT_STRATEGY) << 4096;
    QTest::newRow("text, fixed codes") << text(100000) << 6 << int(Z_FIXED) << 7;
    QTest::newRow("random, stored blocks") << randomBytes(200000, 9) << 0 << int(Z_DEFAULT_STRATEGY) << 3;
    QTest::newRow("random at level 1") << randomBytes(100000, 2) << 1 << int(Z_DEFAULT_STRATEGY) << 1;
    QTest::newRow("long runs") << QByteArray(1 << 20, '\0') << 9 << int(Z_RLE) << 1000;
    QTest::newRow("huffman only") << text(50000) << 6 << int(Z_HUFFMAN_ONLY) << 1;
    QTest::newRow("mixed, one byte at a time") << mixed << 6 << int(Z_DEFAULT_STRATEGY) << 1;
    QTest::newRow("mixed, large chunks") << mixed << 9 << int(Z_DEFAULT_STRATEGY) << 65536;
}

// Deflate64 differs from deflate in three codes only: the rest of our decoder is checked on
// deflate streams made by zlib, in every block type, fed in pieces of every size.
void TestZipMethods::deflateDecoderMatchesZlib()
{
    QFETCH(QByteArray, data);
    QFETCH(int, level);
    QFETCH(int, strategy);
    QFETCH(int, step);
    const QByteArray compressed = deflateWith(data, level, strategy);
    QCOMPARE(decodeDeflate(compressed, step, static_cast<uint64_t>(data.size())), data);
}

void TestZipMethods::deflateDecoderRefusesDamage_data()
{
    QTest::addColumn<QByteArray>("compressed");
    const QByteArray good = deflateWith(text(60000), 9, Z_DEFAULT_STRATEGY);
    QTest::newRow("cut in half") << good.left(good.size() / 2);
    QTest::newRow("cut before the end code") << good.left(good.size() - 1);
    // Deflate reads each byte from its lowest bit. 0x07 gives 1 for the last block, then 11, type
    // 3, which is reserved. Two rows down, 0x03 0x02 gives a last block of type 1, the 7-bit code
    // 0000001, which is a match of length 3, and the distance code 00000, which is distance 1,
    // while no byte has been written yet.
    QTest::newRow("reserved block type") << QByteArray("\x07\x00", 2);
    // 0x01 opens a last, stored block. Its length is 5, so the complement that follows should be
    // FA FF; here it is 00 00.
    QTest::newRow("stored length check broken") << QByteArray("\x01\x05\x00\x00\x00", 5) + "abcde";
    // A fixed-code block that starts with a match of distance 1.
    QTest::newRow("distance before the start") << QByteArray("\x03\x02\x00\x00", 4);
    QTest::newRow("nothing") << QByteArray();
}

void TestZipMethods::deflateDecoderRefusesDamage()
{
    QFETCH(QByteArray, compressed);
    // QFAIL marks the test as failed and returns; it is reached only if decoding ends normally.
    // The decoded bytes are ignored, because the exception and its cause are what is checked.
    try {
        decodeDeflate(compressed, 5, 1 << 20);
        QFAIL("damaged data decoded without complaint");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::badCrc));
    }
}

// The last two columns choose among three ways of writing: addFile for one file at a time,
// openNewEntry with writeNewEntry for streaming, or one addFiles call. They are not both true in
// any row.
void TestZipMethods::aesArchiveOpensInPeers_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<bool>("batch");
    QTest::newRow("deflated, whole files") << -1 << false << false;
    QTest::newRow("stored, whole files") << 0 << false << false;
    QTest::newRow("deflated, streamed") << 9 << true << false;
    // A batch: deflated ones get their keys on the compressor's workers, stored ones ahead.
    QTest::newRow("deflated, a batch") << -1 << false << true;
    QTest::newRow("stored, a batch") << 0 << false << true;
}

// Archives Kerbo writes with AES-256 open in 7zz with the password, and in Kerbo itself.
void TestZipMethods::aesArchiveOpensInPeers()
{
    QFETCH(int, level);
    QFETCH(bool, streamed);
    QFETCH(bool, batch);
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    const auto expected = filesOnly(treeContents(work.filePath("tree")));
    const QString archive = work.filePath("aes.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        // Encryption and password are set before the first entry, so they apply to all the files
        // added below.
        zip.setEncryption(zip::Encryption::aes256);
        zip.setPassword("segreto");
        std::vector<zip::Archive::FileToAdd> files;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            files.push_back({work.filePath("tree/" + it.key()).toStdString(), it.key().toStdString()});
        if (batch) {
            const std::vector<zip::Archive::AddOutcome> outcomes = zip.addFiles(files, level);
            QVERIFY(std::all_of(outcomes.begin(), outcomes.end(),
                                [](zip::Archive::AddOutcome o) { return o == zip::Archive::AddOutcome::added; }));
        }
        // With a batch the files are in the archive already, and the condition on batch keeps this
        // loop from adding them a second time.
        for (auto it = expected.begin(); it != expected.end() && !batch; ++it) {
            if (!streamed) {
                QVERIFY(zip.addFile(work.filePath("tree/" + it.key()).toStdString(), it.key().toStdString(), level));
                continue;
            }
            // A streamed entry is opened with its name alone: its size is not stated in advance.
            zip::EntryInfo header;
            header.name = it.key().toStdString();
            QVERIFY(zip.openNewEntry(header, level));
            // Writes pieces of 1000 bytes, so 2500 bytes go in as 1000, 1000 and 500. An empty
            // file gets no write at all, yet its entry is still opened and closed.
            for (qsizetype at = 0; at < it.value().size(); at += 1000)
                zip.writeNewEntry(it.value().constData() + at,
                                  static_cast<size_t>(std::min<qsizetype>(1000, it.value().size() - at)));
            QVERIFY(zip.closeNewEntry());
        }
        zip.close();
    }
    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    // Version 2 of the AES format leaves the CRC field at zero, since the CRC would tell something
    // about the plain content; the authentication code does the checking instead. Empty files are
    // held to this too.
    for (int i = 0; i < check.entryCount(); ++i) {
        QCOMPARE(int(check.entry(i)->aesStrength), 3);
        QCOMPARE(int(check.entry(i)->aesVersion), 2);
        QCOMPARE(check.entry(i)->crc, 0u);
    }
    check.setPassword("segreto");
    QCOMPARE(withSlashes(entriesInMemory(check)), expected);
    check.close();

    // Comes after Kerbo's own reading, so that part is tested even where 7zz is not installed.
    if (tool("7zz").isEmpty())
        QSKIP("7zz not installed");
    const ToolRun tested = run(tool("7zz"), {"t", "-psegreto", archive});
    QVERIFY2(tested.exitCode == 0, tested.output.constData());
    QVERIFY(run(tool("7zz"), {"x", "-psegreto", "-o" + work.filePath("peer"), archive}).exitCode == 0);
    QCOMPARE(filesOnly(treeContents(work.filePath("peer"))), expected);
    QVERIFY(run(tool("7zz"), {"t", "-psbagliata", archive}).exitCode != 0);
}

void TestZipMethods::aesBatchChecksEveryPasswordBeforeWriting_data()
{
    QTest::addColumn<int>("plain");            // entries without a password in front
    QTest::addColumn<QString>("oddPassword");  // of the first encrypted entry; the others have "segreto"
    QTest::addColumn<QString>("password");     // given to the extraction
    QTest::addColumn<int>("failFrom");         // the entries that fail: failFrom up to failTo
    QTest::addColumn<int>("failTo");
    QTest::addColumn<bool>("threadsRefused");
    // Every case runs twice, the second time with thread starts refused, and the same outcomes are
    // expected. The range of failing entries includes both ends: 0 to 39 is all forty, 10 to 10 is
    // just the odd one, and -1 to -1 matches no index.
    for (const bool refused : {false, true}) {
        const char* threads = refused ? ", no thread can start" : "";
        QTest::addRow("right password%s", threads) << 10 << "segreto"
                                                   << "segreto" << -1 << -1 << refused;
        QTest::addRow("wrong password: nothing written%s", threads) << 0 << "segreto"
                                                                    << "sbagliata" << 0 << 39 << refused;
        QTest::addRow("another password in the middle%s", threads) << 10 << "altra"
                                                                   << "segreto" << 10 << 10 << refused;
    }
}

// A batch derives each AES entry's key once, on the thread that writes it, and finds a wrong
// password before any byte of that entry reaches the disk: the entry fails alone and the batch
// goes on with the others.
void TestZipMethods::aesBatchChecksEveryPasswordBeforeWriting()
{
    QFETCH(int, plain);
    QFETCH(QString, oddPassword);
    QFETCH(QString, password);
    QFETCH(int, failFrom);
    QFETCH(int, failTo);
    QFETCH(bool, threadsRefused);
    constexpr int count = 40;
    const auto fails = [&](int i) { return i >= failFrom && i <= failTo; };
    QTemporaryDir work;
    const QString archive = work.filePath("aes.zip");
    QMap<QString, QByteArray> written;  // the files of the entries that open
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        zip.setEncryption(zip::Encryption::aes256);
        for (int i = 0; i < count; ++i) {
            // Spreads the entries over three folders: entry 7 becomes "cartella1/f07.txt".
            const QString name = QString("cartella%1/f%2.txt").arg(i % 3).arg(i, 2, 10, QChar('0'));
            const QByteArray content = text(100 + i * 131);
            writeFile(work.filePath("in.txt"), content);
            // The password is changed before each addFile, so a single archive holds entries under
            // different ones. The first "plain" entries get an empty password and stay unencrypted
            // although AES is set; entry number "plain" gets the odd one.
            zip.setPassword(i < plain ? "" : (i == plain ? oddPassword : QString("segreto")).toStdString());
            QVERIFY(zip.addFile(work.filePath("in.txt").toStdString(), name.toStdString(), -1));
            if (!fails(i))
                written.insert(name, content);
        }
        zip.close();
    }
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    zip.setPassword(password.toStdString());
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < count; ++i)
        targets.push_back({i, zip.entry(i)->name});
    // The counter keeps running through the whole process and already includes the keys derived
    // while writing the archive, so only the difference across the extraction counts. It should be
    // 40 - 10 = 30 in the rows with ten plain entries and 40 in the wrong-password row.
    const uint64_t derivedBefore = zip::AesCipher::derivations();
    zip::WorkerThreads::refuseStarts(threadsRefused);
    const auto outcomes = zip.extractTo(targets, work.filePath("out").toStdString());
    // Thread starts are allowed again before any check, because a failing QCOMPARE returns from
    // the function at once and would leave them refused for the tests that follow.
    zip::WorkerThreads::refuseStarts(false);
    const uint64_t derived = zip::AesCipher::derivations() - derivedBefore;

    for (int i = 0; i < count; ++i) {
        const zip::Archive::ExtractOutcome& outcome = outcomes[static_cast<size_t>(i)];
        if (fails(i)) {
            QCOMPARE(outcome.kind, zip::Archive::ExtractOutcome::failed);
            QCOMPARE(outcome.cause, int(zip::ZipCause::badPassword));
        } else {
            QCOMPARE(outcome.kind, zip::Archive::ExtractOutcome::written);
        }
    }
    // A failing entry must leave no file, not even an empty one, since any extra name would make
    // the maps differ.
    QCOMPARE(filesOnly(treeContents(work.filePath("out"))), written);
    // Once per encrypted entry, a failing one too, and none again for the writing.
    QCOMPARE(derived, uint64_t(count - plain));
}

void TestZipMethods::aesBatchStopsOnCancel_data()
{
    QTest::addColumn<bool>("threadsRefused");
    QTest::newRow("on every core") << false;
    QTest::newRow("no thread can start") << true;
}

// A cancel stops an AES batch inside a large entry, streamed block by block: that entry keeps
// the file it would have replaced, the entries done stay whole, and no other one is begun.
void TestZipMethods::aesBatchStopsOnCancel()
{
    QFETCH(bool, threadsRefused);
    QTemporaryDir work;
    const QString archive = work.filePath("aes.zip");
    const QByteArray large = text(12 << 20) + randomBytes(1 << 20, 3);
    QMap<QString, QByteArray> contents{{"grande.bin", large}};
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        zip.setEncryption(zip::Encryption::aes256);
        zip.setPassword("segreto");
        writeFile(work.filePath("in.bin"), large);
        // Added first, so the large entry is number 0 in the archive, in the targets and in the
        // outcomes checked below.
        QVERIFY(zip.addFile(work.filePath("in.bin").toStdString(), "grande.bin", -1));
        for (int i = 0; i < 30; ++i) {
            const QString name = QString("f%1.txt").arg(i, 2, 10, QChar('0'));
            contents.insert(name, text(2000 + i * 311));
            writeFile(work.filePath("in.bin"), contents.value(name));
            QVERIFY(zip.addFile(work.filePath("in.bin").toStdString(), name.toStdString(), -1));
        }
        zip.close();
    }
    const QString out = work.filePath("out");
    // An older file sits where the large entry is to go, to show that a cancelled extraction does
    // not replace it.
    writeFile(out + "/grande.bin", "vecchio");
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    zip.setPassword("segreto");
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < zip.entryCount(); ++i)
        targets.push_back({i, zip.entry(i)->name});
    // Atomic because the extraction may report progress from several threads while others ask
    // whether to stop.
    std::atomic<uint64_t> bytes{0};
    zip::OperationControl control;
    control.advanced = [&](uint64_t n) { bytes += n; };
    // Turns true at 2 MiB, 2097152 bytes, and stays so because the count only grows. The thirty
    // small files are made with sizes adding up to 60000 + 311 * 435 = 195285 bytes, far below
    // that mark, so the cancel has to fall while the large entry is in progress.
    control.cancelled = [&] { return bytes >= uint64_t{2} << 20; };
    zip::WorkerThreads::refuseStarts(threadsRefused);
    const auto outcomes = zip.extractTo(targets, out.toStdString(), {}, control);
    zip::WorkerThreads::refuseStarts(false);

    QCOMPARE(outcomes[0].kind, zip::Archive::ExtractOutcome::failed);
    QCOMPARE(outcomes[0].cause, int(zip::ZipCause::aborted));
    // Leaves room for blocks in hand when the cancel is noticed, yet stays well under the large
    // entry's 13 MiB: reading it to the end before stopping would fail here.
    QVERIFY2(bytes < uint64_t{8} << 20, qPrintable(QString::number(bytes)));
    // Built up from the outcomes: the old file stays, and each entry reported as written must be
    // there in full. How many get that far depends on the timing of the threads.
    QMap<QString, QByteArray> expected{{"grande.bin", "vecchio"}};
    int notReached = 0;
    for (size_t i = 1; i < outcomes.size(); ++i) {
        const QString name = QString::fromStdString(targets[i].relativePath);
        // Another entry in hand on another thread stops as the large one does.
        if (outcomes[i].kind == zip::Archive::ExtractOutcome::written)
            expected.insert(name, contents.value(name));
        else if (outcomes[i].kind == zip::Archive::ExtractOutcome::failed)
            QCOMPARE(outcomes[i].cause, int(zip::ZipCause::aborted));
        else
            QCOMPARE(outcomes[i].kind, zip::Archive::ExtractOutcome::notReached);
        notReached += outcomes[i].kind == zip::Archive::ExtractOutcome::notReached ? 1 : 0;
    }
    // Nothing half written is left behind, not even under a temporary name.
    QCOMPARE(treeContents(out), expected);
    // Without other threads the entries are taken in order and the large one comes first, so none
    // of the thirty after it can have been begun. With threads the number varies and is not
    // checked.
    if (threadsRefused)
        QCOMPARE(notReached, 30);
}

// Supplies a main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestZipMethods)
// A library loaded when first used gives its functions; a missing library or function is an
// unsupported method whose message names it, so the entry fails with a reason.
void TestZipMethods::loadedLibraryNamesWhatIsMissing()
{
    // The C library is already in the process, so the function found by name can be compared with
    // the one linked directly: both must return the same process id.
    const zip::LoadedLibrary libc("libc.so.6");
    QCOMPARE(libc.get<decltype(::getpid)>("getpid")(), ::getpid());
    // The signature int() does not matter, as the lookup fails before anything could be called.
    const auto [functionCause, functionMessage] = raised([&] { libc.get<int()>("kerbo_no_such_function"); });
    QCOMPARE(functionCause, int{zip::ZipCause::unsupported});
    QVERIFY(functionMessage.find("kerbo_no_such_function") != std::string::npos);
    // Constructing the object is enough to raise the error; no function has to be asked for.
    const auto [libraryCause, libraryMessage] = raised([] { zip::LoadedLibrary("libkerbo-no-such-library.so.1"); });
    QCOMPARE(libraryCause, int{zip::ZipCause::unsupported});
    QVERIFY(libraryMessage.find("libkerbo-no-such-library.so.1") != std::string::npos);
}

#include "tst_zip_methods.moc"
