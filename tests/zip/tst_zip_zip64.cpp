// ZIP64 writing: used when a size, an offset or the entry count needs it, and only then. The
// archives are checked by the peer tools (unzip -t, 7zz t, Python's testzip) and by Kerbo.
#include "Archive.h"
#include "ZipTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace ZipTestSupport;

namespace {

const QByteArray zip64EndRecord("PK\x06\x06", 4);

// The peers that fail an archive, with their output.
QStringList peersRefusing(const QString& archive)
{
    QStringList refusing;
    if (!tool("unzip").isEmpty()) {
        const ToolRun t = run(tool("unzip"), {"-tqq", archive});
        if (t.exitCode != 0)
            refusing << "unzip: " + QString::fromUtf8(t.output.right(400));
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun t = run(tool("7zz"), {"t", "-bd", archive});
        if (t.exitCode != 0)
            refusing << "7zz: " + QString::fromUtf8(t.output.right(400));
    }
    if (!tool("python3").isEmpty()) {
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
    f.seek(std::max<qint64>(0, f.size() - 4096));
    return f.readAll().contains(zip64EndRecord);
}

}  // namespace

class TestZipZip64 : public QObject {
    Q_OBJECT

private slots:
    void manyEntries_data();
    void manyEntries();
    void fileBeyond4GiB();
    void changesAfterZip64();
};

void TestZipZip64::manyEntries_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("zip64");
    QTest::newRow("65,535: the classic count holds it") << 65535 << false;
    QTest::newRow("65,536") << 65536 << true;
    QTest::newRow("70,000") << 70000 << true;
}

void TestZipZip64::manyEntries()
{
    QFETCH(int, count);
    QFETCH(bool, zip64);
    QTemporaryDir work;
    const QString archive = work.filePath("molti.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::Create);
        zip::EntryInfo header;
        for (int i = 0; i < count; ++i) {
            header.name = "d" + std::to_string(i % 50) + "/f" + std::to_string(i);
            const std::string data = std::to_string(i);
            QVERIFY(zip.openNewEntry(header, i % 2 == 0 ? 0 : 6));
            zip.writeNewEntry(data.data(), data.size());
            QVERIFY(zip.closeNewEntry());
        }
        zip.close();
    }
    QCOMPARE(hasZip64End(archive), zip64);
    zip::Archive check;
    check.open(archive.toStdString(), zip::ReadOnly);
    QCOMPARE(check.entryCount(), count);
    for (int i : {0, 65534, count - 1}) {
        QByteArray data;
        check.extractToSink(
            i, [&](const uint8_t* p, size_t n) { data.append(reinterpret_cast<const char*>(p), qsizetype(n)); });
        QCOMPARE(data, QByteArray::number(i));
    }
    check.close();
    const QStringList refusing = peersRefusing(archive);
    QVERIFY2(refusing.isEmpty(), qPrintable(refusing.join('\n')));
}

// A 5 GiB file (sparse on disk) stored: its sizes and the next entry's offset pass 4 GiB; and so
// when the archive, its directory lost, is read back and repaired.
void TestZipZip64::fileBeyond4GiB()
{
    QTemporaryDir work;
    const QString big = work.filePath("grande.bin");
    {
        const int fd = ::open(big.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, off_t{5} << 30), 0);
        QCOMPARE(::pwrite(fd, "fine", 4, (off_t{5} << 30) - 4), ssize_t{4});
        ::close(fd);
    }
    writeFile(work.filePath("prima.txt"), "prima");
    writeFile(work.filePath("dopo.txt"), "dopo");
    const QString archive = work.filePath("a.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::Create);
        QVERIFY(zip.addFile(work.filePath("prima.txt").toStdString(), -1, false));
        QVERIFY(zip.addFile(big.toStdString(), 0, false));
        QVERIFY(zip.addFile(work.filePath("dopo.txt").toStdString(), -1, false));
        zip.close();
    }
    QVERIFY(QFile::remove(big));
    zip::Archive check;
    check.open(archive.toStdString(), zip::ReadOnly);
    QCOMPARE(check.entryCount(), 3);
    QCOMPARE(check.entry(1)->uncompressedSize, uint64_t{5} << 30);
    QCOMPARE(check.entry(1)->compressedSize, uint64_t{5} << 30);
    QVERIFY(check.extractEntry(2, work.filePath("out").toStdString(), true));
    QCOMPARE(readFile(work.filePath("out/dopo.txt")), QByteArray("dopo"));
    QVERIFY(check.testEntry(1));
    check.close();
    const QStringList refusing = peersRefusing(archive);
    QVERIFY2(refusing.isEmpty(), qPrintable(refusing.join('\n')));

    // Its directory cut off, it is read back from the headers: ZIP64 sizes there, the last entry
    // past 4 GiB, and a repaired copy with ZIP64 records again.
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(file.size() - 4096));
    const qint64 directory = file.size() - 4096 + file.readAll().indexOf(QByteArray("PK\x01\x02", 4));
    QVERIFY(directory > (qint64{5} << 30));
    QVERIFY(file.resize(directory));
    file.close();
    zip::Archive recovered;
    const zip::RecoveryReport& report = recovered.openRecovering(archive.toStdString());
    QCOMPARE(report.entriesFound, 3);
    QVERIFY(report.lost.empty());
    QCOMPARE(recovered.entry(1)->compressedSize, uint64_t{5} << 30);
    const QString copy = work.filePath("riparato.zip");
    recovered.writeRepairedCopy(copy.toStdString());
    recovered.close();
    QVERIFY(QFile::remove(archive));
    QVERIFY(hasZip64End(copy));
    const QStringList refusingCopy = peersRefusing(copy);
    QVERIFY2(refusingCopy.isEmpty(), qPrintable(refusingCopy.join('\n')));
}

// An archive that needed ZIP64 can still be changed: the limits that refused it are gone.
void TestZipZip64::changesAfterZip64()
{
    QTemporaryDir work;
    const QString archive = work.filePath("molti.zip");
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::Create);
    zip::EntryInfo header;
    for (int i = 0; i < 66000; ++i) {
        header.name = "f" + std::to_string(i);
        zip.openNewEntry(header, 0);
        zip.closeNewEntry();
    }
    zip.close();
    zip.open(archive.toStdString(), zip::ReadWrite);
    zip.deleteByIndexes({0, 1, 2, 3, 4});
    header.name = "nuovo";
    QVERIFY(zip.openNewEntry(header, 0));
    QVERIFY(zip.closeNewEntry());
    QVERIFY(zip.setArchiveComment("commento"));
    zip.close();
    zip::Archive check;
    check.open(archive.toStdString(), zip::ReadOnly);
    QCOMPARE(check.entryCount(), 65996);
    QCOMPARE(check.entry(0)->name, std::string("f5"));
    QCOMPARE(check.entry(65995)->name, std::string("nuovo"));
    QCOMPARE(check.archiveComment(), std::string("commento"));
    check.close();
    const QStringList refusing = peersRefusing(archive);
    QVERIFY2(refusing.isEmpty(), qPrintable(refusing.join('\n')));
}

QTEST_GUILESS_MAIN(TestZipZip64)
#include "tst_zip_zip64.moc"
