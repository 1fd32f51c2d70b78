// Replacing one entry's data with a file: the method, level and encryption it had, every other
// entry byte for byte, crash safety, and the archives where it is refused.
#include "Archive.h"
#include "CrashSimulator.h"
#include "RecoveryTestSupport.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/time.h>
#include <zlib.h>

using namespace ZipTestSupport;
using namespace RecoveryTestSupport;

namespace {

const QString password = QStringLiteral("segreto");
// The position in this list is the entry's index in the archives makeArchive() writes:
// replaceEntry(1, ...) means "cartella/secondo.txt" because names[1] is added second. The tests
// index by number as well as by name, so a change of order here has to be followed there.
const QStringList names{"primo.txt", "cartella/secondo.txt", "terzo.bin"};

// The expected content is computed again from the name rather than kept, so the same name has to
// give the same bytes on each call. "primo.txt" has 9 characters and asks for 9 * 4000 = 36000
// bytes of text, "cartella/secondo.txt" has 20 and asks for 80000; the .bin entry gets random
// bytes, which Deflate cannot shrink.
QByteArray contentOf(const QString& name)
{
    return name.endsWith(".bin") ? randomBytes(70000, 6) : text(name.size() * 4000);
}

// The three entries as Kerbo writes them, the second at level, encrypted when a password is given.
void makeArchive(const QString& path, int level, const QString& secret = {},
                 zip::Encryption encryption = zip::Encryption::traditional)
{
    zip::Archive archive;
    archive.open(path.toStdString(), zip::OpenMode::create);
    archive.setEncryption(encryption);
    for (const QString& name : names) {
        // The password is set anew before each entry is opened, so that only names[1] is encrypted
        // and its neighbours stay plain. It has to come before openNewEntry(), since a password is
        // refused while an entry is open.
        archive.setPassword(name == names[1] ? secret.toStdString() : std::string());
        zip::EntryInfo header;
        header.name = name.toStdString();
        header.comment = name == names[1] ? "da modificare" : "";
        // The upper 16 bits carry a Unix mode, a regular file with permissions 0640, and the low
        // byte the DOS attributes, with 0x20 as the archive bit. keepsWhatTheEntryWas() checks
        // that the whole value survives a replacement.
        header.externalAttributes = (0100640u << 16) | 0x20;
        const QByteArray data = contentOf(name);
        archive.openNewEntry(header, name == names[1] ? level : 6);
        archive.writeNewEntry(data.constData(), static_cast<size_t>(data.size()));
        archive.closeNewEntry();
    }
    archive.setArchiveComment("commento");
    archive.close();
}

// The bytes of an entry in the file, from its local header to the end of its data (and
// descriptor, when it has one).
QByteArray entryBytes(const QString& path, const QString& name)
{
    const QByteArray archive = readFile(path);
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::readOnly);
    for (int i = 0; i < zip.entryCount(); ++i) {
        // The layer gives names back with "\" as the separator while callers here pass them with
        // "/", so the name is turned round before it is compared.
        if (QString::fromStdString(zip.entry(i)->name).replace('\\', '/') != name)
            continue;
        // The index in the directory says nothing of where the entry lies, so the local headers
        // are searched. The name starts 30 bytes into a header, after its fixed fields. As many
        // bytes are compared as name has, so the names in one archive must not begin with one
        // another.
        for (const qsizetype at : localHeaders(archive)) {
            if (archive.mid(at + 30, name.toUtf8().size()) != name.toUtf8())
                continue;
            // The length comes from the central directory, not from the local header, where the
            // sizes may be left at zero when a descriptor follows the data.
            const qsizetype end = dataOffset(archive, at) + static_cast<qsizetype>(zip.entry(i)->compressedSize);
            // Bit 3 of the flag, value 8, says that a descriptor follows the data. With its
            // signature it takes 16 bytes: the signature, the CRC and two sizes, 4 bytes each.
            const bool descriptor = (zip.entry(i)->flag & 8) != 0;
            return archive.mid(at, end - at + (descriptor ? 16 : 0));
        }
    }
    return {};
}

// Content of an archive as a reader sees it, for comparing the whole of it before and after a
// change. Two states are equal only if names, data and archive comment all agree; times,
// attributes and the layout of the file play no part.
struct State {
    QMap<QString, QByteArray> files;
    QString comment;
    bool operator==(const State&) const = default;
};

// Opening for writing puts back an interrupted change and removes a killed writer's copy.
State snapshot(const QString& path)
{
    zip::Archive archive;
    // The password is needed because entriesInMemory() decrypts the second entry of the archives
    // crashAtAnyWrite() makes.
    archive.setPassword(password.toStdString());
    archive.open(path.toStdString(), zip::OpenMode::readWrite);
    State s{entriesInMemory(archive), QString::fromStdString(archive.archiveComment())};
    archive.close(true);
    return s;
}

// Size that one pass of zlib gives for data at level, used as the yardstick for the level
// replaceEntry() chose. An equal size is good evidence only where other levels give a different
// one, which the caller has to check for its own data.
quint64 deflatedSize(const QByteArray& data, int level)
{
    z_stream zs{};
    // Negative window bits ask for raw Deflate without zlib's header and trailer, which is how a
    // ZIP entry holds its data; with them the size would be some bytes too large. The memory level
    // and the strategy also shape the output, so changing them here breaks the comparison by size.
    deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() needs the initialised stream, and a buffer of that size lets a single
    // deflate() call with Z_FINISH complete, so no loop is needed.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    const quint64 size = zs.total_out;
    deflateEnd(&zs);
    return size;
}

// Runs change and gives the cause of the CZipException it raises, or 0 when it goes through. A
// refusal that does not happen thus fails the caller's comparison with the expected cause instead
// of passing unseen. Exceptions of other types are not caught.
int causeOf(const std::function<void()>& change)
{
    try {
        change();
    } catch (const zip::CZipException& e) {
        return e.cause();
    }
    return 0;
}

}  // namespace

class TestZipReplace : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this after each test function and each data row, also when a failed check has
    // returned early, so an armed CrashSimulator cannot reach into the test that runs next.
    void cleanup() { zip::CrashSimulator::disarm(); }
    void keepsWhatTheEntryWas_data();
    void keepsWhatTheEntryWas();
    void entryOfAPeer();
    void refused_data();
    void refused();
    void crashAtAnyWrite();
    void progressAndCancel();
};

// Each row describes only the second entry, as makeArchive() writes the other two at level 6
// without a password. Level 0 stores the data. The encryption travels as an int and is cast back
// in the test; it has no effect in the rows without a secret.
void TestZipReplace::keepsWhatTheEntryWas_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("encryption");
    QTest::newRow("stored") << 0 << QString() << int(zip::Encryption::traditional);
    QTest::newRow("deflated") << 6 << QString() << int(zip::Encryption::traditional);
    QTest::newRow("traditional encryption") << 6 << password << int(zip::Encryption::traditional);
    QTest::newRow("AES") << 9 << password << int(zip::Encryption::aes256);
    QTest::newRow("AES, stored") << 0 << password << int(zip::Encryption::aes256);
}

// The new data goes where the old was, as the old was written; name, comment, attributes and the
// other entries stay as they were, byte for byte.
void TestZipReplace::keepsWhatTheEntryWas()
{
    QFETCH(int, level);
    QFETCH(QString, secret);
    QFETCH(int, encryption);
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    makeArchive(path, level, secret, static_cast<zip::Encryption>(encryption));
    // Both neighbours are taken before the change. The third lies behind the entry that changes
    // size, so it may move in the file; entryBytes() looks it up again afterwards and compares its
    // bytes, not its place.
    const QByteArray first = entryBytes(path, names[0]);
    const QByteArray third = entryBytes(path, names[2]);
    const QByteArray edited = text(123457) + "modificato";
    writeFile(work.filePath("modificato.txt"), edited);
    const time_t saved = 1614834368;  // 2021-03-04 05:06:08 UTC: even seconds, as DOS times keep them
    const struct timeval times[2] = {{saved, 0}, {saved, 0}};
    QCOMPARE(::utimes(work.filePath("modificato.txt").toLocal8Bit().constData(), times), 0);

    // Read before the change, because a file written anew and renamed over the old one would come
    // with default permissions unless they were carried over.
    const QFile::Permissions mode = QFileInfo(path).permissions();
    zip::Archive archive;
    archive.open(path.toStdString(), zip::OpenMode::readWrite);
    // A copy, not the pointer: entry(1) describes the archive's present entry, and the old values
    // have to be at hand once replaceEntry() has changed it.
    const zip::EntryInfo before = *archive.entry(1);
    // replaceEntry() works with the password set at the time of the call. For an encrypted entry
    // it must be the one the old data was encrypted with; an absent or wrong one is refused with
    // badPassword, as the rows of refused_data() show.
    archive.setPassword(secret.toStdString());
    const zip::EntryInfo after = archive.replaceEntry(1, work.filePath("modificato.txt").toStdString());
    archive.close();

    QCOMPARE(after.name, before.name);
    QCOMPARE(after.comment.str(), before.comment.str());
    QCOMPARE(after.externalAttributes, before.externalAttributes);
    QCOMPARE(after.compression(), before.compression());
    QCOMPARE(after.isEncrypted(), before.isEncrypted());
    QCOMPARE(after.isAes(), before.isAes());
    QCOMPARE(after.uncompressedSize, quint64(edited.size()));
    QCOMPARE(entryBytes(path, names[0]), first);
    QCOMPARE(entryBytes(path, names[2]), third);

    zip::Archive reread;
    reread.setPassword(password.toStdString());
    reread.open(path.toStdString(), zip::OpenMode::readOnly);
    QCOMPARE(reread.entryCount(), 3);
    QCOMPARE(reread.archiveComment(), std::string("commento"));
    const QMap<QString, QByteArray> files = entriesInMemory(reread);
    QCOMPARE(files.value("cartella\\secondo.txt"), edited);
    QCOMPARE(files.value("terzo.bin"), contentOf("terzo.bin"));
    // The entry takes the edited file's time, which comes back on extraction in any time zone.
    QVERIFY(reread.extractEntry(1, work.filePath("fuori").toStdString(), true));
    QCOMPARE(QFileInfo(work.filePath("fuori/cartella/secondo.txt")).lastModified().toSecsSinceEpoch(), qint64(saved));
    QDir(work.filePath("fuori")).removeRecursively();
    QCOMPARE(QFileInfo(path).permissions(), mode);
    QCOMPARE(peerVerdict(path, password, encryption == int(zip::Encryption::aes256)), QString());
    // Only the archive and the edited file may remain, so a working copy or a journal left beside
    // them fails the test.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList({"a.zip", "modificato.txt"}));
}

// An entry zip wrote at its best level is written at that level again; one of a method this
// layer does not write (bzip2) comes back as Deflate.
void TestZipReplace::entryOfAPeer()
{
    if (tool("zip").isEmpty())
        QSKIP("zip is not installed");
    QTemporaryDir work;
    writeFile(work.filePath("tree/uno.txt"), text(50000));
    writeFile(work.filePath("tree/due.txt"), text(60000));
    // zip adds the files in the order given, so "uno.txt" is entry 0 and "due.txt" the neighbour
    // that has to stay unchanged. The archive path is relative to the folder the tool runs in.
    QCOMPARE(run(tool("zip"), {"-q9", "../a.zip", "uno.txt", "due.txt"}, work.filePath("tree")).exitCode, 0);
    const QByteArray kept = entryBytes(work.filePath("a.zip"), "due.txt");
    const QByteArray edited = text(70000) + randomBytes(20000, 4).toHex();
    writeFile(work.filePath("nuovo.txt"), edited);
    zip::Archive archive;
    archive.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readWrite);
    // Bits 1 and 2 of the flag are the trace of the level a Deflate entry keeps: a flag of 2 gives
    // (2 >> 1) & 3 = 1. The check comes before the replacement because the rest of the test relies
    // on that mark being there.
    QCOMPARE((archive.entry(0)->flag >> 1) & 3, 1);  // zip's mark of the best level
    const zip::EntryInfo replaced = archive.replaceEntry(0, work.filePath("nuovo.txt").toStdString());
    archive.close();
    // Guards the next check: if levels 9 and 6 gave the same size for this data, a match with
    // level 9 would not show which of them was used.
    QVERIFY(deflatedSize(edited, 9) != deflatedSize(edited, 6));
    QCOMPARE(replaced.compressedSize, deflatedSize(edited, 9));
    QCOMPARE(entryBytes(work.filePath("a.zip"), "due.txt"), kept);
    QCOMPARE(filesOf(work.filePath("a.zip")).value("uno.txt"), edited);
    QCOMPARE(peerVerdict(work.filePath("a.zip")), QString());

    // A plain return rather than QSKIP, since the part with zip has already been checked and
    // should count as passed.
    if (tool("7zz").isEmpty())
        return;
    QCOMPARE(
        run(tool("7zz"), {"a", "-tzip", "-mm=BZip2", "../b.zip", "uno.txt", "due.txt"}, work.filePath("tree")).exitCode,
        0);
    zip::Archive bzip2;
    bzip2.open(work.filePath("b.zip").toStdString(), zip::OpenMode::readWrite);
    // The order in which 7zz writes the two entries is not assumed, so the index is looked up.
    // Method 12 is BZip2 and 8 is Deflate.
    const int uno = bzip2.entry(0)->name == "uno.txt" ? 0 : 1;
    QCOMPARE(bzip2.entry(uno)->method, uint16_t(12));
    QCOMPARE(bzip2.replaceEntry(uno, work.filePath("nuovo.txt").toStdString()).method, uint16_t(8));
    bzip2.close();
    QCOMPARE(filesOf(work.filePath("b.zip")).value("uno.txt"), edited);
    QCOMPARE(filesOf(work.filePath("b.zip")).value("due.txt"), text(60000));
}

// archiveKind selects how refused() builds and opens the archive. Index 7 lies beyond the three
// entries of a plain archive, index 1 is the one encrypted entry, and "." resolves to the working
// folder itself, which exists but cannot serve as a file.
void TestZipReplace::refused_data()
{
    QTest::addColumn<QString>("archiveKind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cause");
    QTest::newRow("opened read-only") << "read-only" << 0 << QString() << "nuovo.txt" << int(zip::ZipCause::readOnly);
    QTest::newRow("a multi-disk set") << "split" << 0 << QString() << "nuovo.txt" << int(zip::ZipCause::multiDisk);
    QTest::newRow("a folder entry") << "folder" << 0 << QString() << "nuovo.txt" << int(zip::ZipCause::badState);
    QTest::newRow("no such entry") << "plain" << 7 << QString() << "nuovo.txt" << int(zip::ZipCause::badState);
    QTest::newRow("no password") << "encrypted" << 1 << QString() << "nuovo.txt" << int(zip::ZipCause::badPassword);
    QTest::newRow("a wrong password") << "encrypted" << 1 << "sbagliata"
                                      << "nuovo.txt" << int(zip::ZipCause::badPassword);
    QTest::newRow("a file that is not there")
        << "plain" << 0 << QString() << "manca.txt" << int(zip::ZipCause::fileError);
    QTest::newRow("a folder for a file") << "plain" << 0 << QString() << "." << int(zip::ZipCause::fileError);
}

// Each refusal comes with its own cause and leaves the archive as it was.
void TestZipReplace::refused()
{
    QFETCH(QString, archiveKind);
    QFETCH(int, index);
    QFETCH(QString, secret);
    QFETCH(QString, file);
    QFETCH(int, cause);
    QTemporaryDir work;
    QString path = work.filePath("a.zip");
    writeFile(work.filePath("nuovo.txt"), "nuovo");
    if (archiveKind == "split") {
        if (tool("zip").isEmpty())
            QSKIP("zip is not installed");
        writeFile(work.filePath("tree/grande.bin"), randomBytes(200000, 2));
        // Random data does not shrink, so 200000 bytes need more than three parts of 65536 (196608
        // together). The path then names the last part, the one that holds the directory.
        QCOMPARE(run(tool("zip"), {"-q", "-s", "64k", "../a.zip", "grande.bin"}, work.filePath("tree")).exitCode, 0);
    } else if (archiveKind == "folder") {
        zip::Archive archive;
        archive.open(path.toStdString(), zip::OpenMode::create);
        zip::EntryInfo folder;
        folder.name = "cartella/";
        archive.openNewEntry(folder, 0);
        archive.closeNewEntry();
        archive.close();
    } else {
        makeArchive(path, 6, archiveKind == "encrypted" ? password : QString());
    }
    const QByteArray before = readFile(path);
    zip::Archive archive;
    archive.open(path.toStdString(), archiveKind == "read-only" ? zip::OpenMode::readOnly : zip::OpenMode::readWrite);
    archive.setPassword(secret.toStdString());
    QCOMPARE(causeOf([&] { archive.replaceEntry(index, work.filePath(file).toStdString()); }), cause);
    // Closed before the comparison, because closing is where a pending change would reach the
    // file: a refused replacement must leave nothing behind for it to write.
    archive.close();
    QCOMPARE(readFile(path), before);
}

// Stopped after any write, the archive opens with its old entries or its new ones.
void TestZipReplace::crashAtAnyWrite()
{
    QTemporaryDir work;
    const QString start = work.filePath("inizio.zip");
    const QString path = work.filePath("a.zip");
    makeArchive(start, 6, password);
    const QByteArray edited = text(300000);
    writeFile(work.filePath("modificato.txt"), edited);
    const State old = snapshot(start);
    State changed = old;
    changed.files.insert("cartella\\secondo.txt", edited);
    bool finished = false;
    // Run n lets n writes through and stops after them, so the loop passes through each point of
    // interruption in turn. It ends with the first run that completes without a crash; the limit
    // of 2000 turns a run that never completes into a failure instead of an endless loop.
    for (uint64_t writes = 0; !finished; ++writes) {
        QVERIFY(writes < 2000);
        // QFile::copy() does not overwrite, so the previous run's archive has to go first;
        // otherwise the run would start from its leftovers.
        QFile::remove(path);
        QFile::copy(start, path);
        zip::CrashSimulator::arm(writes);
        try {
            // The archive lives inside the try block, so its destructor runs while the simulator
            // is still armed and cannot tidy up with writes that a killed process would not have
            // made.
            zip::Archive archive;
            archive.open(path.toStdString(), zip::OpenMode::readWrite);
            archive.setPassword(password.toStdString());
            archive.replaceEntry(1, work.filePath("modificato.txt").toStdString());
            archive.close();
        } catch (const zip::CZipException&) {
        }
        finished = !zip::CrashSimulator::crashed();
        // Disarmed before snapshot(), which opens the archive for writing and may itself have to
        // write to put it back.
        zip::CrashSimulator::disarm();
        const State after = snapshot(path);
        QVERIFY2(after == old || after == changed, qPrintable(QString("stopped after %1 writes").arg(writes)));
        // The old state is acceptable only after a crash. Without this check a replaceEntry() that
        // did nothing would pass in each run.
        QVERIFY2(finished ? after == changed : true, "the replacement did not take");
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList({"a.zip", "inizio.zip", "modificato.txt"}));
    }
}

// Progress rises to its total; a cancel part of the way leaves the archive as it was.
void TestZipReplace::progressAndCancel()
{
    QTemporaryDir work;
    const QString path = work.filePath("a.zip");
    makeArchive(path, 6);
    writeFile(work.filePath("grande.bin"), text(5 << 20));
    std::vector<zip::OperationControl::Step> seen;
    zip::OperationControl watch;
    watch.progress = [&](const zip::OperationControl::Step& step) { seen.push_back(step); };
    {
        // The block ends the archive's life, and with it commits the change, before the recorded
        // steps are looked at.
        zip::Archive archive;
        archive.open(path.toStdString(), zip::OpenMode::readWrite);
        archive.replaceEntry(0, work.filePath("grande.bin").toStdString(), watch);
    }
    // More than three steps for this file also means that the cancel below, which asks for a stop
    // from the third step on, falls before the end of the work.
    QVERIFY(seen.size() > 3);
    for (size_t i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i].bytesDone >= seen[i - 1].bytesDone && seen[i].bytesDone <= seen[i].bytesTotal);
    QCOMPARE(seen.back().bytesDone, seen.back().bytesTotal);

    makeArchive(path, 6);
    const QByteArray before = readFile(path);
    int steps = 0;
    zip::OperationControl control;
    control.progress = [&](const zip::OperationControl::Step&) { ++steps; };
    control.cancelled = [&] { return steps >= 3; };
    zip::Archive archive;
    archive.open(path.toStdString(), zip::OpenMode::readWrite);
    QCOMPARE(causeOf([&] { archive.replaceEntry(2, work.filePath("grande.bin").toStdString(), control); }),
             int(zip::ZipCause::aborted));
    // Read from disk while the archive is still open, so the old entry has to be intact right
    // after the cancel. The comparison after close() then shows that closing writes nothing
    // either.
    QCOMPARE(filesOf(path).value("terzo.bin"), contentOf("terzo.bin"));
    archive.close();
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList({"a.zip", "grande.bin"}));
}

QTEST_GUILESS_MAIN(TestZipReplace)
#include "tst_zip_replace.moc"
