// ZIP64 writing: used when a size, an offset or the entry count needs it, and only then. The
// archives are checked by the peer tools (unzip -t, 7zz t, Python's testzip) and by Kerbo.
#include "Archive.h"
#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ZipTestSupport;

namespace {

// Signature of the ZIP64 end of central directory record.
const QByteArray zip64EndRecord("PK\x06\x06", 4);

// The peers that fail an archive, with their output.
QStringList peersRefusing(const QString& archive)
{
    // An empty result means that no installed peer objected; it is empty as well when none of them
    // is installed.
    QStringList refusing;
    if (!tool("unzip").isEmpty()) {
        const ToolRun t = run(tool("unzip"), {"-tqq", archive});
        // Only the end of the output is kept, where the tools sum up; on an archive with 70,000
        // entries the whole would swamp the test log.
        if (t.exitCode != 0)
            refusing << "unzip: " + QString::fromUtf8(t.output.right(400));
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun t = run(tool("7zz"), {"t", "-bd", archive});
        if (t.exitCode != 0)
            refusing << "7zz: " + QString::fromUtf8(t.output.right(400));
    }
    if (!tool("python3").isEmpty()) {
        // sys.exit with a string prints it and returns 1, so a damaged entry gives both a failing
        // exit code and its name in the output. testzip returns None when all is well, which
        // becomes 0.
        const ToolRun t = run(tool("python3"), {"-c",
                                                "import zipfile,sys; r=zipfile.ZipFile(sys.argv[1]).testzip(); "
                                                "sys.exit('BAD %s' % r if r else 0)",
                                                archive});
        if (t.exitCode != 0)
            refusing << "python: " + QString::fromUtf8(t.output.right(400));
    }
    return refusing;
}

bool hasZip64End(const QString& archive)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The ZIP64 record (56 bytes), its locator (20) and the classic end record (22) close the
    // file, 98 bytes in all without extra data or comment, so the last 4096 are enough. The
    // maximum with 0 covers shorter files.
    f.seek(std::max<qint64>(0, f.size() - 4096));
    return f.readAll().contains(zip64EndRecord);
}

}  // namespace

class TestZipZip64 : public QObject {
    Q_OBJECT

private slots:
    void countBeyond65535();
    void fileBeyond4GiB();
};

namespace {

// "d7/f12345": names in folders, built without string concatenations that GCC 12 warns about.
std::string entryName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "d%d/f%d", i % 50, i);
    return name;
}

void addEntries(zip::Archive& zip, int from, int to)
{
    zip::EntryInfo header;
    for (int i = from; i < to; ++i) {
        header.name = entryName(i);
        const std::string data = std::to_string(i);
        // Mostly stored, which is quick; some deflated, so both kinds count.
        QVERIFY(zip.openNewEntry(header, i % 1000 == 0 ? 6 : 0));
        zip.writeNewEntry(data.data(), data.size());
        QVERIFY(zip.closeNewEntry());
    }
}

void checkEntries(const QString& archive, int count, const std::vector<int>& indexes)
{
    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(check.entryCount(), count);
    for (int i : indexes) {
        QByteArray data;
        check.extractToSink(
            i, [&](const uint8_t* p, size_t n) { data.append(reinterpret_cast<const char*>(p), qsizetype(n)); });
        // Each entry holds the number its name ends with.
        const std::string& name = check.entry(i)->name;
        QCOMPARE(data, QByteArray::fromStdString(name.substr(name.rfind('f') + 1)));
    }
    const QStringList refusing = peersRefusing(archive);
    QVERIFY2(refusing.isEmpty(), qPrintable(refusing.join('\n')));
}

}  // namespace

// 65,535 entries fit the classic count; one more needs the ZIP64 records, added to the archive in
// place; and a change that brings the count back under the limit goes back to the classic records.
void TestZipZip64::countBeyond65535()
{
    QTemporaryDir work;
    const QString archive = work.filePath("molti.zip");
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::create);
    addEntries(zip, 0, 65535);
    zip.close();
    QVERIFY(!hasZip64End(archive));
    checkEntries(archive, 65535, {0, 1000, 65534});

    zip.open(archive.toStdString(), zip::OpenMode::readWrite);
    addEntries(zip, 65535, 65536);
    zip.close();
    QVERIFY(hasZip64End(archive));
    checkEntries(archive, 65536, {0, 65534, 65535});

    zip.open(archive.toStdString(), zip::OpenMode::readWrite);
    zip.deleteByIndexes({0, 1, 2, 3, 4});
    QVERIFY(zip.setArchiveComment("commento"));
    zip.close();
    QVERIFY(!hasZip64End(archive));
    checkEntries(archive, 65531, {0, 65530});
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.entry(0)->name, std::string("d5\\f5"));
    QCOMPARE(zip.archiveComment(), std::string("commento"));
}

// A file past 4 GiB (sparse on disk) stored: its sizes and the next entry's offset pass 4 GiB; and
// so when the archive, its directory lost, is read back and repaired.
void TestZipZip64::fileBeyond4GiB()
{
    constexpr off_t size = (off_t{4} << 30) + (off_t{1} << 20);
    QTemporaryDir work;
    const QString big = work.filePath("grande.bin");
    {
        const int fd = ::open(big.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, size), 0);
        QCOMPARE(::pwrite(fd, "fine", 4, size - 4), ssize_t{4});
        ::close(fd);
    }
    writeFile(work.filePath("prima.txt"), "prima");
    writeFile(work.filePath("dopo.txt"), "dopo");
    const QString archive = work.filePath("a.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QVERIFY(zip.addFile(work.filePath("prima.txt").toStdString(), -1, false));
        QVERIFY(zip.addFile(big.toStdString(), 0, false));
        QVERIFY(zip.addFile(work.filePath("dopo.txt").toStdString(), -1, false));
        zip.close();
    }
    QVERIFY(QFile::remove(big));
    zip::Archive check;
    check.open(archive.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(check.entryCount(), 3);
    QCOMPARE(check.entry(1)->uncompressedSize, uint64_t(size));
    QCOMPARE(check.entry(1)->compressedSize, uint64_t(size));
    QVERIFY(check.extractEntry(2, work.filePath("out").toStdString(), true));
    QCOMPARE(readFile(work.filePath("out/dopo.txt")), QByteArray("dopo"));
    check.testEntry(1);
    check.close();
    const QStringList refusing = peersRefusing(archive);
    QVERIFY2(refusing.isEmpty(), qPrintable(refusing.join('\n')));

    // Its directory cut off, it is read back from the headers: ZIP64 sizes there, the last entry
    // past 4 GiB, and a repaired copy with ZIP64 records again.
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(file.size() - 4096));
    const qint64 directory = file.size() - 4096 + file.readAll().indexOf(QByteArray("PK\x01\x02", 4));
    QVERIFY(directory > qint64(size));
    QVERIFY(file.resize(directory));
    file.close();
    zip::Archive recovered;
    const zip::RecoveryReport& report = recovered.openRecovering(archive.toStdString());
    QCOMPARE(report.entriesFound, 3);
    QVERIFY(report.lost.empty());
    QCOMPARE(recovered.entry(1)->compressedSize, uint64_t(size));
    const QString copy = work.filePath("riparato.zip");
    recovered.writeRepairedCopy(copy.toStdString());
    recovered.close();
    QVERIFY(QFile::remove(archive));
    QVERIFY(hasZip64End(copy));
    const QStringList refusingCopy = peersRefusing(copy);
    QVERIFY2(refusingCopy.isEmpty(), qPrintable(refusingCopy.join('\n')));
}

QTEST_GUILESS_MAIN(TestZipZip64)
#include "tst_zip_zip64.moc"
