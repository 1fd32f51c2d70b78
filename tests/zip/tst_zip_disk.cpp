// What extraction and adding do to the files on disk: an old file survives a failed overwrite,
// links come back as links and are never written through, times name the same moment in every
// time zone, Unix modes and empty folders are kept, and folders made for entries that failed go.
#include "Archive.h"
#include "RawZipBuilder.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ZipTestSupport;

namespace {

// Makes small archives with the layer itself, with RawZipBuilder or with peer tools, extracts them
// into temporary folders and examines the bytes, names, links, times and modes found there.
// RawZipBuilder serves where a header has to hold a chosen or false value. The exchange with peers
// runs both ways over one small tree, made by makeLinuxTree and checked by checkLinuxTree. Time
// zone, umask, file size limit and signal handler belong to the whole process, so the tests change
// them for a short stretch, put them back and cannot run side by side in threads.
const QByteArray oldContent = "the file the user had before\n";

// A time zone for the rest of a scope, as a user elsewhere has it.
class TimeZone {
public:
    // qgetenv returns an empty value both for an empty and for an unset TZ, so whether it was set
    // is kept apart. Both are read before the body overwrites the variable.
    explicit TimeZone(const char* zone) : m_old(qgetenv("TZ")), m_bHad(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone, and functions such as localtime_r need not
        // read TZ again by themselves.
        tzset();
    }
    ~TimeZone()
    {
        // A TZ that was not set has to be removed, not left empty: an empty value can mean UTC
        // instead of the system's zone.
        if (m_bHad)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_bHad;
};

// Files written past this size fail as on a full disk, for the rest of a scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // By default this signal ends the process at the first write past the limit. Ignored, it
        // lets the write fail with an error that the extraction can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit alone. The hard one stays, because a process without privileges
        // could not raise it again in the destructor.
        const struct rlimit limit = {bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The handler comes back after the limit, so no write can meet the low limit while the
        // signal is deadly again.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Hidden and system entries are included so that a temporary file under any name, or a broken
// link, shows up. Sorting by name lets callers compare with a fixed list.
QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// An archive of one entry "doc.txt" written by the layer itself.
void writeArchive(const QString& archive, const QByteArray& content, const std::string& password = {},
                  zip::Encryption encryption = zip::Encryption::traditional)
{
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::create);
    zip.setPassword(password);
    zip.setEncryption(encryption);
    zip::EntryInfo header;
    header.name = "doc.txt";
    QVERIFY(zip.openNewEntry(header, 6));
    QVERIFY(zip.writeNewEntry(content.constData(), static_cast<size_t>(content.size())));
    QVERIFY(zip.closeNewEntry());
    zip.close();
}

// Where the stored data of the first entry begins.
qsizetype firstEntryData(const QByteArray& bytes)
{
    // A local header has 30 fixed bytes, with the name length at 26 and the extra field length at
    // 28, low byte first. For "doc.txt" without an extra field the data begins at 30 + 7 + 0 = 37.
    // The casts keep bytes above 127 from turning negative.
    const auto at = [&](int pos) { return uchar(bytes[pos]) | (uchar(bytes[pos + 1]) << 8); };
    return 30 + at(26) + at(28);
}

// Marks the entry as made on Unix: host 3 in the high byte of the version, the mode in the upper
// 16 bits of the attributes. The mode includes the file type, so 0100644 is a regular file and
// 0120777 a link whose content is its target.
RawZipBuilder::Entry unixEntry(const QByteArray& name, const QByteArray& content, uint32_t mode)
{
    RawZipBuilder::Entry e;
    e.name = name;
    e.content = content;
    e.versionMadeBy = (3 << 8) | 30;
    e.externalAttributes = mode << 16;
    return e;
}

// The header ends in a length of 5, low byte first, and a flags byte of 1 that announces the
// modification time alone. One flags byte and four time bytes make up the 5.
QByteArray extendedTimestamp(uint32_t seconds)
{
    QByteArray field = QByteArray::fromHex("5554050001");
    for (int i = 0; i < 4; ++i)
        field.append(char((seconds >> (8 * i)) & 0xff));
    return field;
}

// NTFS time counts steps of 100 ns from 1601, which is 11644473600 seconds before 1970. The
// field's length of 0x20 is 32: 4 reserved bytes, 4 for the inner tag and size, and 24 for three
// times.
QByteArray ntfsTimes(qint64 seconds, quint32 hundredNanoseconds)
{
    const quint64 filetime = quint64(seconds + 11644473600LL) * 10000000ULL + hundredNanoseconds;
    QByteArray field = QByteArray::fromHex("0a002000"
                                           "00000000"
                                           "01001800");
    // The field holds modification, access and creation time. All three get the same moment, 8
    // bytes each, lowest byte first.
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 8; ++i)
            field.append(char((filetime >> (8 * i)) & 0xff));
    return field;
}

// lstat gives the time of a link itself, not of its target. If the path is missing the result
// stays zero, which matches none of the moments expected here.
struct timespec modificationOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// The result includes the file type bits, so callers mask it with 0777, or with 07777 where the
// special bits matter. A missing path gives 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

}  // namespace

// Qt Test pairs a slot ending in _data with the slot of the same name without that ending and runs
// the latter once per row. The other slots run once.
class TestZipDisk : public QObject {
    Q_OBJECT

private slots:
    void failedOverwriteKeepsTheOldFile_data();
    void failedOverwriteKeepsTheOldFile();
    void killedExtractionKeepsTheOldFile();
    void linkEntriesAreLinks();
    void neverWritesThroughALink_data();
    void neverWritesThroughALink();
    void timeFields_data();
    void timeFields();
    void timesAcrossTimeZones();
    void unixModesAreKept();
    void entryKinds_data();
    void entryKinds();
    void emptyFoldersAreStored();
    void foldersMadeForNothingGo();
    void peersReadWhatWeWrite_data();
    void peersReadWhatWeWrite();
    void weReadWhatPeersWrite_data();
    void weReadWhatPeersWrite();
};

namespace {

// An even second, which the MS-DOS time with its steps of two seconds can hold. It falls in
// summer, when Rome is two hours ahead of UTC, so a local time taken for UTC shows as 7200 seconds
// of difference.
const time_t treeMoment = 1718447400;

// What Linux files carry, on disk: a script, a plain file in a folder, an empty folder and, when
// asked, a link, all with one modification time.
void makeLinuxTree(const QString& tree, bool withLink)
{
    writeFile(tree + "/script.sh", "#!/bin/sh\necho ciao\n");
    writeFile(tree + "/dati/testo.txt", text(5000));
    QDir().mkpath(tree + "/vuota");
    // The modes are set explicitly because those of newly created files depend on the umask of
    // whoever runs the test.
    QCOMPARE(::chmod(QFile::encodeName(tree + "/script.sh").constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(tree + "/dati/testo.txt").constData(), 0640), 0);
    if (withLink)
        QVERIFY(QFile::link("script.sh", tree + "/collegamento"));
    // The first is the access time, the second the modification time. They are set last, since
    // writing to a file would change them again.
    const struct timespec times[2] = {{treeMoment, 0}, {treeMoment, 0}};
    // With AT_SYMLINK_NOFOLLOW the link itself gets the time. Without a link that call fails, and
    // its result is deliberately not looked at.
    for (const char* name : {"script.sh", "dati/testo.txt", "collegamento"})
        ::utimensat(AT_FDCWD, QFile::encodeName(tree + "/" + name).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Gives the zone to the child process alone, so the zone of the test process does not change. True
// means that the program ended by itself with code 0 within 120 seconds.
bool runIn(const char* zone, const QString& program, const QStringList& args, const QString& folder = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", zone);
    QProcess p;
    p.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What a peer keeps of what Linux files carry.
struct PeerKeeps {
    bool time = true;
    bool mode = true;
    bool link = true;
};

// Contents and the empty folder are required from whoever made the files. Modes, time and link are
// checked only as far as keeps allows, and the link only if the tree had one.
void checkLinuxTree(const QString& out, const PeerKeeps& keeps, bool withLink)
{
    QCOMPARE(readFile(out + "/dati/testo.txt"), text(5000));
    QVERIFY(QFileInfo(out + "/vuota").isDir());
    if (keeps.mode) {
        QCOMPARE(modeOf(out + "/script.sh") & 0777, mode_t(0755));
        QCOMPARE(modeOf(out + "/dati/testo.txt") & 0777, mode_t(0640));
    }
    if (keeps.time)
        QCOMPARE(modificationOf(out + "/script.sh").tv_sec, treeMoment);
    if (withLink && keeps.link) {
        QVERIFY(QFileInfo(out + "/collegamento").isSymLink());
        // Qt returns the target as an absolute path, so the stored "script.sh" is compared with
        // the full path of the script inside out.
        QCOMPARE(QFile::symLinkTarget(out + "/collegamento"), QFileInfo(out + "/script.sh").absoluteFilePath());
    }
}

}  // namespace

void TestZipDisk::failedOverwriteKeepsTheOldFile_data()
{
    // The value chooses how the archive is spoiled or the extraction hindered in the test below.
    QTest::addColumn<QString>("damage");
    QTest::newRow("CRC error") << "crc";
    QTest::newRow("wrong password that passes the check byte") << "password";
    QTest::newRow("AES authentication fails") << "aes";
    QTest::newRow("disk full") << "full";
    QTest::newRow("data cut short") << "cut";
}

// Whatever makes an entry fail halfway, the file that was there stays byte for byte, and nothing
// half-written is left beside it under any name.
void TestZipDisk::failedOverwriteKeepsTheOldFile()
{
    QFETCH(QString, damage);
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    // The random half hardly shrinks, so about 200000 bytes remain even when compressed. That puts
    // the spoiled byte 5000 well inside the data, and the extracted file far above the limit of
    // 65536.
    const QByteArray content = randomBytes(200000, 3) + text(200000);
    std::string password;
    if (damage == "cut") {
        // The directory promises less data than the stream needs: it ends in the middle.
        RawZipBuilder builder;
        RawZipBuilder::Entry e;
        e.name = "doc.txt";
        e.content = content;
        e.deflate = true;
        e.compressedSize = uint32_t(RawZipBuilder::rawDeflate(content).size() / 2);
        builder.add(e);
        writeFile(archive, builder.build());
    } else {
        if (damage == "password" || damage == "aes")
            password = "giusta";
        writeArchive(archive, content, password,
                     damage == "aes" ? zip::Encryption::aes256 : zip::Encryption::traditional);
    }
    if (damage == "crc" || damage == "aes") {
        QByteArray bytes = readFile(archive);
        const qsizetype at = firstEntryData(bytes) + 5000;
        // XOR with a mask that is not zero changes the byte whatever it held.
        bytes[at] = char(bytes[at] ^ 0x55);
        writeFile(archive, bytes);
    }

    const QString dest = work.filePath("dest");
    writeFile(dest + "/doc.txt", oldContent);
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    if (damage == "password") {
        // One password in 256 passes the traditional check byte and decrypts to garbage.
        for (int n = 0;; ++n) {
            // The right password is "giusta", so any candidate is wrong. The loop stops at the
            // first one that the check on entry 0 lets through, on average after some 256 tries,
            // and the failure then has to come from the data itself.
            password = "sbagliata" + std::to_string(n);
            zip.setPassword(password);
            if (zip.passwordFits(0))
                break;
        }
    } else {
        zip.setPassword(password);
    }
    bool raised = false;
    try {
        // Built in place, because the destructor of a temporary would lift the limit at once. As a
        // local of the try block it ends before the checks below read and write again.
        const std::optional<FileSizeLimit> limit =
            damage == "full" ? std::optional<FileSizeLimit>(std::in_place, 65536) : std::nullopt;
        zip.extractEntry(0, dest.toStdString(), true);
    } catch (const zip::CZipException&) {
        raised = true;
    }
    // Without an exception the extraction would have counted as a success, and the old file would
    // be no proof of anything.
    QVERIFY(raised);
    QCOMPARE(readFile(dest + "/doc.txt"), oldContent);
    // A temporary file that stayed behind would appear here as a second name.
    QCOMPARE(namesIn(dest), QStringList{"doc.txt"});
}

// A kill in the middle of an entry leaves the old file as it was: the new one grows under a
// temporary name until it is whole.
void TestZipDisk::killedExtractionKeepsTheOldFile()
{
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    // 16 << 20 is 16 MiB, repeated 8 times 128 MiB: enough work for the parent to notice the new
    // file and kill the child before the end.
    writeArchive(archive, text(16 << 20).repeated(8));
    const QString dest = work.filePath("dest");
    writeFile(dest + "/doc.txt", oldContent);
    // A real process is needed, since SIGKILL leaves no chance for destructors or handlers to tidy
    // up.
    const pid_t child = ::fork();
    // The child leaves through _exit, so its copy of the QTemporaryDir does not delete the folder
    // that the parent is still using.
    if (child == 0) {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        zip.extractEntry(0, dest.toStdString(), true);
        ::_exit(0);
    }
    // Has to come before the kill: a failed fork returns -1, and kill with -1 would signal every
    // process the user may signal.
    QVERIFY(child > 0);
    // Killed once the new file has started.
    QElapsedTimer waited;
    waited.start();
    // The old file is one name, so a second one shows that writing has begun. The wait gives up
    // after 20 seconds.
    while (namesIn(dest).size() < 2 && waited.elapsed() < 20000)
        ::usleep(200);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by itself has already replaced the file, and the check after this one
    // would then mean nothing.
    QVERIFY2(WIFSIGNALED(status), "the extraction ended before it could be killed");
    // Nothing is said about other names in the folder, because a killed process cannot remove its
    // temporary file.
    QCOMPARE(readFile(dest + "/doc.txt"), oldContent);
}

// Links stored by the peers come back as links with their targets, not as small files.
void TestZipDisk::linkEntriesAreLinks()
{
    QTemporaryDir work;
    const QString tree = work.filePath("albero");
    writeFile(tree + "/bersaglio.txt", "contenuto");
    QDir().mkpath(tree + "/cartella");
    QVERIFY(QFile::link("bersaglio.txt", tree + "/collegamento"));
    QVERIFY(QFile::link("cartella", tree + "/alla-cartella"));
    // A broken link with an absolute target: extraction has to store the text of the target
    // without needing it to exist.
    QVERIFY(QFile::link("/non/esiste", tree + "/pendente"));
    RawZipBuilder builder;
    // The links come before the file they name, so they must be made while their target is not
    // there yet.
    builder.add(unixEntry("collegamento", "bersaglio.txt", 0120777));
    builder.add(unixEntry("alla-cartella", "cartella", 0120777));
    builder.add(unixEntry("pendente", "/non/esiste", 0120777));
    builder.add(unixEntry("bersaglio.txt", "contenuto", 0100644));
    QStringList archives{work.filePath("grezzo.zip")};
    writeFile(archives[0], builder.build());
    if (!tool("zip").isEmpty()) {
        archives << work.filePath("zip-y.zip");
        // The option y makes zip store links as links instead of the files they point to.
        QCOMPARE(run(tool("zip"), {"-qry", archives.last(), "."}, tree).exitCode, 0);
    }
    for (const QString& archive : archives) {
        const QString dest = work.filePath("dest-" + QFileInfo(archive).baseName());
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        for (int i = 0; i < zip.entryCount(); ++i)
            zip.extractEntry(i, dest.toStdString(), true);
        for (const char* link : {"collegamento", "alla-cartella", "pendente"}) {
            const QFileInfo info(dest + "/" + link);
            QVERIFY2(info.isSymLink(), link);
            // Qt returns absolute targets, so the tree's path is exchanged for that of dest.
            // "/non/esiste" does not contain the tree's path and stays as it is.
            QCOMPARE(info.symLinkTarget(), QFileInfo(tree + "/" + link).symLinkTarget().replace(tree, dest));
        }
        // Reads through the link, so it succeeds only if the link leads to the copy of the file
        // extracted beside it.
        QCOMPARE(readFile(dest + "/collegamento"), QByteArray("contenuto"));
    }
}

void TestZipDisk::neverWritesThroughALink_data()
{
    QTest::addColumn<bool>("linkInArchive");
    // Put directly in front of "sub", hence the slash at the end: "cartella/" gives
    // "cartella/sub".
    QTest::addColumn<QString>("folder");  // where the link lies below the destination
    QTest::newRow("a link already in the destination") << false << "";
    QTest::newRow("a link made by the same extraction") << true << "";
    // Past a folder already made, the path is resolved in one call that must refuse it too.
    QTest::newRow("a link already there, in a folder") << false << "cartella/";
    QTest::newRow("a link made by the same extraction, in a folder") << true << "cartella/";
}

// An entry whose path passes through a link is refused, whoever made the link; nothing lands
// outside the destination, and the rest is written.
void TestZipDisk::neverWritesThroughALink()
{
    QFETCH(bool, linkInArchive);
    QFETCH(QString, folder);
    QTemporaryDir work;
    const QString outside = work.filePath("altrove");
    QDir().mkpath(outside);
    const QString dest = work.filePath("dest");
    QDir().mkpath(dest + "/" + folder);
    const QByteArray sub = (folder + "sub").toUtf8();
    RawZipBuilder builder;
    // The same link comes either from the archive, as its first entry, or is already on disk
    // before the extraction.
    if (linkInArchive)
        builder.add(unixEntry(sub, outside.toUtf8(), 0120777));
    else
        QVERIFY(QFile::link(outside, dest + "/" + sub));
    builder.add(unixEntry(sub + "/t.txt", "fuori", 0100644));
    // Needs a further folder below the link, so making folders has to be refused as well as
    // writing the file. The letters outside ASCII take the name through its conversion too.
    builder.add(unixEntry(sub + "/più/giù.txt", "fuori", 0100644));
    builder.add(unixEntry("dentro.txt", "dentro", 0100644));
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < zip.entryCount(); ++i)
        targets.push_back({i, zip.entry(i)->name});
    const auto outcomes = zip.extractTo(targets, dest.toStdString());
    // If the link is an entry it has outcome 0 and the refused ones are 1 and 2. If it was on disk
    // they are 0 and 1.
    const size_t first = linkInArchive ? 1 : 0;
    for (size_t k = first; k < first + 2; ++k) {
        QCOMPARE(outcomes[k].kind, zip::Archive::ExtractOutcome::refused);
        QCOMPARE(outcomes[k].cause, int(zip::ZipCause::throughLink));
    }
    QCOMPARE(outcomes.back().kind, zip::Archive::ExtractOutcome::written);
    QVERIFY(namesIn(outside).isEmpty());
    QCOMPARE(readFile(dest + "/dentro.txt"), QByteArray("dentro"));
    // The link must still be there: it may not be swapped for a real folder to make room for the
    // refused entries.
    QVERIFY(QFileInfo(dest + "/" + sub).isSymLink());
    // A link at the target's own place is replaced, never followed.
    writeFile(outside + "/segreto.txt", oldContent);
    QVERIFY(QFile::remove(dest + "/dentro.txt"));
    QVERIFY(QFile::link(outside + "/segreto.txt", dest + "/dentro.txt"));
    // The last entry is "dentro.txt", whose place is now taken by a link to a file outside dest.
    QVERIFY(zip.extractEntry(zip.entryCount() - 1, dest.toStdString(), true));
    QCOMPARE(readFile(outside + "/segreto.txt"), oldContent);
    QVERIFY(!QFileInfo(dest + "/dentro.txt").isSymLink());
}

void TestZipDisk::timeFields_data()
{
    // 2024-06-15 10:30:00 UTC; the MS-DOS field says 2025-01-01 12:00 local.
    const qint64 moment = 1718447400;
    // Worked out by mktime in the zone of the machine, so the rows hold wherever the test runs.
    // The year 125 counts from 1900, the month left at 0 is January, and -1 lets mktime decide on
    // summer time.
    const time_t dosLocal = [] {
        struct tm t {};
        t.tm_year = 125;
        t.tm_mday = 1;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return mktime(&t);
    }();
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<long>("nanoseconds");
    QTest::newRow("MS-DOS only") << QByteArray() << qint64(dosLocal) << 0L;
    QTest::newRow("extended timestamp") << extendedTimestamp(quint32(moment)) << moment << 0L;
    // 1234567 steps of 100 ns are 123456700 ns, so the fraction of a second has to survive too.
    QTest::newRow("NTFS") << ntfsTimes(moment, 1234567) << moment << 123456700L;
    // The two fields differ by 60 seconds, so taking the wrong one shows.
    QTest::newRow("NTFS before the timestamp wins")
        << ntfsTimes(moment, 0) + extendedTimestamp(quint32(moment + 60)) << moment << 0L;
    // The length of 8 covers two times of four bytes: the first is zero, the second is what mid(5)
    // leaves of the extended timestamp once its id, length and flags are cut off.
    QTest::newRow("old Unix field") << QByteArray::fromHex("5558080000000000") +
                                           extendedTimestamp(quint32(moment)).mid(5)
                                    << moment << 0L;
    // The flags byte is 0 and no time follows, so the reader has to fall back on the MS-DOS field.
    QTest::newRow("timestamp without its time") << QByteArray::fromHex("5554010000") << qint64(dosLocal) << 0L;
}

void TestZipDisk::timeFields()
{
    QFETCH(QByteArray, extra);
    QFETCH(qint64, seconds);
    QFETCH(long, nanoseconds);
    QTemporaryDir work;
    RawZipBuilder builder;
    RawZipBuilder::Entry e = unixEntry("t.txt", "ora", 0100644);
    e.extra = extra;
    builder.add(e);
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    // Checks the time as read from the archive before the one on disk, so a failure tells parsing
    // from writing. The fraction of a second is compared on disk only.
    QCOMPARE(qint64(zip.entry(0)->modified()), seconds);
    QVERIFY(zip.extractEntry(0, work.filePath("dest").toStdString(), true));
    const struct timespec written = modificationOf(work.filePath("dest/t.txt"));
    QCOMPARE(qint64(written.tv_sec), seconds);
    QCOMPARE(long(written.tv_nsec), nanoseconds);
}

// An archive made in Rome extracts with the same times on a machine in UTC, through this layer
// and through the peers, both ways.
void TestZipDisk::timesAcrossTimeZones()
{
    QTemporaryDir work;
    const QString file = work.filePath("sorgente/ora.txt");
    writeFile(file, "ora");
    const time_t moment = 1718447400;
    const struct timespec times[2] = {{moment, 0}, {moment, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    const QString ours = work.filePath("nostro.zip");
    {
        // Lives for this block alone, so the archive is made in Rome's time and the zone is put
        // back before the peers run.
        const TimeZone rome("Europe/Rome");
        zip::Archive zip;
        zip.open(ours.toStdString(), zip::OpenMode::create);
        QCOMPARE(zip.addFiles({{file.toStdString(), "ora.txt"}}, 6)[0], zip::Archive::AddOutcome::added);
        zip.close();
    }
    QStringList archives{ours};
    QProcessEnvironment rome = QProcessEnvironment::systemEnvironment();
    rome.insert("TZ", "Europe/Rome");
    QProcessEnvironment utc = QProcessEnvironment::systemEnvironment();
    utc.insert("TZ", "UTC");
    // Takes a whole environment, so the peers get their zone without any change to that of this
    // process.
    const auto runIn = [](const QProcessEnvironment& env, const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    if (!tool("zip").isEmpty()) {
        archives << work.filePath("zip.zip");
        // The option j drops the folders from the stored name, which leaves the "ora.txt" looked
        // for below.
        QVERIFY(runIn(rome, tool("zip"), {"-qj", archives.last(), file}));
    }
    if (!tool("7zz").isEmpty()) {
        archives << work.filePath("7zz.zip");
        QVERIFY(runIn(rome, tool("7zz"), {"a", "-tzip", "-bso0", archives.last(), file}));
    }
    // Stays until the end of the test, so the extractions through the layer run in another zone
    // than the one the archives were made in.
    const TimeZone elsewhere("UTC");
    for (const QString& archive : archives) {
        const QString dest = work.filePath("dest-" + QFileInfo(archive).baseName());
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        QVERIFY(zip.extractEntry(0, dest.toStdString(), false));
        QVERIFY2(modificationOf(dest + "/ora.txt").tv_sec == moment, qPrintable(archive));
    }
    // The other direction: the archive made here in Rome, unpacked by peers that run in UTC.
    for (const QString& peer : {QStringLiteral("unzip"), QStringLiteral("7zz")}) {
        if (tool(peer).isEmpty())
            continue;
        const QString dest = work.filePath("da-" + peer);
        // 7zz wants the folder joined to -o without a space, while unzip takes it as a separate
        // argument.
        const QStringList args =
            peer == "unzip" ? QStringList{"-q", ours, "-d", dest} : QStringList{"x", "-bso0", "-o" + dest, ours};
        QVERIFY(runIn(utc, tool(peer), args));
        QVERIFY2(modificationOf(dest + "/ora.txt").tv_sec == moment, qPrintable(peer));
    }
}

// Every added file keeps its Unix mode, whatever name it is stored under; extraction gives it
// back less set-user-id, set-group-id and sticky, through the umask, as the peers do.
void TestZipDisk::unixModesAreKept()
{
    QTemporaryDir work;
    const struct Case {
        const char* name;
        mode_t mode;
        // What is left after the special bits are dropped and the umask of 022 is applied: 04755
        // becomes 0755, and 0444 loses nothing.
        mode_t expected;
    } cases[] = {{"script.sh", 0755, 0755},
                 {"privato.txt", 0600, 0600},
                 {"sola-lettura.txt", 0444, 0444},
                 {"setuid", 04755, 0755}};
    std::vector<zip::Archive::FileToAdd> files;
    for (const Case& c : cases) {
        const QString path = work.filePath(QStringLiteral("sorgente/") + c.name);
        writeFile(path, "#!/bin/sh\n");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        files.push_back({path.toStdString(), std::string("sotto/") + c.name});
    }
    const QString archive = work.filePath("modi.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        zip.addFiles(files, 6);
        zip.close();
    }
    // A fixed umask makes the expected modes independent of the user's own. The old value is kept
    // and set again at the end.
    const mode_t mask = ::umask(022);
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    const QString dest = work.filePath("dest");
    for (int i = 0; i < zip.entryCount(); ++i) {
        // The archive holds the full mode, with 04000 for the set-user-id file; it is extraction
        // that drops it. Entry i is case i because the files were added in that order.
        QCOMPARE((zip.entry(i)->externalAttributes >> 16) & 07777, uint32_t(cases[i].mode));
        QVERIFY(zip.extractEntry(i, dest.toStdString(), true));
        QCOMPARE(modeOf(dest + "/sotto/" + cases[i].name) & 07777, cases[i].expected);
    }
    if (!tool("unzip").isEmpty()) {
        QCOMPARE(run(tool("unzip"), {"-q", archive, "-d", work.filePath("unzip")}).exitCode, 0);
        QCOMPARE(modeOf(work.filePath("unzip/sotto/script.sh")) & 0777, mode_t(0755));
    }
    ::umask(mask);
}

void TestZipDisk::entryKinds_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<uint>("attributes");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    const QByteArray data = "dati che non vanno persi";
    // The mode says regular file and the MS-DOS bit 0x10 says folder. On a Unix entry the mode has
    // to win, or the data would be lost.
    QTest::newRow("Unix file with the MS-DOS folder bit")
        << 3 << ((0100644u << 16) | 0x10) << QByteArray("f") << data << false;
    QTest::newRow("Unix folder mode") << 3 << (0040755u << 16) << QByteArray("d") << QByteArray() << true;
    QTest::newRow("MS-DOS folder bit") << 0 << 0x10u << QByteArray("d") << QByteArray() << true;
    // The same bit without data, in the row above, makes a folder. Here there is content, so a
    // file must come out.
    QTest::newRow("MS-DOS folder bit with data") << 0 << 0x10u << QByteArray("f") << data << false;
    QTest::newRow("name ending in a slash") << 0 << 0x20u << QByteArray("d/") << QByteArray() << true;
    // The upper bits look like a folder mode, but host 0 is not Unix, so they must not count.
    QTest::newRow("Unix mode from another host") << 0 << (0040755u << 16) << QByteArray("f") << data << false;
}

// What an entry makes follows its maker's rules: on Unix the mode's file type, elsewhere the
// MS-DOS folder bit; never a folder in place of data.
void TestZipDisk::entryKinds()
{
    QFETCH(int, host);
    QFETCH(uint, attributes);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QTemporaryDir work;
    RawZipBuilder builder;
    RawZipBuilder::Entry e;
    e.name = name;
    e.content = content;
    // The host goes into the high byte: 3 gives 3 * 256 + 30 = 798, and 0 gives plain 30.
    e.versionMadeBy = uint16_t((host << 8) | 30);
    e.externalAttributes = attributes;
    builder.add(e);
    writeFile(work.filePath("a.zip"), builder.build());
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(zip.isDirectory(0), folder);
    QVERIFY(zip.extractEntry(0, work.filePath("dest").toStdString(), true));
    const QFileInfo made(work.filePath("dest/" + QString::fromUtf8(name)));
    // What isDirectory answers and what extraction makes must agree, so both are compared with the
    // same expected value.
    QCOMPARE(made.isDir(), folder);
    if (!folder)
        QCOMPARE(readFile(made.filePath()), content);
}

// A folder with nothing in it is stored as a folder entry, which every peer lists.
void TestZipDisk::emptyFoldersAreStored()
{
    QTemporaryDir work;
    const QString empty = work.filePath("vuota");
    QDir().mkpath(empty);
    const QString archive = work.filePath("a.zip");
    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        QCOMPARE(zip.addFiles({{empty.toStdString(), "cartella/vuota"}}, 6)[0], zip::Archive::AddOutcome::added);
        zip.close();
    }
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    // The name was given without a final slash, and the one added marks the folder. The layer
    // shows backslashes, while the list from unzip below has the forward slashes of the stored
    // name.
    QCOMPARE(zip.entry(0)->name, std::string("cartella\\vuota\\"));
    QVERIFY(zip.isDirectory(0));
    if (!tool("unzip").isEmpty())
        QVERIFY(run(tool("unzip"), {"-l", archive}).output.contains("cartella/vuota/"));
}

// Folders that only entries which then failed needed are not left behind; a folder the archive
// holds empty is made, and folders that were there stay.
void TestZipDisk::foldersMadeForNothingGo()
{
    QTemporaryDir work;
    RawZipBuilder builder;
    builder.add(unixEntry("vuota/", {}, 0040755));
    // This folder has its own entry but is not empty in the archive, since a file lies below it.
    // It is therefore expected to go when that file fails.
    builder.add(unixEntry("dir/", {}, 0040755));
    RawZipBuilder::Entry bad = unixEntry("dir/sotto/a.txt", "contenuto", 0100644);
    // The false checksum makes the entry fail after its data has been read, when the folders for
    // it may already exist.
    bad.crc = 0xdeadbeef;
    builder.add(bad);
    RawZipBuilder::Entry alsoBad = unixEntry("esistente/nuova/b.txt", "contenuto", 0100644);
    alsoBad.crc = 0xdeadbeef;
    builder.add(alsoBad);
    writeFile(work.filePath("a.zip"), builder.build());
    const QString dest = work.filePath("dest");
    // Made before the extraction, so it has to stay although the one entry below it fails.
    QDir().mkpath(dest + "/esistente");
    zip::Archive zip;
    zip.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < zip.entryCount(); ++i)
        targets.push_back({i, zip.entry(i)->name});
    const auto outcomes = zip.extractTo(targets, dest.toStdString());
    QCOMPARE(outcomes[2].kind, zip::Archive::ExtractOutcome::failed);
    QCOMPARE(namesIn(dest), (QStringList{"esistente", "vuota"}));
    // "nuova" was made for the failed entry and must be gone, even inside a folder that itself
    // stays.
    QVERIFY(namesIn(dest + "/esistente").isEmpty());
    // Into a folder that did not exist: when nothing could be written, it is not made either.
    const QString fresh = work.filePath("nuova/dest");
    // Target 2 is the entry with the false checksum. Neither dest nor the folder "nuova" above it
    // existed, so both have to disappear again.
    zip.extractTo({targets[2]}, fresh.toStdString());
    QVERIFY(!QFileInfo::exists(work.filePath("nuova")));
}

void TestZipDisk::peersReadWhatWeWrite_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("keepsTimeAndMode");
    QTest::newRow("unzip") << "unzip" << true;
    QTest::newRow("7zz") << "7zz" << true;
    QTest::newRow("bsdtar") << "bsdtar" << true;
    // Python's zipfile sets neither times nor modes on what it extracts.
    QTest::newRow("python3") << "python3" << false;
}

// Written here in Rome, extracted by a peer in UTC: the times, modes and empty folders as they
// were on disk.
void TestZipDisk::peersReadWhatWeWrite()
{
    QFETCH(QString, peer);
    QFETCH(bool, keepsTimeAndMode);
    if (tool(peer).isEmpty())
        QSKIP("the peer is not installed");
    QTemporaryDir work;
    const QString tree = work.filePath("albero");
    // No link in this direction, which is why the final check is told not to expect one.
    makeLinuxTree(tree, false);
    const QString archive = work.filePath("nostro.zip");
    {
        const TimeZone rome("Europe/Rome");
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::create);
        const auto outcomes = zip.addFiles({{(tree + "/script.sh").toStdString(), "script.sh"},
                                            {(tree + "/dati/testo.txt").toStdString(), "dati/testo.txt"},
                                            {(tree + "/vuota").toStdString(), "vuota"}},
                                           6);
        for (const auto outcome : outcomes)
            QCOMPARE(outcome, zip::Archive::AddOutcome::added);
        zip.close();
    }
    const QString out = work.filePath("fuori");
    // bsdtar changes into the folder given with -C and needs it to exist already.
    QDir().mkpath(out);
    // The child process inherits the umask. It is put back right after the run and before the
    // first check, since a failed check would return and leave it changed.
    const mode_t mask = ::umask(022);
    QStringList args;
    if (peer == "unzip")
        args = {"-q", archive, "-d", out};
    else if (peer == "7zz")
        args = {"x", "-bso0", "-o" + out, archive};
    else if (peer == "bsdtar")
        args = {"-xf", archive, "-C", out};
    else
        args = {"-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", archive, out};
    const bool extracted = runIn("UTC", tool(peer), args);
    ::umask(mask);
    QVERIFY(extracted);
    checkLinuxTree(out, PeerKeeps{keepsTimeAndMode, keepsTimeAndMode, false}, false);
}

void TestZipDisk::weReadWhatPeersWrite_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("keepsTime");
    QTest::addColumn<bool>("keepsLink");
    QTest::newRow("zip -ry") << "zip" << true << true;
    QTest::newRow("7zz -snl") << "7zz" << true << true;
    QTest::newRow("bsdtar") << "bsdtar" << true << true;
    // Python's zipfile writes the MS-DOS time alone, in the time zone of the machine that wrote it,
    // and follows links.
    QTest::newRow("python3") << "python3" << false << false;
}

// Written by a peer in Rome, extracted here in UTC: times, modes, links and empty folders come
// back as they were on disk.
void TestZipDisk::weReadWhatPeersWrite()
{
    QFETCH(QString, peer);
    QFETCH(bool, keepsTime);
    QFETCH(bool, keepsLink);
    if (tool(peer).isEmpty())
        QSKIP("the peer is not installed");
    QTemporaryDir work;
    const QString tree = work.filePath("albero");
    makeLinuxTree(tree, true);
    const QString archive = work.filePath("altrui.zip");
    // Relative names, which is why the peer is started inside the tree. The link is listed too, so
    // that a peer able to store it does so.
    const QStringList items{"script.sh", "dati", "vuota", "collegamento"};
    QStringList args;
    if (peer == "zip")
        args = QStringList{"-qry", archive} + items;
    else if (peer == "7zz")
        args = QStringList{"a", "-tzip", "-snl", "-bso0", archive} + items;
    else if (peer == "bsdtar")
        args = QStringList{"-cf", archive, "--format", "zip"} + items;
    else
        args = {"-c",
                "import os, sys, zipfile\n"
                "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                "    for top, folders, files in os.walk('.'):\n"
                "        for name in folders + files:\n"
                "            path = os.path.join(top, name)[2:]\n"
                "            z.write(path, path)\n",
                archive};
    QVERIFY(runIn("Europe/Rome", tool(peer), args, tree));
    // Set after the peer has run in Rome, so reading and extracting happen in the other zone.
    const TimeZone elsewhere("UTC");
    const mode_t mask = ::umask(022);
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readOnly);
    const QString out = work.filePath("fuori");
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int i = 0; i < zip.entryCount(); ++i)
        targets.push_back({i, zip.entry(i)->name});
    const auto outcomes = zip.extractTo(targets, out.toStdString());
    ::umask(mask);
    // On failure the detail kept by the layer is printed, which tells why the entry was not
    // written.
    for (size_t i = 0; i < outcomes.size(); ++i)
        QVERIFY2(outcomes[i].kind == zip::Archive::ExtractOutcome::written, outcomes[i].detail.c_str());
    // Modes are expected from every peer, as Python's zipfile also stores them when it writes,
    // though it ignores them when it extracts.
    checkLinuxTree(out, PeerKeeps{keepsTime, true, keepsLink}, true);
}

QTEST_GUILESS_MAIN(TestZipDisk)
#include "tst_zip_disk.moc"
