// Reading: archives written by the peer tools, name decoding, odd layouts, extraction rules.
#include "Archive.h"
#include "FileStamp.h"
#include "NameCodec.h"
#include "ParallelSlices.h"
#include "RawZipBuilder.h"
#include "WorkerThreads.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

using namespace ZipTestSupport;

namespace {

// Folders have keys ending in a slash. They are dropped because writers differ in storing them:
// the Python script below, for one, writes entries for files only.
QMap<QString, QByteArray> filesOnly(const QMap<QString, QByteArray>& all)
{
    QMap<QString, QByteArray> out;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it.key().endsWith('/'))
            out.insert(it.key(), it.value());
    return out;
}

// Brings entry names into the form of the keys that treeContents gives: backslashes become
// slashes, and folder entries, which end in a backslash, are left out.
QMap<QString, QByteArray> withSlashes(const QMap<QString, QByteArray>& entries)
{
    QMap<QString, QByteArray> out;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it.key().endsWith('\\'))
            out.insert(QString(it.key()).replace('\\', '/'), it.value());
    return out;
}

// Saved as writer.py and run in the folder that holds "tree". The first argument selects the mode;
// "zip64" lowers the module's limit to 1 and forces ZIP64 fields, so small files exercise the
// large-file layout.
const char* pythonWriter = R"PY(
import os, sys, zipfile
mode = sys.argv[1]
if mode == 'zip64':
    zipfile.ZIP64_LIMIT = 1  # every size and offset goes to ZIP64 fields
with zipfile.ZipFile('out.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk('tree'):
        for f in files:
            p = os.path.join(root, f)
            with open(p, 'rb') as src, z.open(os.path.relpath(p, 'tree'), 'w', force_zip64=(mode == 'zip64')) as dst:
                dst.write(src.read())
)PY";

}  // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once for each
// row. Tests that need an outside program skip themselves when it is not installed, while those
// using RawZipBuilder make their archives byte by byte and always run.
class TestZipRead : public QObject {
    Q_OBJECT

private slots:
    void peerArchive_data();
    void peerArchive();
    void nameDecoding_data();
    void nameDecoding();
    void entryInformation();
    void dataDescriptorWithoutSignature();
    void notAZip_data();
    void notAZip();
    void passwords();
    void extractionPlacement();
    void extractSeveralAtOnce();
    void batchOutcomes_data();
    void batchOutcomes();
    void largeDirectory_data();
    void largeDirectory();
    void slicesReportTheEarliestFailure();
    void unsafeNames_data();
    void unsafeNames();
};

// "damaged" is the index of the one record to spoil, or -1 for none. Since 20000 records are made,
// 19000 lies near the end and 10 near the start.
void TestZipRead::largeDirectory_data()
{
    QTest::addColumn<int>("damaged");
    QTest::addColumn<int>("padding");  // bytes of an extra field no reader knows, in every record
    QTest::newRow("sound") << -1 << 0;
    QTest::newRow("damaged near the end") << 19000 << 0;
    QTest::newRow("damaged near the start") << 10 << 0;
    // About 20 MB of records, read a piece at a time: records lie across the pieces' borders.
    QTest::newRow("sound, larger than a read") << -1 << 1000;
    QTest::newRow("damaged in the last read") << 19000 << 1000;
}

// Large directories are decoded on several threads: the entries come out in directory order,
// and a damaged record is reported however far from the start it lies.
void TestZipRead::largeDirectory()
{
    QFETCH(int, damaged);
    QFETCH(int, padding);
    constexpr int count = 20000;
    // An extra field is a 2-byte tag, a 2-byte length and the data, numbers low byte first. For a
    // padding of 1000, which is 0x03E8, the length bytes are E8 03, followed by 1000 letters.
    const QByteArray unknownField = padding == 0 ? QByteArray()
                                                 : QByteArray::fromHex("feca") + QByteArray(1, char(padding & 0xff)) +
                                                       QByteArray(1, char(padding >> 8)) + QByteArray(padding, 'p');
    QTemporaryDir work;
    RawZipBuilder builder;
    for (int i = 0; i < count; ++i) {
        RawZipBuilder::Entry e;
        // Folder, file name and size all follow from i, so an entry that ends up in the wrong
        // place after the threads join shows up in the checks below.
        e.name = QString("d%1/f%2.txt").arg(i % 37).arg(i).toUtf8();
        e.content = QByteArray(i % 50, 'x');
        e.extra = unknownField;
        if (i == damaged) {
            // Sizes sent to a ZIP64 field that is too short to hold them.
            e.uncompressedSize = 0xffffffffu;
            // The tag is 0x0001 for ZIP64 and the length is 4, but a size moved there takes 8
            // bytes. The record as a whole keeps its proper length, so only the content of this
            // field is wrong.
            e.extra = QByteArray::fromHex("01000400") + QByteArray(4, '\0') + unknownField;
        }
        builder.add(e);
    }
    writeFile(work.filePath("big.zip"), builder.build());
    zip::Archive zip;
    try {
        zip.open(work.filePath("big.zip").toStdString(), zip::OpenMode::readOnly);
        // Reached only when open() did not throw, which is right only for the rows without damage.
        QVERIFY2(damaged < 0, "a damaged directory was accepted");
    } catch (const zip::CZipException& e) {
        QVERIFY2(damaged >= 0, e.what());
        QCOMPARE(e.cause(), int(zip::ZipCause::badArchive));
        // The cause alone would also fit other kinds of damage; the word in the message shows that
        // the spoiled field was the one found.
        QVERIFY2(std::string(e.what()).find("ZIP64") != std::string::npos, e.what());
        // The directory was refused, so there are no entries left to compare.
        return;
    }
    QCOMPARE(zip.entryCount(), count);
    for (int i = 0; i < count; ++i) {
        const zip::EntryInfo* info = zip.entry(i);
        QVERIFY(info);
        // Entry i must be record i of the directory, with the stored slash turned into a
        // backslash.
        QCOMPARE(QString::fromStdString(info->name), QString("d%1\\f%2.txt").arg(i % 37).arg(i));
        QCOMPARE(info->uncompressedSize, uint64_t(i % 50));
    }
    if (padding > 0) {
        const auto data = entriesInMemory(zip);
        // Entry 19987 lies in folder 19987 % 37 = 7 and holds 19987 % 50 = 37 letters. Reading it
        // shows that the data is still found when each record carries a large extra field.
        QCOMPARE(data.value("d7\\f19987.txt"), QByteArray(19987 % 50, 'x'));
    }
}

// Checks that splitting work over threads keeps two promises of a plain loop: each item is done
// once, and the failure reported is the first in item order, not the first in time.
void TestZipRead::slicesReportTheEarliestFailure()
{
    constexpr size_t count = 100000;
    std::vector<int> seen(count, 0);
    try {
        // 100000 items in slices of 1000 make 100 slices. The callback receives the slice number
        // and a half-open range, so "end" itself belongs to the next slice.
        zip::forEachSlice(count, 1000, [&](size_t, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                // Items 40000 and 40001 lie in slice 40 and item 90000 in slice 90. The throw at
                // 40000 ends its slice before 40001, and slice 90 may fail earlier in time, yet
                // 40000 must come out.
                if (i == 90000 || i == 40000 || i == 40001)
                    throw std::runtime_error(std::to_string(i));
                // Threads write to the same vector without a lock. That works because the slices
                // do not overlap, so no two of them touch the same element.
                ++seen[i];
            }
        });
        QFAIL("no failure came out");
    } catch (const std::runtime_error& e) {
        QCOMPARE(std::string(e.what()), std::string("40000"));
    }
    // Every item before the first failure was done exactly once.
    QVERIFY(std::all_of(seen.begin(), seen.begin() + 40000, [](int n) { return n == 1; }));
    // Without failures every item is done exactly once.
    std::fill(seen.begin(), seen.end(), 0);
    // One element for each slice, written only by that slice. It starts at count, a value no slice
    // can begin at.
    std::vector<size_t> firstOfSlice(zip::sliceCount(count, 1000), count);
    zip::forEachSlice(count, 1000, [&](size_t slice, size_t begin, size_t end) {
        firstOfSlice[slice] = begin;
        for (size_t i = begin; i < end; ++i)
            ++seen[i];
    });
    QCOMPARE(firstOfSlice.front(), size_t{0});
    // Rising starts show that slice numbers follow the position of the items, so results stored by
    // slice number can be joined in order.
    QVERIFY(std::is_sorted(firstOfSlice.begin(), firstOfSlice.end()));
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    // With no thread to be had the caller does every slice.
    std::fill(seen.begin(), seen.end(), 0);
    zip::WorkerThreads::refuseStarts(true);
    zip::forEachSlice(count, 1000, [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            ++seen[i];
    });
    // The switch is static and outlives this test, so it is set back before the check, which
    // returns from the function if it fails.
    zip::WorkerThreads::refuseStarts(false);
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

// "unsafe" marks names that must not be extracted as they stand; "folderItself" marks names made
// of nothing but single dots and separators, which mean the destination folder. No row has both.
void TestZipRead::unsafeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("unsafe");
    QTest::addColumn<bool>("folderItself");
    QTest::newRow("parent") << QByteArray("..") << true << false;
    QTest::newRow("parent first") << QByteArray("../a") << true << false;
    // Backslash counts as a separator as much as the slash does, wherever the ".." stands.
    QTest::newRow("parent inside") << QByteArray("a\\..\\b") << true << false;
    QTest::newRow("parent last") << QByteArray("a/..") << true << false;
    QTest::newRow("absolute") << QByteArray("/a") << true << false;
    // A drive letter without a separator still points away from the destination on Windows.
    QTest::newRow("drive") << QByteArray("c:a") << true << false;
    // The length is given because the constructor would otherwise stop at the NUL and leave a
    // harmless "a".
    QTest::newRow("nul") << QByteArray("a\0b", 3) << true << false;
    QTest::newRow("empty") << QByteArray() << true << false;
    // Only a component of exactly two dots means the parent. Three dots, or dots joined to other
    // characters, are ordinary names.
    QTest::newRow("three dots") << QByteArray("...") << false << false;
    QTest::newRow("dots in a name") << QByteArray("a..b/c..") << false << false;
    QTest::newRow("dots before a name") << QByteArray("..a/b") << false << false;
    QTest::newRow("current folder") << QByteArray("./a") << false << false;
    QTest::newRow("plain") << QByteArray("docs\\a.txt") << false << false;
    QTest::newRow("dot") << QByteArray(".") << false << true;
    QTest::newRow("dot slash dot") << QByteArray("./.") << false << true;
    QTest::newRow("dots and separators") << QByteArray(".\\./") << false << true;
    // This names the folder "a" inside the destination, not the destination, so neither mark
    // applies.
    QTest::newRow("dot in a folder") << QByteArray("a/.") << false << false;
}

void TestZipRead::unsafeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, unsafe);
    QFETCH(bool, folderItself);
    // The view is built with an explicit size so that the NUL in the middle reaches the check.
    const std::string_view view(name.constData(), static_cast<size_t>(name.size()));
    QCOMPARE(zip::NameCodec::isUnsafe(view), unsafe);
    QCOMPARE(zip::NameCodec::namesFolderItself(view), folderItself);
}

void TestZipRead::extractSeveralAtOnce()
{
    QTemporaryDir work;
    RawZipBuilder builder;
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 60; ++i) {
        const QByteArray name = QString("d%1/f%2.txt").arg(i % 7).arg(i).toUtf8();
        RawZipBuilder::Entry e;
        // Entry 13 would land beside the destination instead of in it. It has to be refused
        // without stopping the others.
        e.name = i == 13 ? QByteArray("../fuori.txt") : name;
        // Sizes grow with i and the content differs between entries, so jobs finish at different
        // times and a mix-up shows in the bytes.
        e.content = text(i * 1500) + randomBytes(i, quint32(i));
        e.deflate = i % 2 == 0;
        // Entry 41 gets a checksum that does not match its data, so the fault appears only when
        // the content has been read.
        e.crc = i == 41 ? std::optional<uint32_t>(0xdeadbeef) : std::nullopt;
        // "expected" holds what must exist in both runs: entries 0 to 40 without 13, which makes
        // 40 files.
        if (i != 13 && i < 41)
            expected.insert(QString::fromUtf8(name), e.content);
        builder.add(e);
    }
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    // Indexes 0 to 40 stop just short of the damaged entry, so this first run must finish without
    // an exception.
    std::vector<int> first(41);
    std::iota(first.begin(), first.end(), 0);
    const std::vector<bool> done = extractEntries(zip, first, work.filePath("out"));
    // The refused entry is reported as false in its own place and does not shift the results of
    // those after it.
    for (size_t i = 0; i < done.size(); ++i)
        QCOMPARE(bool(done[i]), i != 13);
    QCOMPARE(treeContents(work.filePath("out")), expected);
    // From "out" the path "../fuori.txt" leads to the work folder, so that is where an escaped
    // file would appear.
    QVERIFY(!QFileInfo::exists(work.filePath("fuori.txt")));

    std::vector<int> all(60);
    std::iota(all.begin(), all.end(), 0);
    try {
        // Now entry 41 is included. In contrast to the refused name, its bad checksum ends the
        // call with an exception.
        extractEntries(zip, all, work.filePath("tutto"));
        QFAIL("a damaged entry went unnoticed");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::badCrc));
    }
    // Everything before the damaged entry is there, whatever ran after it.
    const auto written = treeContents(work.filePath("tutto"));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(written.value(it.key()), it.value());
}

void TestZipRead::batchOutcomes_data()
{
    QTest::addColumn<bool>("threadsRefused");
    QTest::newRow("worker threads") << false;
    QTest::newRow("no thread can start") << true;
}

// Each entry of a batch says what became of it; a failed entry costs only itself; targets are
// the caller's paths, and two entries with one target keep their order. Without worker threads
// the calling thread does it all, with the same result.
void TestZipRead::batchOutcomes()
{
    QFETCH(bool, threadsRefused);
    QTemporaryDir work;
    RawZipBuilder builder;
    // Three entries are special, each in its own way: 5 has a name that leaves the destination, 9
    // a form of encryption that is not read, and 30 a wrong checksum.
    for (int i = 0; i < 40; ++i) {
        RawZipBuilder::Entry e;
        e.name = QString("f%1.txt").arg(i).toUtf8();
        e.content = text(i * 700) + randomBytes(i * 3, quint32(i));
        e.deflate = i % 2 == 0;
        if (i == 5)
            e.name = "../fuori.txt";
        if (i == 9)
            e.flag = 0x41;  // strong encryption: not read by this layer
        if (i == 30)
            e.crc = 0xdeadbeef;
        builder.add(e);
    }
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    // Each target pairs an entry index with a path chosen here and unrelated to the entry's name.
    // Entry 5 gets a harmless path as well, yet must still be refused because of its stored name.
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < 40; ++i)
        targets.push_back({i, QString("sotto\\n%1.bin").arg(i).toStdString()});
    targets[12].relativePath = targets[11].relativePath;  // the later one must win
    // Atomic because the callback may run on several worker threads at once.
    std::atomic<int> reported{0};
    zip::WorkerThreads::refuseStarts(threadsRefused);
    const auto outcomes = zip.extractTo(targets, work.filePath("out").toStdString(), [&](size_t) { ++reported; });
    // Set back at once, before any check can leave the function, so the refusal does not carry
    // over into later tests.
    zip::WorkerThreads::refuseStarts(false);

    using Outcome = zip::Archive::ExtractOutcome;
    QCOMPARE(outcomes[5].kind, Outcome::refused);
    QCOMPARE(outcomes[9].kind, Outcome::unreadable);
    // In a batch a bad checksum is an outcome of its entry and not an exception of the call. Cause
    // and error are kept with it for the caller.
    QCOMPARE(outcomes[30].kind, Outcome::failed);
    QCOMPARE(outcomes[30].cause, int(zip::ZipCause::badCrc));
    QVERIFY(outcomes[30].error);
    for (size_t i = 0; i < 40; ++i)
        if (i != 5 && i != 9 && i != 30)
            QCOMPARE(outcomes[i].kind, Outcome::written);
    const QDir out(work.filePath("out/sotto"));
    // The data of entry 30 was read before the checksum could be judged, so this shows that the
    // output of a failed entry is not left behind.
    QVERIFY(!out.exists("n30.bin"));
    QVERIFY(!QFileInfo::exists(work.filePath("fuori.txt")) && !out.exists("n5.bin") && !out.exists("n9.bin"));
    // Entries 11 and 12 share the target n11.bin, and the content must be that of 12. With three
    // entries not written and one target used twice, 40 - 3 - 1 = 36 files remain.
    QCOMPARE(readFile(out.filePath("n11.bin")), text(12 * 700) + randomBytes(12 * 3, 12u));
    // The last entry comes after the refused, unreadable and failed ones and must still be
    // complete.
    QCOMPARE(readFile(out.filePath("n39.bin")), text(39 * 700) + randomBytes(39 * 3, 39u));
    // Nothing half-written is left under any name.
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden).size(), 36);
    // The callback runs once for each target whatever its outcome, so a progress count reaches the
    // total.
    QCOMPARE(reported.load(), 40);
}

// Each row names the program to look for, the shell command run in the work folder, the archive to
// open, its password and the expected disk mode. The commands find the sample files in "tree".
void TestZipRead::peerArchive_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("password");
    QTest::addColumn<zip::MultiDisk>("multiDisk");

    QTest::newRow("zip") << "zip"
                         << "cd tree && zip -q -r ../out.zip ."
                         << "out.zip"
                         << "" << zip::MultiDisk::none;
    // With -0 the entries are stored without compression, so reading takes the path that does not
    // inflate.
    QTest::newRow("zip stored") << "zip"
                                << "cd tree && zip -q -0 -r ../out.zip ."
                                << "out.zip"
                                << "" << zip::MultiDisk::none;
    QTest::newRow("zip -e") << "zip"
                            << "cd tree && zip -q -r -P segreto ../out.zip ."
                            << "out.zip"
                            << "segreto" << zip::MultiDisk::none;
    // Output into a pipe cannot be rewound, so zip cannot fill in sizes and checksum in the local
    // header and writes them after the data.
    QTest::newRow("zip streamed") << "zip"
                                  << "cd tree && zip -q -r - . | cat > ../out.zip"
                                  << "out.zip"
                                  << "" << zip::MultiDisk::none;
    // Together with encryption this changes the password check: the checksum is not known when the
    // encryption header is written, so the check byte comes from the file time.
    QTest::newRow("zip streamed -e") << "zip"
                                     << "cd tree && zip -q -r -P segreto - . | cat > ../out.zip"
                                     << "out.zip"
                                     << "segreto" << zip::MultiDisk::none;
    // The archive is spread over pieces of 64 KB. The last piece, split.zip, holds the directory
    // and is the one to open.
    QTest::newRow("zip -s split") << "zip"
                                  << "cd tree && zip -q -r -s 64k ../split.zip ."
                                  << "split.zip"
                                  << "" << zip::MultiDisk::split;
    // 20000 bytes of another file stand before the archive. zip -A then corrects the stored
    // offsets so that they count from the start of the whole file.
    QTest::newRow("zip -A self-extractor")
        << "zip"
        << "cd tree && zip -q -r ../plain.zip . && cd .. && head -c 20000 /bin/sh > self.exe && "
           "cat plain.zip >> self.exe && zip -q -A self.exe"
        << "self.exe"
        << "" << zip::MultiDisk::none;
    // The same layout without the correction: the stored offsets are 143624 too small, and the
    // reader has to work out that shift by itself.
    QTest::newRow("prefix without adjusting")
        << "zip"
        << "cd tree && zip -q -r ../plain.zip . && cd .. && head -c 143624 /dev/zero > self.exe && "
           "cat plain.zip >> self.exe"
        << "self.exe"
        << "" << zip::MultiDisk::none;
    QTest::newRow("bsdtar") << "bsdtar"
                            << "cd tree && bsdtar --format zip -cf ../out.zip *"
                            << "out.zip"
                            << "" << zip::MultiDisk::none;
    QTest::newRow("7zz") << "7zz"
                         << "cd tree && 7zz a -tzip -bd ../out.zip . > /dev/null"
                         << "out.zip"
                         << "" << zip::MultiDisk::none;
    // ZipCrypto is asked for by name so that the archive uses the traditional ZIP encryption.
    QTest::newRow("7zz ZipCrypto") << "7zz"
                                   << "cd tree && 7zz a -tzip -bd -psegreto -mem=ZipCrypto ../out.zip . > /dev/null"
                                   << "out.zip"
                                   << "segreto" << zip::MultiDisk::none;
    QTest::newRow("python utf-8") << "python3"
                                  << "python3 writer.py plain"
                                  << "out.zip"
                                  << "" << zip::MultiDisk::none;
    // Sizes and offsets go into ZIP64 fields although the files are small.
    QTest::newRow("python zip64") << "python3"
                                  << "python3 writer.py zip64"
                                  << "out.zip"
                                  << "" << zip::MultiDisk::none;
}

void TestZipRead::peerArchive()
{
    QFETCH(QString, program);
    QFETCH(QString, command);
    QFETCH(QString, archive);
    QFETCH(QString, password);
    QFETCH(zip::MultiDisk, multiDisk);
    // A missing program is reported as skipped, so machines without it do not show a failure.
    if (tool(program).isEmpty())
        QSKIP("peer tool not installed");
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    // Written for every row, although only the Python commands use it.
    writeFile(work.filePath("writer.py"), pythonWriter);
    const ToolRun made = shell(command, work.path());
    QVERIFY2(made.exitCode == 0, made.output.constData());
    // The tree on disk is the reference. It is read after the command has run and compared without
    // its folders.
    const auto expected = filesOnly(treeContents(work.filePath("tree")));

    zip::Archive zip;
    zip.open(work.filePath(archive).toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.multiDiskMode(), multiDisk);
    // Set for rows without encryption too, where the password is empty and must do no harm.
    zip.setPassword(password.toStdString());
    // The same entries are read in three ways: into memory here, through testEntry below, and out
    // to disk at the end.
    QCOMPARE(withSlashes(entriesInMemory(zip)), expected);
    for (int i = 0; i < zip.entryCount(); ++i)
        zip.testEntry(i);
    const QString dest = work.filePath("out");
    extractAll(zip, dest);
    QCOMPARE(filesOnly(treeContents(dest)), expected);
    zip.close();
}

void TestZipRead::nameDecoding_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("expected");

    const QByteArray utf8 = QString::fromUtf8("città/perché.txt").toUtf8();
    QTest::newRow("ascii with folders") << QByteArray("docs/img/a.gif") << 0 << QByteArray() << "docs\\img\\a.gif";
    QTest::newRow("utf-8 with bit 11") << utf8 << 0x800 << QByteArray() << QString::fromUtf8("città\\perché.txt");
    // The same bytes and the same result as the row above, but without the flag the reader has to
    // recognise UTF-8 by itself.
    QTest::newRow("utf-8 without bit 11") << utf8 << 0 << QByteArray() << QString::fromUtf8("città\\perché.txt");
    // In CP437 0x82 is é, 0x84 ä, 0x94 ö and 0x81 ü. The bytes are not valid UTF-8, so CP437 is
    // the reading left.
    QTest::newRow("cp437") << QByteArray("caf\x82 \x84\x94\x81.txt") << 0 << QByteArray()
                           << QString::fromUtf8("café äöü.txt");
    // 0x82 can only continue a UTF-8 sequence, not begin one. The flag is therefore wrong for this
    // name, and it is read as if it were not set.
    QTest::newRow("bit 11 on bytes that are no utf-8")
        << QByteArray("caf\x82/x.txt") << 0x800 << QByteArray() << QString::fromUtf8("café\\x.txt");
    QTest::newRow("cp437 box drawing") << QByteArray("\xc9\xcd\xbb") << 0 << QByteArray() << QString::fromUtf8("╔═╗");

    // CRC-32 of the stored name bytes, as the Unicode path field records it. It ties the field to
    // the name it was made for.
    const auto crcOf = [](const QByteArray& bytes) {
        return static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    };
    // Read as CP437 this gives "café", while the field below says "cafè". The accent in the result
    // tells which of the two was used.
    const QByteArray stored("caf\x82.txt");
    const auto crc = crcOf(stored);
    // Builds the Unicode path field 0x7075: tag, length, a version byte of 1, the checksum of the
    // stored name, then the UTF-8 name. The checksum is a parameter so that rows can pass a wrong
    // one.
    const auto unicodePath = [&](uint32_t withCrc) {
        QByteArray name = QString::fromUtf8("cafè.txt").toUtf8();
        QByteArray field;
        field.append('\x75').append('\x70');
        // The 5 covers the version byte and the four checksum bytes. "cafè.txt" is 9 bytes in
        // UTF-8, so the length is 14, written as 0E 00.
        const auto len = static_cast<uint16_t>(5 + name.size());
        field.append(static_cast<char>(len & 0xff)).append(static_cast<char>(len >> 8));
        field.append('\x01');
        for (int i = 0; i < 4; ++i)
            field.append(static_cast<char>((withCrc >> (8 * i)) & 0xff));
        return field + name;
    };
    QTest::newRow("unicode path field") << stored << 0 << unicodePath(crc) << QString::fromUtf8("cafè.txt");
    // One flipped bit makes the checksum disagree with the stored name, as after a rename by a
    // tool that does not know the field. The field must then be ignored and the name decoded from
    // its bytes.
    QTest::newRow("unicode path field, stale CRC")
        << stored << 0 << unicodePath(crc ^ 1) << QString::fromUtf8("café.txt");
    // A tool that cannot write a name in its code page stores an ASCII stand-in beside the field.
    const QByteArray standIn("caf_.txt");
    QTest::newRow("unicode path field of an ASCII name")
        << standIn << 0 << unicodePath(crcOf(standIn)) << QString::fromUtf8("cafè.txt");
    QTest::newRow("unicode path field of an ASCII name, stale CRC")
        << standIn << 0 << unicodePath(crcOf(standIn) ^ 1) << QString("caf_.txt");
    // The field is valid here and still loses: a name flagged as UTF-8 is taken as it stands.
    QTest::newRow("bit 11 wins over the field")
        << QByteArray("caf_.txt") << 0x800 << unicodePath(crcOf(standIn)) << QString("caf_.txt");
}

void TestZipRead::nameDecoding()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, flag);
    QFETCH(QByteArray, extra);
    QFETCH(QString, expected);
    QTemporaryDir work;
    RawZipBuilder builder;
    {
        RawZipBuilder::Entry e;
        e.name = raw;
        e.content = "abc";
        e.flag = static_cast<uint16_t>(flag);
        e.extra = extra;
        builder.add(e);
    }
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    zip::EntryInfo info;
    QVERIFY(zip.entryInfo(0, info));
    QCOMPARE(QString::fromStdString(info.name), expected);
    // The archive has one entry, so 1 is just past the end and -1 before the start. Both must give
    // false and not reach outside the list.
    QVERIFY(!zip.entryInfo(1, info));
    QVERIFY(!zip.entryInfo(-1, info));
}

void TestZipRead::entryInformation()
{
    if (tool("zip").isEmpty())
        QSKIP("zip not installed");
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    const QString file = work.filePath("tree/testo.txt");
    ::chmod(file.toLocal8Bit().constData(), 0444);
    // zip -z reads the archive comment from standard input, here empty, and zip -c in the second
    // command reads the entry comment from the pipe. Neither may be left waiting for a keyboard.
    QVERIFY(shell("cd tree && zip -q -r -z ../out.zip testo.txt città < /dev/null && "
                  "printf 'nota\\n' | zip -q -c ../out.zip testo.txt",
                  work.path())
                .exitCode == 0);
    zip::Archive zip;
    zip.open(work.filePath("out.zip").toStdString(), zip::OpenMode::readOnly);
    // Collected by name because the order of the entries is up to zip.
    QMap<QString, zip::EntryInfo> byName;
    for (int i = 0; i < zip.entryCount(); ++i) {
        zip::EntryInfo info;
        zip.entryInfo(i, info);
        byName.insert(QString::fromStdString(info.name), info);
        QCOMPARE(zip.isDirectory(i), info.isDirectory());
    }
    // A folder has an entry of its own, recognisable by the separator at the end of its name.
    QVERIFY(byName.contains(QString::fromUtf8("città\\")));
    QVERIFY(byName.value(QString::fromUtf8("città\\")).isDirectory());
    QVERIFY(byName.contains(QString::fromUtf8("città\\sotto\\piccolo.txt")));
    const zip::EntryInfo t = byName.value("testo.txt");
    // Method 8 is deflate, which also explains why the compressed size must be smaller for this
    // text.
    QCOMPARE(t.method, uint16_t{8});
    QCOMPARE(t.uncompressedSize, uint64_t{300000});
    QVERIFY(t.compressedSize < t.uncompressedSize);
    QCOMPARE(t.crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text(300000).constData()), 300000)));
    // The low byte holds the DOS attributes, with bit 0 for read-only, and the high 16 bits hold
    // the Unix mode. zip fills in both from the 0444 set above, so the two halves must agree.
    QCOMPARE(t.externalAttributes & 0x01u, 0x01u);  // read-only
    QCOMPARE((t.externalAttributes >> 16) & 0777u, 0444u);
    // The line break that ended the piped text is not part of the comment.
    QCOMPARE(QString::fromStdString(t.comment.str()), QStringLiteral("nota"));
    QVERIFY(!t.isEncrypted());
    struct stat st {};
    ::stat(file.toLocal8Bit().constData(), &st);
    struct tm local {};
    localtime_r(&st.st_mtime, &local);
    // The upper 7 bits of a DOS date count years from 1980, while tm_year counts from 1900, hence
    // the 80: a tm_year of 124 must match 44.
    QCOMPARE(t.dosDate >> 9, local.tm_year - 80);
    // The hour is in bits 11 to 15. DOS times carry no time zone, so the comparison uses local
    // time.
    QCOMPARE((t.dosTime >> 11) & 0x1f, local.tm_hour);
}

// A data descriptor puts checksum and sizes behind the data, and its signature is optional.
// Without it the reader cannot look for a marker and needs the sizes from the directory.
void TestZipRead::dataDescriptorWithoutSignature()
{
    QTemporaryDir work;
    RawZipBuilder builder;
    {
        RawZipBuilder::Entry e;
        e.name = "stored.txt";
        // Stored data has no end mark of its own, unlike deflate, so a wrong length would take in
        // descriptor bytes or lose some of the text.
        e.content = text(1000);
        e.descriptor = true;
        e.descriptorSignature = false;
        builder.add(e);
    }
    {
        RawZipBuilder::Entry e;
        e.name = "deflated.txt";
        e.content = text(70000);
        e.deflate = true;
        e.descriptor = true;
        e.descriptorSignature = false;
        builder.add(e);
    }
    // The 15-byte comment also moves the end record away from the last 22 bytes of the file, so it
    // has to be searched for.
    writeFile(work.filePath("a.zip"), builder.build("archive comment"));
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.archiveComment(), std::string("archive comment"));
    const auto entries = entriesInMemory(zip);
    QCOMPARE(entries.value("stored.txt"), text(1000));
    QCOMPARE(entries.value("deflated.txt"), text(70000));
}

// Inputs that must be refused with the same cause: nothing at all, readable text, noise, and an
// end record that begins properly.
void TestZipRead::notAZip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << text(5000);
    QTest::newRow("random") << randomBytes(100000, 3);
    // An archive without entries is just its 22-byte end record. Ten bytes keep the signature but
    // not the fields that have to be read after it.
    QTest::newRow("end record cut off") << RawZipBuilder().build().left(10);
}

void TestZipRead::notAZip()
{
    QFETCH(QByteArray, content);
    QTemporaryDir work;
    writeFile(work.filePath("x.zip"), content);
    zip::Archive zip;
    try {
        zip.open(work.filePath("x.zip").toStdString(), zip::OpenMode::readOnly);
        // QFAIL returns from the function, so an archive that opens by mistake does not reach the
        // checks below.
        QFAIL("opened");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.m_iCause, 18);
    }
    // A failed open must leave the object closed, not half open with a directory that was never
    // read.
    QVERIFY(!zip.isOpen());
}

void TestZipRead::passwords()
{
    if (tool("zip").isEmpty())
        QSKIP("zip not installed");
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    QVERIFY(shell("cd tree && zip -q -P segreto ../out.zip testo.txt", work.path()).exitCode == 0);
    zip::Archive zip;
    zip.open(work.filePath("out.zip").toStdString(), zip::OpenMode::readOnly);
    zip::EntryInfo info;
    zip.entryInfo(0, info);
    // Makes sure that the archive really is encrypted; otherwise the attempts below would prove
    // nothing.
    QVERIFY(info.isEncrypted());
    const std::string dest = work.filePath("dest").toStdString();
    // No password and a wrong one must be reported alike, with a cause that lets the caller ask
    // again.
    for (const char* attempt : {"", "sbagliata"}) {
        zip.setPassword(attempt);
        try {
            zip.extractEntry(0, dest, true);
            QFAIL("extracted");
        } catch (const zip::CZipException& e) {
            QCOMPARE(e.m_iCause, int(zip::ZipCause::badPassword));
        }
        // Checked after each attempt: a refused password must not leave an empty or garbled file
        // in the destination.
        QVERIFY(!QFileInfo::exists(work.filePath("dest/testo.txt")));
    }
    zip.setPassword("segreto");
    // The same open archive is used after two failures, so they must not have spoiled its state
    // for the right password.
    QVERIFY(zip.extractEntry(0, dest, true));
    QCOMPARE(readFile(work.filePath("dest/testo.txt")), text(300000));
}

void TestZipRead::extractionPlacement()
{
    QTemporaryDir work;
    RawZipBuilder builder;
    {
        RawZipBuilder::Entry e;
        e.name = "a/b/c.txt";
        e.content = "ciao";
        // The Unix mode goes in the upper 16 bits: 0100000 marks a regular file and 0640 gives its
        // permissions.
        e.externalAttributes = (0100640u << 16);
        // 0x314 is host 3, Unix, with version 20, which gives the mode in the upper half its
        // meaning.
        e.versionMadeBy = 0x314;
        builder.add(e);
    }
    {
        RawZipBuilder::Entry e;
        e.name = "ro.txt";
        e.content = "sola lettura";
        // Only DOS attributes this time: 0x21 is 0x20 for archive plus 0x01 for read-only.
        e.externalAttributes = 0x21;
        builder.add(e);
    }
    {
        RawZipBuilder::Entry e;
        // The slash at the end and attribute 0x10 both say that this entry is a folder, so
        // extracting it must create one and not an empty file.
        e.name = "vuota/";
        e.content = {};
        e.externalAttributes = 0x10;
        builder.add(e);
    }
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    const std::string dest = work.filePath("dest").toStdString();
    QVERIFY(zip.extractEntry(0, dest, true));
    QCOMPARE(readFile(work.filePath("dest/a/b/c.txt")), QByteArray("ciao"));
    // With false the folders of the name are dropped and the file lands directly in the
    // destination; with true, as above, they are created.
    QVERIFY(zip.extractEntry(0, dest, false));
    QCOMPARE(readFile(work.filePath("dest/c.txt")), QByteArray("ciao"));
    // A name passed here replaces the stored one and may contain folders, which are separated by
    // backslashes as in entry names.
    QVERIFY(zip.extractEntry(0, dest, true, "altro\\nome.txt"));
    QCOMPARE(readFile(work.filePath("dest/altro/nome.txt")), QByteArray("ciao"));
    // The replacement name goes through the same check as a stored one and is refused with false,
    // without an exception.
    QVERIFY(!zip.extractEntry(0, dest, true, "../fuori.txt"));
    QVERIFY(!QFileInfo::exists(work.filePath("fuori.txt")));
    QVERIFY(zip.extractEntry(1, dest, true));
    QVERIFY(zip.extractEntry(2, dest, true));
    QVERIFY(QFileInfo(work.filePath("dest/vuota")).isDir());
    // The archive has entries 0 to 2, so 3 and -1 are the nearest indexes outside it.
    QVERIFY(!zip.extractEntry(3, dest, true));
    QVERIFY(!zip.extractEntry(-1, dest, true));

    struct stat st {};
    QCOMPARE(::stat(work.filePath("dest/a/b/c.txt").toLocal8Bit().constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777u, 0640u);
    // The entry sets no time, so the one RawZipBuilder writes must appear on the file. The DOS
    // time comes first: 0x6000 >> 11 = 12 is noon, and 0x5a21 >> 9 = 45 counts the years from
    // 1980.
    QCOMPARE(st.st_mtime, zip::FileStamp::fromDos(0x6000, 0x5a21));
    QCOMPARE(::stat(work.filePath("dest/ro.txt").toLocal8Bit().constData(), &st), 0);
    // The DOS read-only attribute has to take the write permission from owner, group and others
    // alike.
    QCOMPARE(st.st_mode & 0222u, 0u);
}

// The tests need no window system, so the main function creates only a core application. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestZipRead)
#include "tst_zip_read.moc"
