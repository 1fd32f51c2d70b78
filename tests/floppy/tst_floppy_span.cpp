// Spanned sets on floppy images through the drive A: and its volume provider, as the ZIP layer
// writes and reads them: one volume a disk, labelled, the signature on the first, the prompts
// for each disk with what the disk in the drive allows, and the peers reading the same volumes
// joined as a split set.
#include "Archive.h"
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "FloppyVolumeProvider.h"
#include "PrivateRuntime.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace platform;
using namespace ZipTestSupport;

namespace {

// One question from the archive layer: the number of the disk it wants, counted from 1, and the
// reason it gives for asking.
struct Prompt {
    int disk;
    zip::DiskRequest request;
};

// A person at the drive: each prompt is recorded and answered by putting in the image that
// choose names for it (empty: Cancel).
class Operator {
public:
    // Keeps a reference, so the drive has to outlive the operator. The same drive must also be the
    // one given to the volume provider, or the images put in here would not be the ones it reads
    // and writes.
    explicit Operator(FloppyDrive& drive) : m_drive(drive) {}

    // Holds the cancelled and refused prompts too, as each is stored before its answer is known.
    QList<Prompt> prompts;
    // Has to be set before the first prompt, since calling an empty std::function throws. An empty
    // string means Cancel.
    std::function<QString(int disk, zip::DiskRequest request)> choose;

    // The callback captures this operator by pointer, so the operator must stay alive and in place
    // for as long as the archive may ask for disks.
    zip::Archive::DiskChangeCallback callback()
    {
        return [this](int disk, zip::DiskRequest request) {
            prompts.append({disk, request});
            const QString image = choose(disk, request);
            // On Cancel the drive is left alone and keeps the disk it had. A path the drive
            // refuses gives false as well, so the archive cannot tell it from Cancel.
            return !image.isEmpty() && m_drive.insertImage(image);
        };
    }
    // Why each prompt for one disk asked, in order.
    QList<zip::DiskRequest> requestsFor(int disk) const
    {
        QList<zip::DiskRequest> requests;
        for (const Prompt& p : prompts) {
            if (p.disk == disk)
                requests.append(p.request);
        }
        return requests;
    }

private:
    FloppyDrive& m_drive;
};

// The path the program uses for the drive. Its last part, pacco.zip, is the name every volume has
// on its own disk; the volumes differ by label and content, not by name.
const QString archiveOnFloppy = QStringLiteral("A:\\pacco.zip");

// Entry names use backslashes and paths on the hard disk use slashes. The copy is needed because
// replace changes the string it is called on.
QString slashed(const QString& entryName)
{
    return QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QByteArray volumeOn(const QString& image)
{
    return FloppyImages::read(image, QStringLiteral("pacco.zip"));
}

// Incompressible data, so the set takes the disks its size says.
QMap<QString, QByteArray> makeTree(const QString& dir, qsizetype bigBytes)
{
    // The keys are the entry names with backslashes. QMap sorts them, so files.keys() gives the
    // order in which writeSet adds the entries: the file in the folder, due.bin, testo.txt,
    // uno.bin.
    QMap<QString, QByteArray> files;
    files.insert(QStringLiteral("uno.bin"), randomBytes(bigBytes / 2, 1));
    // The second file takes the remainder, so the two together are exactly bigBytes even for an
    // odd total: 5 gives 2 and 3.
    files.insert(QStringLiteral("due.bin"), randomBytes(bigBytes - bigBytes / 2, 2));
    files.insert(QStringLiteral("testo.txt"), text(20000));
    // A name with a folder and a letter outside ASCII, so the round trips also check the folder
    // separator and the encoding of names.
    files.insert(QString::fromUtf8("città\\nota.txt"), "breve");
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(dir + QLatin1Char('/') + slashed(it.key()), it.value());
    return files;
}

// Writes one complete set. A failed QVERIFY only returns from this helper, so callers look at
// QTest::currentTestFailed() before they go on. Exceptions of the archive layer pass through to
// the caller, which cancelledPrompts relies on.
void writeSet(FloppyDrive& drive, Operator& op, const QString& tree, const QStringList& names)
{
    auto provider = std::make_shared<FloppyVolumeProvider>(drive, archiveOnFloppy);
    zip::Archive zip;
    // The provider and the callback are in place before open, as creating the set already works on
    // volumes that live on the disks.
    zip.setVolumeProvider(provider);
    zip.setDiskChangeCallback(op.callback());
    zip.open(archiveOnFloppy.toStdString(), zip::OpenMode::createSpanned, 0);
    for (const QString& name : names) {
        const QString onDisk = tree + QLatin1Char('/') + slashed(name);
        // Two encodings side by side: the path on the hard disk in the encoding of the file
        // system, the entry name in UTF-8 with its backslashes.
        QVERIFY(zip.addFile(QFile::encodeName(onDisk).toStdString(), name.toStdString(), -1));
    }
    // readSet compares with this same text; change both together. The comment sits at the very end
    // of a ZIP archive, so it also shows that the end of the last volume was written and read.
    zip.setArchiveComment("su dischetti");
    zip.close();
}

// Reads the set back through the drive, the last disk in it first as a person would.
QMap<QString, QByteArray> readSet(FloppyDrive& drive, Operator& op, const QString& lastDisk,
                                  zip::MultiDisk expectedMode)
{
    QMap<QString, QByteArray> entries;
    // QVERIFY and QCOMPARE return without a value, which does not compile in a function that
    // returns a map. The lambda, called at once, gives them a void function; after a failed check
    // the map returned is empty.
    [&] {
        QVERIFY(drive.insertImage(lastDisk));
        auto provider = std::make_shared<FloppyVolumeProvider>(drive, archiveOnFloppy);
        // The central directory is at the end of a ZIP set, so the last disk has to be in the
        // drive before this call. The other disks are asked for through the callback.
        const QString local = provider->fetchCurrent();
        QVERIFY2(!local.isEmpty(), qPrintable(drive.lastError()));
        zip::Archive zip;
        zip.setVolumeProvider(provider);
        zip.setDiskChangeCallback(op.callback());
        zip.open(QFile::encodeName(local).toStdString(), zip::OpenMode::readOnly);
        // spanned for a set over several disks, none for a set that fitted on one.
        QCOMPARE(zip.multiDiskMode(), expectedMode);
        QCOMPARE(zip.archiveComment(), std::string("su dischetti"));
        entries = entriesInMemory(zip);
    }();
    return entries;
}

// The volumes on the disks copied off as name.z01, name.z02, ... name.zip, read by Kerbo and by
// 7zz; both must give the same entries, which are returned.
QMap<QString, QByteArray> readJoined(const QStringList& disks, const QString& folder)
{
    // With four disks the files are pacco.z01, pacco.z02, pacco.z03 and pacco.zip: the last volume
    // takes the .zip name. The pattern writes one digit after the zero, so it holds for up to nine
    // volumes before the last.
    for (int d = 1; d <= disks.size(); ++d) {
        const QString part = d == disks.size() ? QStringLiteral("/pacco.zip") : QStringLiteral("/pacco.z0%1").arg(d);
        writeFile(folder + part, volumeOn(disks[d - 1]));
    }
    const QString joined = folder + QStringLiteral("/pacco.zip");
    zip::Archive zip;
    zip.open(QFile::encodeName(joined).toStdString(), zip::OpenMode::readOnly);
    // Read before the checks in the lambda, so there is a result to return whichever of them
    // fails.
    const QMap<QString, QByteArray> entries = entriesInMemory(zip);
    [&] {
        QCOMPARE(zip.multiDiskMode(), zip::MultiDisk::split);
        QVERIFY2(!tool(QStringLiteral("7zz")).isEmpty(), "7zz is missing: scripts/ensure-deps installs it");
        const QString out = folder + QStringLiteral("/7zz");
        // The x command keeps the folders of the entries, and 7-Zip wants the output folder
        // directly after -o, without a blank.
        const QStringList arguments{QStringLiteral("x"), QStringLiteral("-o") + out, joined};
        const ToolRun x = run(tool(QStringLiteral("7zz")), arguments);
        QVERIFY2(x.exitCode == 0, x.output.constData());
        QMap<QString, QByteArray> extracted;
        const QMap<QString, QByteArray> found = treeContents(out);
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            QString name = it.key();
            // Keys with a slash at the end are folders, which have no counterpart among the
            // entries compared. The other names get their backslashes back, so both maps use the
            // same keys.
            if (!name.endsWith(QLatin1Char('/')))
                extracted.insert(name.replace(QLatin1Char('/'), QLatin1Char('\\')), it.value());
        }
        QCOMPARE(extracted, entries);
    }();
    return entries;
}

// Images in order: disk d is images[d - 1].
std::function<QString(int, zip::DiskRequest)> byDisk(const QStringList& images)
{
    // The list is copied into the function, so a call with a temporary such as byDisk({disk})
    // stays valid. A disk number past the end gives an empty string, which the operator takes as
    // Cancel. The reason for the prompt is ignored.
    return [images](int disk, zip::DiskRequest) { return disk <= images.size() ? images[disk - 1] : QString(); };
}

// What is wrong with the disk first given for volume 2; promptCodes builds a matching image for
// each value.
enum class Fault { FileThere, WriteProtected, NotDos, RootFull, FolderOfTheName, NoDisk, FullDisk, SameDiskAgain };

}  // namespace

// Needed for the Fault column. The macro has to be at global scope, so it comes after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Fault)

class TestFloppySpan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void spannedOverImages();
    void oneDiskSet();
    void promptCodes_data();
    void promptCodes();
    void partlyFullDiskTakesWhatFits();
    void wrongDiskWhileReading();
    void cancelledPrompts();
    void volumesStagedInThePrivateFolder();

private:
    QTemporaryDir m_work;
};

void TestFloppySpan::initTestCase()
{
    QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
             "mtools is missing: scripts/ensure-deps installs it");
    QVERIFY(m_work.isValid());
}

void TestFloppySpan::spannedOverImages()
{
    const QString tree = m_work.filePath(QStringLiteral("set/tree"));
    const QMap<QString, QByteArray> files = makeTree(tree, 5 * 1000 * 1000);
    FloppyImages images(m_work.filePath(QStringLiteral("set/images")));
    QStringList disks;
    // One disk more than the set needs. The spare one must still be empty at the end, which shows
    // that no volume too many was started.
    for (int d = 1; d <= 5; ++d)
        disks << images.blank(QStringLiteral("disco%1.img").arg(d));
    FloppyDrive drive;
    Operator writer(drive);
    writer.choose = byDisk(disks);
    writeSet(drive, writer, tree, files.keys());
    // The checks in writeSet return only from writeSet. Without this the test would go on with
    // half-written disks and bury the first failure under others.
    if (QTest::currentTestFailed())
        return;

    // 5 MB of data on 1,457,664-byte disks: four disks, each asked for once, with the bytes
    // still to be written.
    QCOMPARE(writer.prompts.size(), 4);
    for (int d = 1; d <= 4; ++d) {
        // The count is checked first, because constFirst on an empty list is not allowed.
        QCOMPARE(writer.requestsFor(d).size(), 1);
        QCOMPARE(writer.requestsFor(d).constFirst(), zip::DiskRequest::write);
        QCOMPARE(FloppyImages::files(disks[d - 1]), QStringList{QStringLiteral("A:/pacco.zip")});
        QCOMPARE(FloppyImages::label(disks[d - 1]), QStringLiteral("PKBACK# 00%1").arg(d));
    }
    QCOMPARE(FloppyImages::files(disks[4]), QStringList());
    // The first three volumes have to fill their disks. The fourth takes the remainder: of the
    // 5,000,000 bytes in the two large files, 3 x 1,457,664 = 4,372,992 are gone, which leaves
    // about 627,000 and much free room.
    for (int d = 1; d <= 3; ++d)  // full disks but the last
        QVERIFY(FloppyImages::freeBytes(disks[d - 1]) < 1024);
    // The ZIP signature for a set over several disks, in front of the first entry. oneDiskSet
    // looks for a different marker in the same place.
    QCOMPARE(volumeOn(disks[0]).left(4), QByteArray("PK\x07\x08"));

    Operator reader(drive);
    reader.choose = byDisk(disks);
    // The set ends on disks[3]; disks[4] is the spare image and has no volume. The comparison is
    // with the data generated at the start, so it covers both writing and reading.
    QCOMPARE(readSet(drive, reader, disks[3], zip::MultiDisk::spanned), files);
    QVERIFY(!reader.prompts.isEmpty());
    for (const Prompt& p : reader.prompts)
        QCOMPARE(p.request, zip::DiskRequest::read);

    // The same volumes joined as a split set, as the peers read them.
    QCOMPARE(readJoined(disks.mid(0, 4), m_work.filePath(QStringLiteral("set/split"))), files);
}

void TestFloppySpan::oneDiskSet()
{
    const QString tree = m_work.filePath(QStringLiteral("one/tree"));
    // Far below the 1,457,664 bytes of a disk, so the set is created as a spanned one but ends on
    // its first disk.
    const QMap<QString, QByteArray> files = makeTree(tree, 300000);
    FloppyImages images(m_work.filePath(QStringLiteral("one/images")));
    const QString disk = images.blank(QStringLiteral("disco1.img"));
    FloppyDrive drive;
    Operator writer(drive);
    // Only one disk can be given. A wrong request for a second would be cancelled and make the
    // writing fail.
    writer.choose = byDisk({disk});
    writeSet(drive, writer, tree, files.keys());
    QCOMPARE(writer.prompts.size(), 1);
    QCOMPARE(FloppyImages::label(disk), QStringLiteral("PKBACK# 001"));
    const QByteArray volume = volumeOn(disk);
    // A set that fits on one disk carries the one-disk marker and reads as one archive.
    QCOMPARE(volume.left(4), QByteArray("PK00"));
    Operator reader(drive);
    reader.choose = byDisk({disk});
    // The same disk goes back in and no other is needed, so the mode is none and reading must not
    // ask for anything.
    QCOMPARE(readSet(drive, reader, disk, zip::MultiDisk::none), files);
    QCOMPARE(reader.prompts.size(), 0);

    const QString copy = m_work.filePath(QStringLiteral("one/pacco.zip"));
    // The volume is taken off the disk unchanged. unzip has to accept it with the one-disk marker
    // still in front.
    writeFile(copy, volume);
    const QString unzip = tool(QStringLiteral("unzip"));
    QVERIFY2(!unzip.isEmpty(), "unzip is missing: scripts/ensure-deps installs it");
    const ToolRun t = run(unzip, {QStringLiteral("-t"), copy});
    QVERIFY2(t.exitCode == 0, t.output.constData());
    // With -p unzip sends the bare data of the entry to its output, so the output can be compared
    // with the file byte for byte.
    const ToolRun p = run(unzip, {QStringLiteral("-p"), copy, QStringLiteral("uno.bin")});
    QCOMPARE(p.output, files.value(QStringLiteral("uno.bin")));
}

void TestFloppySpan::promptCodes_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<zip::DiskRequest>("request");  // of the prompt that follows the faulty disk

    QTest::newRow("file already there") << Fault::FileThere << zip::DiskRequest::fileExists;
    QTest::newRow("write-protected") << Fault::WriteProtected << zip::DiskRequest::writeProtected;
    // A disk that cannot be read as DOS gives the same reason as a protected one: the two cases
    // share one code.
    QTest::newRow("not a DOS disk") << Fault::NotDos << zip::DiskRequest::writeProtected;
    QTest::newRow("root folder full") << Fault::RootFull << zip::DiskRequest::cannotCreate;
    // A folder already has the name pacco.zip, so no file of that name can be made. This is a
    // different reason from fileExists, where overwriting would help.
    QTest::newRow("folder of the archive's name") << Fault::FolderOfTheName << zip::DiskRequest::cannotCreate;
    // The drive has to accept a path without an image for this row to pass: a false answer from
    // the callback would end the writing as cancelled instead of bringing a second prompt.
    QTest::newRow("no disk") << Fault::NoDisk << zip::DiskRequest::write;
    QTest::newRow("full disk") << Fault::FullDisk << zip::DiskRequest::write;
    // Disk 1 holds a file named pacco.zip too, yet the expected reason is write and not
    // fileExists. Offering to overwrite here would destroy volume 1 of the set being written.
    QTest::newRow("disk 1 left in the drive") << Fault::SameDiskAgain << zip::DiskRequest::write;
}

// Disk 2 is first answered with a faulty disk; the prompt that follows says what is wrong, and
// a good disk then takes volume 2. The faulty disk keeps what it held.
void TestFloppySpan::promptCodes()
{
    QFETCH(Fault, fault);
    QFETCH(zip::DiskRequest, request);

    // Every row works in a folder named after its tag, so images with the same name do not get in
    // each other's way.
    const QString base = m_work.filePath(QStringLiteral("codes/%1").arg(QTest::currentDataTag()));
    const QString tree = base + QStringLiteral("/tree");
    // Two disks hold 2,915,328 bytes, less than the 3,000,000 here, so the set goes on to a third
    // disk. The faulty one is thus met in the middle of the set, with a good volume before and
    // after it.
    const QMap<QString, QByteArray> files = makeTree(tree, 3 * 1000 * 1000);
    FloppyImages images(base + QStringLiteral("/images"));
    const QStringList good{images.blank(QStringLiteral("1.img")), images.blank(QStringLiteral("2.img")),
                           images.blank(QStringLiteral("3.img"))};
    QString faulty;
    switch (fault) {
    case Fault::FileThere:
        faulty = images.blank(QStringLiteral("x.img"));
        FloppyImages::put(faulty, "vecchio", QStringLiteral("pacco.zip"));
        break;
    case Fault::WriteProtected:
        faulty = images.readOnly(QStringLiteral("x.img"));
        break;
    case Fault::NotDos:
        faulty = images.notDos(QStringLiteral("x.img"));
        break;
    case Fault::RootFull:
        faulty = images.rootFull(QStringLiteral("x.img"));
        break;
    case Fault::FolderOfTheName:
        faulty = images.withFolder(QStringLiteral("x.img"), QStringLiteral("pacco.zip"));
        break;
    case Fault::NoDisk:
        // Only the path is taken; no image is made there.
        faulty = images.path(QStringLiteral("x.img"));
        break;
    case Fault::FullDisk:
        // The second argument is the space left free, here none. partlyFullDiskTakesWhatFits uses
        // the same helper with 300 KB.
        faulty = images.filledTo(QStringLiteral("x.img"), 0);
        break;
    case Fault::SameDiskAgain:
        faulty = good[0];
        break;
    }
    // Taken before any writing. In the row with disk 1 left in, this is still the blank image,
    // which is why that row is not compared at the end.
    const QByteArray faultyBefore = FloppyImages::contents(faulty);
    // Overwriting is the answer to fileExists: the faulty disk then takes volume 2 itself.
    const QString second = fault == Fault::FileThere ? faulty : good[1];

    FloppyDrive drive;
    Operator writer(drive);
    int askedFor2 = 0;
    // The counter is captured by reference, so it counts over all prompts of the run. The first
    // request for disk 2 gets the faulty image, later ones get second. Disks 1 and 3 come from
    // good, and a number past its end gives an empty string, that is Cancel.
    writer.choose = [&](int disk, zip::DiskRequest) {
        if (disk != 2)
            return good.value(disk - 1);
        return ++askedFor2 == 1 ? faulty : second;
    };
    writeSet(drive, writer, tree, files.keys());
    if (QTest::currentTestFailed())
        return;

    // Exactly two prompts for disk 2: the ordinary one and the one that names the fault. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(writer.requestsFor(2), (QList{zip::DiskRequest::write, request}));
    QCOMPARE(writer.requestsFor(1).size(), 1);

    // There are three outcomes: the old file is replaced where overwriting was agreed, disk 1
    // holds its own volume by now, and in the other rows the faulty image must be the same byte
    // for byte.
    if (fault == Fault::FileThere) {
        QVERIFY(FloppyImages::read(faulty, QStringLiteral("pacco.zip")) != "vecchio");
    } else if (fault != Fault::SameDiskAgain) {
        QCOMPARE(FloppyImages::contents(faulty), faultyBefore);
    }
    Operator reader(drive);
    // Reading takes volume 2 from second, so in the overwriting row it comes from the image that
    // was faulty at first.
    reader.choose = byDisk({good[0], second, good[2]});
    QCOMPARE(readSet(drive, reader, good[2], zip::MultiDisk::spanned), files);
}

void TestFloppySpan::partlyFullDiskTakesWhatFits()
{
    // 3.3 MB: three blank disks would take it, not with 300 KB on the second.
    const QString tree = m_work.filePath(QStringLiteral("partly/tree"));
    // Two whole disks and the 307,200 bytes free on disk 2 make 3,222,528, less than the 3,300,000
    // to be written, so a fourth disk is needed. Three blank disks would hold 4,372,992.
    const QMap<QString, QByteArray> files = makeTree(tree, 3300 * 1000);
    FloppyImages images(m_work.filePath(QStringLiteral("partly/images")));
    QStringList disks;
    disks << images.blank(QStringLiteral("1.img")) << images.filledTo(QStringLiteral("2.img"), 300 * 1024);
    for (int d = 3; d <= 5; ++d)
        disks << images.blank(QStringLiteral("%1.img").arg(d));
    FloppyDrive drive;
    Operator writer(drive);
    writer.choose = byDisk(disks);
    writeSet(drive, writer, tree, files.keys());
    if (QTest::currentTestFailed())
        return;

    // Disk 2 takes the 300 KB it has beside its own file, and the set goes on to a fourth disk.
    QCOMPARE(writer.prompts.size(), 4);
    // The file that filled the disk beforehand is still there at its full size: 1,457,664 -
    // 307,200 leaves about 1,150,000 bytes for it. The volume was written beside it and not over
    // it.
    QVERIFY(FloppyImages::read(disks[1], QStringLiteral("pieno.bin")).size() > 1000000);
    QVERIFY(volumeOn(disks[1]).size() <= 300 * 1024);
    Operator reader(drive);
    reader.choose = byDisk(disks);
    QCOMPARE(readSet(drive, reader, disks[3], zip::MultiDisk::spanned), files);
}

void TestFloppySpan::wrongDiskWhileReading()
{
    const QString tree = m_work.filePath(QStringLiteral("wrong/tree"));
    const QMap<QString, QByteArray> files = makeTree(tree, 2 * 1000 * 1000);
    FloppyImages images(m_work.filePath(QStringLiteral("wrong/images")));
    const QStringList disks{images.blank(QStringLiteral("1.img")), images.blank(QStringLiteral("2.img"))};
    const QString empty = images.blank(QStringLiteral("vuoto.img"));
    FloppyDrive drive;
    Operator writer(drive);
    writer.choose = byDisk(disks);
    writeSet(drive, writer, tree, files.keys());
    if (QTest::currentTestFailed())
        return;

    // Asked for disk 1, the user first leaves disk 2 in, then puts in a disk without the
    // archive: both are refused and disk 1 asked for again.
    Operator reader(drive);
    int askedFor1 = 0;
    // Both wrong images can be inserted, so the callback reports success each time. Noticing that
    // the disk does not hold volume 1, and asking once more, is up to the provider and the
    // archive.
    reader.choose = [&](int disk, zip::DiskRequest) {
        if (disk != 1)
            return disks[disk - 1];
        ++askedFor1;
        return askedFor1 == 1 ? disks[1] : askedFor1 == 2 ? empty : disks[0];
    };
    QCOMPARE(readSet(drive, reader, disks[1], zip::MultiDisk::spanned), files);
    // Only the first three are compared, because reading may come back to disk 1 later. With fewer
    // than three prompts mid gives a shorter list, and the comparison fails as well.
    QCOMPARE(reader.requestsFor(1).mid(0, 3),
             (QList{zip::DiskRequest::read, zip::DiskRequest::read, zip::DiskRequest::read}));
}

void TestFloppySpan::cancelledPrompts()
{
    const QString tree = m_work.filePath(QStringLiteral("cancel/tree"));
    const QMap<QString, QByteArray> files = makeTree(tree, 2 * 1000 * 1000);
    FloppyImages images(m_work.filePath(QStringLiteral("cancel/images")));
    const QStringList disks{images.blank(QStringLiteral("1.img")), images.blank(QStringLiteral("2.img"))};
    FloppyDrive drive;
    {
        Operator writer(drive);
        writer.choose = [&](int disk, zip::DiskRequest) { return disk == 1 ? disks[0] : QString(); };
        try {
            writeSet(drive, writer, tree, files.keys());
            // Reached only when nothing was thrown, that is when a set without its second disk
            // passed for complete.
            QFAIL("the set was written without disk 2");
        } catch (const zip::CZipException& e) {
            QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
        }
        // The second image was not put in the drive, so it has to be as blank as before.
        QCOMPARE(FloppyImages::files(disks[1]), QStringList());
    }
    Operator writer(drive);
    // Disk 1 has been through the cancelled run. byDisk ignores the reason for a prompt, so a
    // question about a file already there gets the same image again, which means overwrite.
    writer.choose = byDisk(disks);
    writeSet(drive, writer, tree, files.keys());
    Operator reader(drive);
    // The last disk is given whenever it is asked for, so opening can succeed and the cancel falls
    // on the request for disk 1.
    reader.choose = [&](int disk, zip::DiskRequest) { return disk == 2 ? disks[1] : QString(); };
    try {
        readSet(drive, reader, disks[1], zip::MultiDisk::spanned);
        QFAIL("the set was read without disk 1");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
    }
}

void TestFloppySpan::volumesStagedInThePrivateFolder()
{
    FloppyImages images(m_work.filePath(QStringLiteral("staging/images")));
    const QStringList disks{images.blank(QStringLiteral("1.img")), images.blank(QStringLiteral("2.img"))};
    FloppyDrive drive;
    Operator op(drive);
    op.choose = byDisk(disks);
    // Declared outside the block, so the path is still known after the provider is gone.
    QString staging;
    {
        auto provider = std::make_shared<FloppyVolumeProvider>(drive, archiveOnFloppy);
        staging = provider->stagingFolder();
        // The slash at the end makes sure that the folder lies inside the private one; without it
        // a neighbour whose name merely starts the same would pass.
        QVERIFY(staging.startsWith(PrivateRuntime::temporaryFolder() + QLatin1Char('/')));
        zip::Archive zip;
        zip.setVolumeProvider(provider);
        zip.setDiskChangeCallback(op.callback());
        zip.open(archiveOnFloppy.toStdString(), zip::OpenMode::createSpanned, 0);
        const QByteArray data = randomBytes(2000 * 1000, 3);
        zip::EntryInfo header;
        header.name = "dati.bin";
        QVERIFY(zip.openNewEntry(header, 0));
        QVERIFY(zip.writeNewEntry(data.constData(), size_t(data.size())));
        QVERIFY(zip.closeNewEntry());
        zip.close();
        // A volume on its disk is no longer kept on the hard disk.
        QCOMPARE(QDir(staging + QStringLiteral("/write")).entryList(QDir::Files | QDir::Hidden), QStringList());
        // 2,000,000 stored bytes take two disks, so there were two volumes that could have been
        // left behind in the staging folder.
        QCOMPARE(op.prompts.size(), 2);
    }
    // At the end of the block the archive goes first, then the last reference to the provider, and
    // the staging folder has to disappear with it.
    QVERIFY(!QFileInfo::exists(staging));
}

QTEST_GUILESS_MAIN(TestFloppySpan)
#include "tst_floppy_span.moc"
