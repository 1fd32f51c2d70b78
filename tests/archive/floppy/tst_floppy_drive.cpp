// The drive A: over mtools, on floppy images: Kerbo's paths on it, what mtools' messages mean,
// the file operations, labels, and disks that are missing, write-protected or not DOS disks.
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "FloppyPath.h"
#include "MtoolsCommand.h"
#include "PrivateRuntime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

// Qt Test stores table cells as QVariant, so a type used with addColumn and QFETCH has to be a
// registered metatype.
Q_DECLARE_METATYPE(platform::FloppyStatus)

namespace {

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file is there.
QByteArray readLocal(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does not make folders: the one that will hold the file must exist. The file is closed on return,
// so the drive's mtools processes see all of it.
bool writeLocal(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Hashes the raw image, so a change anywhere on the disk shows, not only in its files. A missing
// image hashes like an empty one, which lets the test without a disk use the same comparison.
QByteArray digest(const QString& image)
{
    return QCryptographicHash::hash(FloppyImages::contents(image), QCryptographicHash::Sha256);
}

// The disk that diskStates has to prepare for a row of its table.
enum class Disk { Blank, Missing, ReadOnly, NotDos };

}  // namespace

// Has to follow the enum's definition and stand outside the unnamed namespace, because the macro
// specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Disk)

class TestFloppyDrive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void paths_data();
    void paths();
    void mtoolsMessages_data();
    void mtoolsMessages();

    void fileOperations();
    void namesOnTheDisk();
    void failedCopyOffKeepsTheLocalFile();
    void failedCopyOnKeepsTheFileOnTheDisk();
    void folderOfTheSameName();
    void foldersAndListing();
    void labels();
    void diskStates_data();
    void diskStates();
    void configurationOfTheRun();

private:
    // One temporary folder serves the whole run and is deleted with the test object. Each test
    // keeps its images in a subfolder of its own, while the local files lie directly in here, so
    // their names must not clash with those of another test.
    QTemporaryDir m_work;
};

// Qt Test calls this first and runs none of the tests when it fails, so without mtools there is
// one clear message instead of a failure in every test.
void TestFloppyDrive::initTestCase()
{
    QVERIFY2(FloppyImages::runTool(QStringLiteral("mformat"), {QStringLiteral("--version")}),
             "mtools is missing: scripts/ensure-deps installs it");
    QVERIFY(m_work.isValid());
}

// Each row gives a path and what the four FloppyPath functions make of it. A non-empty mtools name
// is "a:/" followed by the name on the disk, also for paths that are not on the floppy.
void TestFloppyDrive::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("onFloppy");
    QTest::addColumn<QString>("nameOnDisk");
    QTest::addColumn<QString>("mtoolsName");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("root") << "A:\\pacco.zip" << true << "pacco.zip"
                          << "a:/pacco.zip"
                          << "pacco.zip";
    QTest::newRow("lower-case drive, folders") << "a:\\docs\\img\\x.zip" << true << "docs/img/x.zip"
                                               << "a:/docs/img/x.zip"
                                               << "x.zip";
    QTest::newRow("spaces and accents") << QString::fromUtf8("A:\\Già fatto.zip") << true
                                        << QString::fromUtf8("Già fatto.zip") << QString::fromUtf8("a:/Già fatto.zip")
                                        << QString::fromUtf8("Già fatto.zip");
    QTest::newRow("drive inside a path is no floppy path") << "/home/u/A:\\x.zip" << false << "home/u/A:/x.zip"
                                                           << "a:/home/u/A:/x.zip"
                                                           << "x.zip";
    QTest::newRow("another drive") << "C:\\x.zip" << false << "C:/x.zip"
                                   << "a:/C:/x.zip"
                                   << "x.zip";
    // The forward slash after the colon is what makes this no floppy path, yet the drive is still
    // taken off: the name is docs/x.zip and not a:/docs/x.zip.
    QTest::newRow("mtools' own form maps the same") << "a:/docs/x.zip" << false << "docs/x.zip"
                                                    << "a:/docs/x.zip"
                                                    << "x.zip";
    QTest::newRow("name without drive") << "pacco.zip" << false << "pacco.zip"
                                        << "a:/pacco.zip"
                                        << "pacco.zip";
    // The path is on the floppy but names no file. The mtools name has to be empty too, since
    // "a:/" would mean the root folder.
    QTest::newRow("the drive alone") << "A:\\" << true << ""
                                     << ""
                                     << "";
    // An empty name is how a pattern is refused before it gets to mtools; namesOnTheDisk checks
    // the effect on a real image.
    QTest::newRow("wildcards match nothing") << "A:\\*.zip" << true << ""
                                             << ""
                                             << "";
    QTest::newRow("question mark") << "A:\\pacc?.zip" << true << ""
                                   << ""
                                   << "";
}

void TestFloppyDrive::paths()
{
    QFETCH(QString, path);
    QFETCH(bool, onFloppy);
    QFETCH(QString, nameOnDisk);
    QFETCH(QString, mtoolsName);
    QFETCH(QString, fileName);

    QCOMPARE(FloppyPath::isOnFloppy(path), onFloppy);
    QCOMPARE(FloppyPath::nameOnDisk(path), nameOnDisk);
    QCOMPARE(FloppyPath::mtoolsName(path), mtoolsName);
    QCOMPARE(FloppyPath::fileName(path), fileName);
    // The way back is compared after the first three characters, because the row may have a small
    // drive letter: for a:\docs\img\x.zip both sides are docs\img\x.zip. Rows with an empty name
    // have nothing to turn back.
    if (onFloppy && !nameOnDisk.isEmpty())
        QCOMPARE(FloppyPath::kerboPath(nameOnDisk).mid(3), path.mid(3));
}

// Every message is classified twice, as the outcome of a read and as that of a write, since the
// same words can mean different things.
void TestFloppyDrive::mtoolsMessages_data()
{
    QTest::addColumn<QString>("messages");
    QTest::addColumn<FloppyStatus>("reading");
    QTest::addColumn<FloppyStatus>("writing");

    QTest::newRow("no floppy in a real drive")
        << "Can't open /dev/fd0: No such device or address\nCannot initialize 'A:'" << FloppyStatus::NoDisk
        << FloppyStatus::NoDisk;
    QTest::newRow("image not there") << "Can't open /x/a.img: No such file or directory\nCannot initialize 'A:'"
                                     << FloppyStatus::NoDisk << FloppyStatus::NoDisk;
    QTest::newRow("no medium") << "Can't open /dev/sdb: No medium found" << FloppyStatus::NoDisk
                               << FloppyStatus::NoDisk;
    // Only a write may take a refused permission for write protection. When reading, the same
    // message says that the image cannot be read at all, so it is a plain failure.
    QTest::newRow("no permission") << "Can't open /x/a.img: Permission denied\nCannot initialize 'A:'"
                                   << FloppyStatus::Failed << FloppyStatus::WriteProtected;
    QTest::newRow("write-protected medium")
        << "Can't open /dev/fd0: Read-only file system" << FloppyStatus::Failed << FloppyStatus::WriteProtected;
    QTest::newRow("not a DOS disk") << "init A: non DOS media\nCannot initialize 'A:'" << FloppyStatus::Unreadable
                                    << FloppyStatus::Unreadable;
    QTest::newRow("damaged") << "read error: Input/output error" << FloppyStatus::Unreadable
                             << FloppyStatus::Unreadable;
    QTest::newRow("full") << "Disk full" << FloppyStatus::DiskFull << FloppyStatus::DiskFull;
    QTest::newRow("no such file") << "mcopy: File \"a:/x.zip\" not found" << FloppyStatus::NotFound
                                  << FloppyStatus::NotFound;
    // The root folder has a fixed number of slots, so this can happen with plenty of free space;
    // it must not be reported as a full disk.
    QTest::newRow("root folder full") << "No directory slots" << FloppyStatus::Failed << FloppyStatus::Failed;
    QTest::newRow("mtools not installed")
        << "cannot run mcopy: mtools is not installed" << FloppyStatus::Failed << FloppyStatus::Failed;
}

void TestFloppyDrive::mtoolsMessages()
{
    QFETCH(QString, messages);
    QFETCH(FloppyStatus, reading);
    QFETCH(FloppyStatus, writing);

    // The second argument tells whether the command was writing.
    QCOMPARE(MtoolsCommand::classify(messages, false), reading);
    QCOMPARE(MtoolsCommand::classify(messages, true), writing);
}

// Takes one file through its whole life on a disk: absent, copied on, replaced, copied off and
// removed. After most steps the drive's answer is checked against what FloppyImages reads from the
// image by itself.
void TestFloppyDrive::fileOperations()
{
    FloppyImages images(m_work.filePath(QStringLiteral("ops")));
    const QString image = images.blank(QStringLiteral("a.img"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    const QString local = m_work.filePath(QStringLiteral("pacco.zip"));
    // 70,004 bytes end inside a cluster, and the different last four bytes would reveal a cut or
    // padded tail.
    const QByteArray content = QByteArray(70000, 'k') + QByteArray("fine");
    QVERIFY(writeLocal(local, content));

    QVERIFY(!drive.exists(QStringLiteral("A:\\pacco.zip")));
    quint64 before = 0;
    QCOMPARE(drive.freeSpace(&before), FloppyStatus::Ok);
    // Also proves the blankFreeBytes constant, on which filledTo bases its sums.
    QCOMPARE(before, FloppyImages::blankFreeBytes);

    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\pacco.zip")), FloppyStatus::Ok);
    QVERIFY(drive.exists(QStringLiteral("A:\\pacco.zip")));
    QVERIFY(drive.exists(QStringLiteral("a:\\PACCO.ZIP")));  // DOS names ignore case
    QCOMPARE(FloppyImages::read(image, QStringLiteral("pacco.zip")), content);
    quint64 after = 0;
    QCOMPARE(drive.freeSpace(&after), FloppyStatus::Ok);
    QCOMPARE(after, FloppyImages::freeBytes(image));
    QCOMPARE(before - after, quint64(70144));  // 70,004 bytes in 512-byte clusters

    // Copying again replaces the file without asking. The new one took the old one's place by a
    // rename, which writes a short name in capitals: the same name for DOS.
    QVERIFY(writeLocal(local, "nuovo"));
    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\pacco.zip")), FloppyStatus::Ok);
    QCOMPARE(FloppyImages::read(image, QStringLiteral("pacco.zip")), QByteArray("nuovo"));
    QCOMPARE(FloppyImages::files(image), QStringList{QStringLiteral("A:/PACCO.ZIP")});

    const QString back = m_work.filePath(QStringLiteral("ritorno.zip"));
    QCOMPARE(drive.copyOff(QStringLiteral("A:\\pacco.zip"), back), FloppyStatus::Ok);
    QCOMPARE(readLocal(back), QByteArray("nuovo"));
    // The copy may go through a hidden file beside the target; none may be left. QDir::Hidden is
    // needed for names with a leading dot to be listed at all.
    QCOMPARE(QDir(m_work.path()).entryList({QStringLiteral(".ritorno*")}, QDir::Hidden | QDir::Files), QStringList());

    QCOMPARE(drive.remove(QStringLiteral("A:\\pacco.zip")), FloppyStatus::Ok);
    QVERIFY(!drive.exists(QStringLiteral("A:\\pacco.zip")));
    QCOMPARE(FloppyImages::files(image), QStringList());
    // Removing a file that is already gone is an error with a text of its own, not a silent
    // success.
    QCOMPARE(drive.remove(QStringLiteral("A:\\pacco.zip")), FloppyStatus::NotFound);
    QVERIFY(!drive.lastError().isEmpty());
}

void TestFloppyDrive::namesOnTheDisk()
{
    FloppyImages images(m_work.filePath(QStringLiteral("names")));
    const QString image = images.blank(QStringLiteral("a.img"));
    // put makes the docs folder on the way.
    FloppyImages::put(image, "cartella", QStringLiteral("docs/dentro.txt"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    const QString local = m_work.filePath(QStringLiteral("nome.bin"));
    QVERIFY(writeLocal(local, "dati"));

    // A long name with spaces and accents stays as it is, not mangled to a short one.
    const QString name = QString::fromUtf8("A:\\Archivio di città.zip");
    QCOMPARE(drive.copyOn(local, name), FloppyStatus::Ok);
    QVERIFY(FloppyImages::files(image).contains(QString::fromUtf8("A:/Archivio di città.zip")));
    QVERIFY(drive.exists(name));
    // Wildcards never reach mtools, where they would match every file.
    QVERIFY(!drive.exists(QStringLiteral("A:\\*")));
    // The answer alone would not show that the archive, which the pattern matches, was spared; the
    // check after it does.
    QCOMPARE(drive.remove(QStringLiteral("A:\\*.zip")), FloppyStatus::NotFound);
    QVERIFY(drive.exists(name));
    // A file in a folder of the disk.
    QVERIFY(drive.exists(QStringLiteral("A:\\docs\\dentro.txt")));
    // The local file already exists with "dati" in it, so this also shows that copying off
    // replaces its target.
    QCOMPARE(drive.copyOff(QStringLiteral("A:\\docs\\dentro.txt"), local), FloppyStatus::Ok);
    QCOMPARE(readLocal(local), QByteArray("cartella"));
}

// Tries two failures, a file missing from a good disk and a disk missing altogether. Either way
// the local file must keep its old content, so the drive may not touch it before the copy has
// succeeded.
void TestFloppyDrive::failedCopyOffKeepsTheLocalFile()
{
    FloppyImages images(m_work.filePath(QStringLiteral("keep")));
    FloppyDrive drive;
    const QString local = m_work.filePath(QStringLiteral("tenuto.zip"));
    QVERIFY(writeLocal(local, "com'era"));

    QVERIFY(drive.insertImage(images.blank(QStringLiteral("a.img"))));
    QCOMPARE(drive.copyOff(QStringLiteral("A:\\manca.zip"), local), FloppyStatus::NotFound);
    // path only puts the name together and makes no image. insertImage accepts it all the same,
    // and the missing disk is reported by the first operation.
    QVERIFY(drive.insertImage(images.path(QStringLiteral("assente.img"))));
    QCOMPARE(drive.copyOff(QStringLiteral("A:\\manca.zip"), local), FloppyStatus::NoDisk);
    QCOMPARE(readLocal(local), QByteArray("com'era"));
    QCOMPARE(QDir(m_work.path()).entryList({QStringLiteral(".tenuto*")}, QDir::Hidden | QDir::Files), QStringList());
}

// A replacement that does not fit leaves the file that was on the disk as it was, and nothing
// half-written beside it.
void TestFloppyDrive::failedCopyOnKeepsTheFileOnTheDisk()
{
    FloppyImages images(m_work.filePath(QStringLiteral("keep-on")));
    // About 300000 bytes are left, so the 400000 of the new file cannot fit, not even in the place
    // of the seven bytes they would replace.
    const QString image = images.filledTo(QStringLiteral("a.img"), 300000);
    FloppyImages::put(image, "com'era", QStringLiteral("docs/nota.txt"));
    // Listed with hidden files included, so a temporary file left in the folder would make the
    // later comparison fail.
    const QStringList before = FloppyImages::files(image, QStringLiteral("docs"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    const QString local = m_work.filePath(QStringLiteral("grande.bin"));
    QVERIFY(writeLocal(local, QByteArray(400000, 'g')));

    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\docs\\nota.txt")), FloppyStatus::DiskFull);
    QCOMPARE(FloppyImages::read(image, QStringLiteral("docs/nota.txt")), QByteArray("com'era"));
    QCOMPARE(FloppyImages::files(image, QStringLiteral("docs")), before);

    // One that fits replaces it.
    QVERIFY(writeLocal(local, "nuova"));
    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\docs\\nota.txt")), FloppyStatus::Ok);
    QCOMPARE(FloppyImages::read(image, QStringLiteral("docs/nota.txt")), QByteArray("nuova"));
    // Compared in small letters, because replacing a file can leave its short name in capitals.
    QCOMPARE(FloppyImages::files(image, QStringLiteral("docs")).join(QLatin1Char(' ')).toLower(),
             before.join(QLatin1Char(' ')).toLower());
}

void TestFloppyDrive::foldersAndListing()
{
    FloppyImages images(m_work.filePath(QStringLiteral("list")));
    const QString image = images.withFolder(QStringLiteral("a.img"), QStringLiteral("Docs"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    QStringList names;
    QCOMPARE(drive.listAll(&names), FloppyStatus::Ok);
    // Names come back relative to the root, with forward slashes between folders and none at the
    // end.
    QCOMPARE(names, QStringList{QStringLiteral("Docs")});

    // Folders already there (in other capitals) are kept; the missing ones are made.
    QCOMPARE(drive.makeFolders(QStringLiteral("A:\\docs\\Nuova cartella\\sotto")), FloppyStatus::Ok);
    QCOMPARE(drive.makeFolders(QStringLiteral("A:\\docs\\Nuova cartella")), FloppyStatus::Ok);
    const QString local = m_work.filePath(QStringLiteral("nota.txt"));
    QVERIFY(writeLocal(local, "nota"));
    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\docs\\Nuova cartella\\nota.txt")), FloppyStatus::Ok);
    QCOMPARE(drive.listAll(&names), FloppyStatus::Ok);
    // Sorted first, so the test does not depend on the order in which the drive walks the folders.
    names.sort(Qt::CaseInsensitive);
    // The folder was asked for as docs but is listed as Docs, which shows that the existing one
    // was used and no second one made.
    QCOMPARE(names, (QStringList{QStringLiteral("Docs"), QStringLiteral("Docs/Nuova cartella"),
                                 QStringLiteral("Docs/Nuova cartella/nota.txt"),
                                 QStringLiteral("Docs/Nuova cartella/sotto")}));

    // A file in the way of a folder is not replaced.
    QCOMPARE(drive.makeFolders(QStringLiteral("A:\\docs\\Nuova cartella\\nota.txt\\x")), FloppyStatus::Failed);
    QCOMPARE(FloppyImages::read(image, QStringLiteral("docs/Nuova cartella/nota.txt")), QByteArray("nota"));

    const QString empty = images.blank(QStringLiteral("vuoto.img"));
    QVERIFY(drive.insertImage(empty));
    QCOMPARE(drive.listAll(&names), FloppyStatus::Ok);
    // The list still held the names of the previous disk, so listAll has to clear it even when it
    // finds nothing.
    QVERIFY(names.isEmpty());
    QVERIFY(drive.insertImage(images.readOnly(QStringLiteral("protetto.img"))));
    QCOMPARE(drive.makeFolders(QStringLiteral("A:\\x")), FloppyStatus::WriteProtected);
    QVERIFY(drive.insertImage(images.path(QStringLiteral("manca.img"))));
    QCOMPARE(drive.listAll(&names), FloppyStatus::NoDisk);
}

void TestFloppyDrive::folderOfTheSameName()
{
    FloppyImages images(m_work.filePath(QStringLiteral("folder")));
    const QString image = images.withFolder(QStringLiteral("a.img"), QStringLiteral("pacco.zip"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    FloppyEntry entry = FloppyEntry::None;
    // find succeeds for files and folders alike and tells them apart through entry, whereas exists
    // is true for files only.
    QCOMPARE(drive.find(QStringLiteral("A:\\pacco.zip"), &entry), FloppyStatus::Ok);
    QCOMPARE(entry, FloppyEntry::Folder);
    QVERIFY(!drive.exists(QStringLiteral("A:\\pacco.zip")));

    // mcopy alone would have copied the file into the folder, and a folder off the disk.
    const QString local = m_work.filePath(QStringLiteral("cartella.zip"));
    QVERIFY(writeLocal(local, "dati"));
    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\pacco.zip")), FloppyStatus::Failed);
    QCOMPARE(FloppyImages::files(image, QStringLiteral("pacco.zip")), QStringList());
    // Copying off sees only files, so a folder of that name counts as not found and the local file
    // stays as it was.
    QCOMPARE(drive.copyOff(QStringLiteral("A:\\pacco.zip"), local), FloppyStatus::NotFound);
    QCOMPARE(readLocal(local), QByteArray("dati"));
}

void TestFloppyDrive::labels()
{
    FloppyImages images(m_work.filePath(QStringLiteral("labels")));
    const QString image = images.blank(QStringLiteral("a.img"));
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    // Starts with some text to show that a disk without a label empties it.
    QString label = QStringLiteral("x");
    QCOMPARE(drive.label(&label), FloppyStatus::Ok);
    QCOMPARE(label, QString());

    // Eleven characters, the full length of a FAT volume label.
    QCOMPARE(drive.setLabel(QStringLiteral("pkback# 001")), FloppyStatus::Ok);
    QCOMPARE(drive.label(&label), FloppyStatus::Ok);
    // FAT keeps volume labels in capitals.
    QCOMPARE(label, QStringLiteral("PKBACK# 001"));
    QCOMPARE(FloppyImages::label(image), QStringLiteral("PKBACK# 001"));
    // The disk has a label by now, so this checks that replacing one works as well as setting the
    // first.
    QCOMPARE(drive.setLabel(QStringLiteral("pkback# 002")), FloppyStatus::Ok);
    QCOMPARE(FloppyImages::label(image), QStringLiteral("PKBACK# 002"));
}

// check is the result of looking at the disk, writable that of asking whether it can be written,
// and writing that of a real write. They differ only for the write-protected disk, which reads
// well but refuses changes.
void TestFloppyDrive::diskStates_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<FloppyStatus>("check");
    QTest::addColumn<FloppyStatus>("writable");
    QTest::addColumn<FloppyStatus>("writing");

    QTest::newRow("blank") << Disk::Blank << FloppyStatus::Ok << FloppyStatus::Ok << FloppyStatus::Ok;
    QTest::newRow("no disk") << Disk::Missing << FloppyStatus::NoDisk << FloppyStatus::NoDisk << FloppyStatus::NoDisk;
    QTest::newRow("write-protected") << Disk::ReadOnly << FloppyStatus::Ok << FloppyStatus::WriteProtected
                                     << FloppyStatus::WriteProtected;
    QTest::newRow("not a DOS disk") << Disk::NotDos << FloppyStatus::Unreadable << FloppyStatus::Unreadable
                                    << FloppyStatus::Unreadable;
}

void TestFloppyDrive::diskStates()
{
    QFETCH(Disk, disk);
    QFETCH(FloppyStatus, check);
    QFETCH(FloppyStatus, writable);
    QFETCH(FloppyStatus, writing);

    // Each row gets its own folder, because all of them call their image a.img. The row without a
    // disk needs that name to be free.
    FloppyImages images(m_work.filePath(QStringLiteral("states/%1").arg(QTest::currentDataTag())));
    QString image;
    switch (disk) {
    case Disk::Blank:
        image = images.blank(QStringLiteral("a.img"));
        break;
    case Disk::Missing:
        image = images.path(QStringLiteral("a.img"));
        break;
    case Disk::ReadOnly:
        // Not made with readOnly, since the two files have to be put on the disk before its write
        // permission goes.
        image = images.blank(QStringLiteral("a.img"));
        // With both files there, removing the one and replacing the other can only fail because of
        // the protection and not because nothing was found.
        FloppyImages::put(image, "vecchio", QStringLiteral("vecchio.zip"));
        FloppyImages::put(image, "vecchio", QStringLiteral("pacco.zip"));
        QFile::setPermissions(image, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        break;
    case Disk::NotDos:
        image = images.notDos(QStringLiteral("a.img"));
        break;
    }
    // Taken after the disk is prepared and before the drive sees it.
    const QByteArray before = digest(image);
    FloppyDrive drive;
    QVERIFY(drive.insertImage(image));
    const QString local = m_work.filePath(QStringLiteral("stato.zip"));
    QVERIFY(writeLocal(local, "nuovo"));

    QCOMPARE(drive.checkDisk(), check);
    QCOMPARE(drive.checkWritable(), writable);
    QCOMPARE(drive.copyOn(local, QStringLiteral("A:\\pacco.zip")), writing);
    // The blank disk has rightly changed by now, and the checks that follow are about refusals.
    if (writing == FloppyStatus::Ok)
        return;
    QCOMPARE(drive.setLabel(QStringLiteral("pkback# 001")), writing);
    const FloppyStatus removing = drive.remove(QStringLiteral("A:\\vecchio.zip"));
    QCOMPARE(removing, writing);
    QVERIFY(!drive.lastError().isEmpty());
    // A disk that refused a write is left exactly as it was.
    QCOMPARE(digest(image), before);
}

// Shows whose configuration mtools follows: the user's until an image is inserted, then one of the
// drive's own. The user's file must come out unchanged, and the drive's must go away with the
// drive.
void TestFloppyDrive::configurationOfTheRun()
{
    FloppyImages images(m_work.filePath(QStringLiteral("config")));
    const QString users = images.blank(QStringLiteral("utente.img"));
    FloppyImages::put(users, "u", QStringLiteral("utente.txt"));
    const QString other = images.blank(QStringLiteral("altro.img"));
    FloppyImages::put(other, "a", QStringLiteral("altro.txt"));
    // The images object has already made the config folder, which writeLocal needs.
    const QString userConfig = m_work.filePath(QStringLiteral("config/mtoolsrc"));
    const QByteArray userText = "drive a: file=\"" + QFile::encodeName(users) + "\"\n";
    QVERIFY(writeLocal(userConfig, userText));
    // Seen by the mtools processes the drive starts. FloppyImages takes the variable out of its
    // own, so its results do not depend on it.
    qputenv("MTOOLSRC", QFile::encodeName(userConfig));

    // Declared outside the block, so the path can still be checked once the drive is destroyed.
    QString configuration;
    {
        FloppyDrive drive;
        // At first the disk is the one the user's configuration names.
        QCOMPARE(drive.configuration(), QString());
        QVERIFY(drive.exists(QStringLiteral("A:\\utente.txt")));

        QVERIFY(drive.insertImage(other));
        configuration = drive.configuration();
        QCOMPARE(QFileInfo(configuration).absolutePath(), PrivateRuntime::basePath());
        QCOMPARE(drive.image(), other);
        QVERIFY(drive.exists(QStringLiteral("A:\\altro.txt")));
        QVERIFY(!drive.exists(QStringLiteral("A:\\utente.txt")));

        // A relative image is found from the working folder; a path that the configuration
        // cannot quote leaves the drive as it was.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(images.path(QString()));
        QVERIFY(drive.insertImage(QStringLiteral("utente.img")));
        // Going back before the next check proves that the drive kept an absolute path; a relative
        // one would no longer lead to the image.
        QDir::setCurrent(cwd);
        QVERIFY(drive.exists(QStringLiteral("A:\\utente.txt")));
        // The image stands between double quotes on one line of the configuration, so a quote or a
        // line break in its path would end the value early.
        QVERIFY(!drive.insertImage(images.path(QStringLiteral("con\"virgolette.img"))));
        QVERIFY(!drive.insertImage(images.path(QStringLiteral("a capo\n.img"))));
        QCOMPARE(drive.image(), users);
        QVERIFY(drive.exists(QStringLiteral("A:\\utente.txt")));
    }
    // The drive's destructor has run at the closing brace and must have deleted its configuration.
    QVERIFY(!QFile::exists(configuration));
    QCOMPARE(readLocal(userConfig), userText);
    qunsetenv("MTOOLSRC");
}

QTEST_GUILESS_MAIN(TestFloppyDrive)
#include "tst_floppy_drive.moc"
