// Multi-disk sets: spanned sets written and read through a folder-backed volume provider with
// the disk-change callback, and the same set renamed as a split set for the peer tools.
#include "Archive.h"
#include "FolderVolumeProvider.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ZipTestSupport;

namespace {

constexpr uint64_t diskCapacity = 64 * 1024;

// One call of the disk-change callback. The comparison lets whole prompts be searched for with
// contains() and checked with QCOMPARE.
struct Prompt {
    int disk;
    zip::DiskRequest request;
    bool operator==(const Prompt&) const = default;
};

// Records every prompt; answers from a script of (disk, code) -> answer, true otherwise.
struct Operator {
    QList<Prompt> prompts;
    std::function<bool(int, zip::DiskRequest)> answer = [](int, zip::DiskRequest) { return true; };
    // The lambda holds a pointer to this Operator, so it must not be called once the Operator is
    // gone. It looks up answer at each call, which means a script set after callback() was taken
    // still counts.
    zip::Archive::DiskChangeCallback callback()
    {
        return [this](int disk, zip::DiskRequest request) {
            prompts << Prompt{disk, request};
            return answer(disk, request);
        };
    }
};

void addTree(zip::Archive& zip, const QString& dir)
{
    // The order is fixed because index 0 has to be "dati.bin": its data begins on disk 1, which
    // the test of a refused disk depends on. expectedFiles() lists the same three names and has to
    // change with this list.
    for (const QString& name : {QStringLiteral("dati.bin"), QStringLiteral("testo.txt"), QStringLiteral("vuoto.txt")})
        QVERIFY(zip.addFile((dir + "/" + name).toStdString(), name.toStdString(), -1));
}

// Writes the sample tree as a spanned set onto drive and returns the number of disks used. The
// path names only the file; the provider gives each disk a folder of its own, with a "pacco.zip"
// in it. op has to answer true for the set to be finished.
int writeSpannedSet(const QString& tree, const std::shared_ptr<zip::FolderVolumeProvider>& drive, Operator& op)
{
    zip::Archive zip;
    zip.setVolumeProvider(drive);
    zip.setDiskChangeCallback(op.callback());
    zip.open("a:/pacco.zip", zip::OpenMode::createSpanned, 0);
    // A failed QCOMPARE executes a bare return, which does not compile in a function returning
    // int, so the check sits in a lambda that returns nothing.
    [&] { QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::writing); }();
    addTree(zip, tree);
    zip.setArchiveComment("su dischetti");
    // The last disk is complete only after close(), so the count has to follow it. Counting goes
    // up from disk 1 and stops at the first folder without the file.
    zip.close();
    int disks = 0;
    while (QFile::exists(QString::fromStdString(drive->diskFolder(disks + 1)) + "/pacco.zip"))
        ++disks;
    return disks;
}

QMap<QString, QByteArray> expectedFiles(const QString& tree)
{
    QMap<QString, QByteArray> out;
    for (const char* name : {"dati.bin", "testo.txt", "vuoto.txt"})
        out.insert(name, readFile(tree + "/" + name));
    return out;
}

}  // namespace

class TestZipSpan : public QObject {
    Q_OBJECT

private slots:
    void spannedRoundTrip();
    void splitSetForPeers();
    void diskPromptCodes();
    void cancelledPromptAborts();
    void setThatFitsOneDisk();
};

void TestZipSpan::setThatFitsOneDisk()
{
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    // With 10 MiB on each disk the whole tree fits on the first, although the set was begun as a
    // spanned one.
    auto drive = std::make_shared<zip::FolderVolumeProvider>(work.filePath("drive").toStdString(), 10 << 20);
    Operator op;
    QCOMPARE(writeSpannedSet(work.filePath("tree"), drive, op), 1);
    const QString only = QString::fromStdString(drive->diskFolder(1)) + "/pacco.zip";
    // The first four bytes tell the two cases apart: "PK00" when a spanned archive turned out to
    // need a single disk, "PK\x07\x08" when it really runs over several, as spannedRoundTrip()
    // checks.
    QCOMPARE(readFile(only).left(4), QByteArray("PK00"));
    QCOMPARE(QString::fromStdString(drive->label(1)), QStringLiteral("pkback# 001"));
    zip::Archive zip;
    // Opened by path without a provider or a callback, as any ordinary archive, and the mode has
    // to be none.
    zip.open(only.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::none);
    QCOMPARE(entriesInMemory(zip), expectedFiles(work.filePath("tree")));
    if (!tool("unzip").isEmpty()) {
        const ToolRun t = run(tool("unzip"), {"-t", only});
        QVERIFY2(t.exitCode == 0, t.output.constData());
    }
}

void TestZipSpan::spannedRoundTrip()
{
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    auto drive = std::make_shared<zip::FolderVolumeProvider>(work.filePath("drive").toStdString(), diskCapacity);
    Operator writer;
    const int disks = writeSpannedSet(work.filePath("tree"), drive, writer);
    // At least three disks, so that the set has one in the middle that is neither the first nor
    // the last.
    QVERIFY(disks >= 3);
    for (int d = 1; d <= disks; ++d) {
        QCOMPARE(QString::fromStdString(drive->label(d)), QString::asprintf("pkback# %03d", d));
        QVERIFY(QFile(QString::fromStdString(drive->diskFolder(d)) + "/pacco.zip").size() <= qint64(diskCapacity));
        // Writing asks for every disk once, in order, with the bytes needed.
        QCOMPARE(writer.prompts[d - 1].disk, d);
        QCOMPARE(writer.prompts[d - 1].request, zip::DiskRequest::write);
    }
    // Together with the loop this excludes surplus prompts: the loop checks entries 0 to disks -
    // 1, and here nothing may come after them.
    QCOMPARE(writer.prompts.size(), disks);
    QCOMPARE(readFile(QString::fromStdString(drive->diskFolder(1)) + "/pacco.zip").left(4), QByteArray("PK\x07\x08"));

    Operator reader;
    zip::Archive zip;
    zip.setVolumeProvider(drive);
    zip.setDiskChangeCallback(reader.callback());
    // Reading starts from the last disk, where the end of the central directory lies; the callback
    // then fetches the others as entries need them.
    zip.open(drive->diskFolder(disks) + "/pacco.zip", zip::OpenMode::readOnly);
    QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::spanned);
    QCOMPARE(zip.archiveComment(), std::string("su dischetti"));
    QCOMPARE(entriesInMemory(zip), expectedFiles(work.filePath("tree")));
    // Only the presence of disk 1 is checked, not order or number, since a reader may have to go
    // back to a disk it has already had.
    QVERIFY(reader.prompts.contains(Prompt{1, zip::DiskRequest::read}));
    for (const Prompt& p : reader.prompts)
        QCOMPARE(p.request, zip::DiskRequest::read);

    // An existing multi-disk set is read-only.
    QVERIFY(!zip.setArchiveComment("no"));
    QVERIFY(!zip.setEntryComment(0, "no"));
    // The outcome of deleteByIndexes() is not looked at here, so the refusal is seen from the
    // count that stays the same.
    const int before = zip.entryCount();
    zip.deleteByIndexes({0});
    QCOMPARE(zip.entryCount(), before);
}

void TestZipSpan::splitSetForPeers()
{
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    auto drive = std::make_shared<zip::FolderVolumeProvider>(work.filePath("drive").toStdString(), diskCapacity);
    Operator op;
    const int disks = writeSpannedSet(work.filePath("tree"), drive, op);
    QDir().mkpath(work.filePath("split"));
    for (int d = 1; d <= disks; ++d) {
        // The last disk takes the .zip name and those before it count up: four disks become
        // pacco.z01, pacco.z02, pacco.z03 and pacco.zip. The bytes are copied as they are, so the
        // names alone make the layer report split instead of spanned.
        const QString target =
            d == disks ? work.filePath("split/pacco.zip") : work.filePath(QString::asprintf("split/pacco.z%02d", d));
        QVERIFY(QFile::copy(QString::fromStdString(drive->diskFolder(d)) + "/pacco.zip", target));
    }
    {
        zip::Archive zip;
        // No provider is set: the other parts have to be found by their names beside this one.
        zip.open(work.filePath("split/pacco.zip").toStdString(), zip::OpenMode::readOnly);
        QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::split);
        QCOMPARE(entriesInMemory(zip), expectedFiles(work.filePath("tree")));
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun t = run(tool("7zz"), {"t", work.filePath("split/pacco.zip")});
        QVERIFY2(t.exitCode == 0, t.output.constData());
        const ToolRun x = run(tool("7zz"), {"x", "-o" + work.filePath("7zz"), work.filePath("split/pacco.zip")});
        QVERIFY2(x.exitCode == 0, x.output.constData());
        QCOMPARE(treeContents(work.filePath("7zz")), expectedFiles(work.filePath("tree")));
    }
    // unzip and Python read no split sets, and "zip -s 0" cannot join even its own split sets
    // when an entry runs over more than two parts, so 7zz is the peer here.
}

void TestZipSpan::diskPromptCodes()
{
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    auto drive = std::make_shared<zip::FolderVolumeProvider>(work.filePath("drive").toStdString(), diskCapacity);
    // Disk 2 already holds a file of the name; disk 1 is write-protected until the second prompt.
    writeFile(QString::fromStdString(drive->diskFolder(2)) + "/pacco.zip", "vecchio");
    drive->setWriteProtected(1, true);
    Operator op;
    // Taking the protection off inside the callback plays the user who acts before confirming;
    // true then means "try again" for a protected disk and "go on" for a file that exists.
    op.answer = [&](int disk, zip::DiskRequest request) {
        if (disk == 1 && request == zip::DiskRequest::writeProtected)
            drive->setWriteProtected(1, false);
        return true;
    };
    const int disks = writeSpannedSet(work.filePath("tree"), drive, op);
    QVERIFY(disks >= 3);
    QCOMPARE(op.prompts[0].disk, 1);
    QCOMPARE(op.prompts[0].request, zip::DiskRequest::write);
    QCOMPARE(op.prompts[1], (Prompt{1, zip::DiskRequest::writeProtected}));
    // Each disk is first asked for and only then examined, so the prompt about its state follows
    // as a second one for the same number. Disk 1 therefore takes prompts 0 and 1, disk 2 prompts
    // 2 and 3.
    QCOMPARE(op.prompts[2].disk, 2);
    QCOMPARE(op.prompts[3], (Prompt{2, zip::DiskRequest::fileExists}));

    zip::Archive zip;
    zip.setVolumeProvider(drive);
    Operator reader;
    zip.setDiskChangeCallback(reader.callback());
    zip.open(drive->diskFolder(disks) + "/pacco.zip", zip::OpenMode::readOnly);
    QCOMPARE(entriesInMemory(zip), expectedFiles(work.filePath("tree")));
}

void TestZipSpan::cancelledPromptAborts()
{
    QTemporaryDir work;
    makeSampleTree(work.filePath("tree"));
    auto drive = std::make_shared<zip::FolderVolumeProvider>(work.filePath("drive").toStdString(), diskCapacity);
    {
        Operator op;
        // Disk 1 is granted and disk 2 refused, so the abort comes while addTree() is writing,
        // with part of the set already on the drive.
        op.answer = [](int disk, zip::DiskRequest) { return disk < 2; };
        zip::Archive zip;
        zip.setVolumeProvider(drive);
        zip.setDiskChangeCallback(op.callback());
        zip.open("a:/pacco.zip", zip::OpenMode::createSpanned, 0);
        try {
            addTree(zip, work.filePath("tree"));
            QFAIL("writing went on without disk 2");
        } catch (const zip::CZipException& e) {
            QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
        }
        // The abandoned set is released: an ordinary close has nothing left to write.
        QVERIFY(!zip.isOpen());
        zip.close();
        zip.close(true);
    }
    Operator op;
    const int disks = writeSpannedSet(work.filePath("tree"), drive, op);
    Operator reader;
    // Only disk 1 is refused. The archive still opens, as the directory is read from the end of
    // the set, and the abort comes when entry 0 needs its data.
    reader.answer = [](int disk, zip::DiskRequest) { return disk != 1; };
    zip::Archive zip;
    zip.setVolumeProvider(drive);
    zip.setDiskChangeCallback(reader.callback());
    zip.open(drive->diskFolder(disks) + "/pacco.zip", zip::OpenMode::readOnly);
    try {
        zip.extractToSink(0, [](const uint8_t*, size_t) {});
        QFAIL("read without disk 1");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
    }
    // Without the last disk there is no central directory.
    zip::Archive first;
    try {
        first.open(drive->diskFolder(1) + "/pacco.zip", zip::OpenMode::readOnly);
        QFAIL("opened the first disk as a whole archive");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), 18);
    }
}

QTEST_GUILESS_MAIN(TestZipSpan)
#include "tst_zip_span.moc"
