// Crash safety: an archive interrupted at any write of a change, or whose writer is killed,
// opens with its entries of the last or of the next commit, never unreadable.
#include "Archive.h"
#include "CrashSession.h"
#include "CrashSimulator.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/file.h>

using namespace ZipTestSupport;

namespace {

// Repeats one scripted series of changes, stopping it after 0, 1, 2 and more writes, and checks
// that the archive reopens in a state that an undisturbed run had recorded. A state is the entries
// plus the comment, so the check is one search in a list. A second test kills a separate writer
// process at varying moments and recomputes the expected bytes from the entry names. A third sets
// files beside the archive and checks which of them an open for writing deletes. The crash
// simulator is shared by the whole process, so it is disarmed before the archive is read again.
struct State {
    QMap<QString, QByteArray> entries;
    QString comment;
    bool operator==(const State&) const = default;
};

// Opening read-write puts back an interrupted change first.
State snapshot(const QString& path)
{
    zip::Archive zip;
    zip.setDurable(false);
    zip.open(path.toStdString(), zip::OpenMode::readWrite);
    State s;
    s.entries = entriesInMemory(zip);
    s.comment = QString::fromStdString(zip.archiveComment());
    zip.close(true);
    return s;
}

// The comment and the entries give a snapshot both things that State compares. killedWriter counts
// on these three entries when it asks for at least 3.
void makeStartArchive(const QString& path)
{
    zip::Archive zip;
    zip.open(path.toStdString(), zip::OpenMode::create);
    for (uint32_t seed : {1u, 2u, 3u})
        CrashSession::addEntry(zip, seed);
    zip.setArchiveComment("inizio");
    zip.close();
}

// The callback goes to both rounds and is called once more after close, so the state that close
// leaves is recorded too.
void scriptedSession(const QString& path, bool durable, const std::function<void()>& afterCommit)
{
    zip::Archive zip;
    zip.setDurable(durable);
    zip.open(path.toStdString(), zip::OpenMode::readWrite);
    CrashSession::round(zip, 10, afterCommit);
    CrashSession::round(zip, 20, afterCommit);
    zip.close();
    afterCommit();
}

// QDir::System also lists broken links and special files, which entryList would otherwise leave
// out.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({"*.kerbo-*"}, QDir::Files | QDir::System | QDir::Hidden);
}

}  // namespace

class TestZipCrash : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each row, also when a failed check has returned early, so an armed
    // limit does not reach the next test.
    void cleanup() { zip::CrashSimulator::disarm(); }
    void stopAfterEveryWrite_data();
    void stopAfterEveryWrite();
    void killedWriter();
    void leftoverCopies_data();
    void leftoverCopies();
};

void TestZipCrash::stopAfterEveryWrite_data()
{
    QTest::addColumn<bool>("durable");
    QTest::newRow("flushed to the system") << false;
    QTest::newRow("flushed to the disk") << true;
}

void TestZipCrash::stopAfterEveryWrite()
{
    QFETCH(bool, durable);
    QTemporaryDir work;
    const QString start = work.filePath("inizio.zip");
    const QString archive = work.filePath("a.zip");
    makeStartArchive(start);

    // The untouched start counts as valid, since a crash before the first commit has to lead back
    // to it.
    QList<State> valid{snapshot(start)};
    QFile::copy(start, archive);
    scriptedSession(archive, durable, [&] { valid << snapshot(archive); });
    // The start and the final close give one state each, so 9 or more means that the rounds
    // reported at least 7 commits. With few commits the loop below would prove little.
    QVERIFY(valid.size() > 8);

    bool finished = false;
    int runs = 0;
    // The limit rises by one write per run until a run gets through without a crash.
    for (uint64_t writes = 0; !finished; ++writes, ++runs) {
        // Ends the loop if the simulator reports a crash however high the limit is.
        QVERIFY(runs < 5000);
        // QFile::copy does not overwrite, so the archive of the previous run has to go first.
        QFile::remove(archive);
        QFile::copy(start, archive);
        zip::CrashSimulator::arm(writes);
        try {
            scriptedSession(archive, durable, [] {});
        } catch (const zip::CZipException&) {
        }
        finished = !zip::CrashSimulator::crashed();
        // The snapshot below may have to write to put the interrupted change back, so the limit
        // must be off by then.
        zip::CrashSimulator::disarm();
        const State after = snapshot(archive);
        // A mixture of two commits equals no recorded state and fails here.
        QVERIFY2(valid.contains(after), qPrintable(QString("crash after %1 writes").arg(writes)));
        QVERIFY(!QFile::exists(archive + "-journal"));
        QVERIFY(leftovers(work.path()).isEmpty());
    }
    // If the simulator never fired, the first run would finish and runs would be 1.
    QVERIFY(runs > 20);
}

// The archive is not renewed between attempts: what one recovery leaves is the start of the next,
// so damage would carry over and show.
void TestZipCrash::killedWriter()
{
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    makeStartArchive(archive);
    QRandomGenerator random(42);
    int interrupted = 0;
    for (int attempt = 0; attempt < 25; ++attempt) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(ZIP_CRASH_WRITER, {archive});
        QVERIFY(writer.waitForStarted());
        // bounded(300) gives 0 to 299, so the kill comes 20 to 319 ms after the start.
        QThread::msleep(static_cast<unsigned long>(20 + random.bounded(300)));
        QVERIFY2(writer.state() == QProcess::Running, "the writer stopped by itself");
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        // Waits until the process is gone, so that it no longer holds the archive when the test
        // opens it.
        writer.waitForFinished();
        // Counted for the message at the end and not checked, because where a kill falls depends
        // on the machine's speed.
        interrupted += QFile::exists(archive + "-journal") ? 1 : 0;

        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readWrite);
        QVERIFY(zip.entryCount() >= 3);
        for (int i = 0; i < zip.entryCount(); ++i) {
            zip::EntryInfo info;
            zip.entryInfo(i, info);
            QByteArray data;
            zip.extractToSink(
                i, [&](const uint8_t* p, size_t n) { data.append(reinterpret_cast<const char*>(p), qsizetype(n)); });
            const QString name = QString::fromStdString(info.name);
            QVERIFY(name.startsWith("voce") && name.endsWith(".bin"));
            // "voce10.bin" has 10 characters: from position 4, 10 - 8 = 2 of them are taken, which
            // gives "10".
            const auto seed = name.mid(4, name.size() - 8).toUInt();
            const auto expected = CrashSession::contentFor(seed);
            QCOMPARE(data, QByteArray(reinterpret_cast<const char*>(expected.data()), qsizetype(expected.size())));
        }
        zip.close();
        QVERIFY(leftovers(work.path()).isEmpty());
    }
    qInfo("%d of 25 kills fell inside an uncommitted change", interrupted);
}

void TestZipCrash::leftoverCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a killed writer's copy") << "a.zip.kerbo-Ab12xZ"
                                            << "copy" << true;
    QTest::newRow("every entry was deleted") << "a.zip.kerbo-000000"
                                             << "empty archive" << true;
    QTest::newRow("killed before the first write") << "a.zip.kerbo-Ab12xZ"
                                                   << "nothing" << true;
    QTest::newRow("the user's own copy") << "a.zip.backup"
                                         << "copy" << false;
    QTest::newRow("an old-style name") << "a.zip.Ab12xZ"
                                       << "copy" << false;
    QTest::newRow("our name, other content") << "a.zip.kerbo-Ab12xZ"
                                             << "text" << false;
    QTest::newRow("a writer still at work") << "a.zip.kerbo-Ab12xZ"
                                            << "locked copy" << false;
    QTest::newRow("another archive's copy") << "b.zip.kerbo-Ab12xZ"
                                            << "copy" << false;
    QTest::newRow("a link with our name") << "a.zip.kerbo-Ab12xZ"
                                          << "link" << false;
}

// What a delete killed half-way leaves beside the archive goes at the next open for writing;
// nothing else does.
void TestZipCrash::leftoverCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QTemporaryDir work;
    const QString archive = work.filePath("a.zip");
    makeStartArchive(archive);
    const QString leftover = work.filePath(name);
    QFile archiveFile(archive);
    QVERIFY(archiveFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = archiveFile.readAll();
    // The empty archive is an end record alone: 4 signature bytes and 18 zeros, 22 in all. The
    // kinds not named here get the first half of the real archive, which starts like one but has
    // lost its end.
    const QByteArray content = kind == "nothing"         ? QByteArray()
                               : kind == "text"          ? QByteArray("appunti del lunedi")
                               : kind == "empty archive" ? QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')
                                                         : bytes.left(bytes.size() / 2);
    // For a link the content goes to another file, so the test can see that both the link and its
    // target survive.
    const QString written = kind == "link" ? work.filePath("altro") : leftover;
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    if (kind == "link")
        QVERIFY(QFile::link(written, leftover));
    // Declared outside the if so that the handle, and the lock with it, lasts through both opens
    // below. flock belongs to the open file, so it also holds against another open in this same
    // process.
    QFile writer(leftover);
    if (kind == "locked copy") {
        QVERIFY(writer.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(writer.handle(), LOCK_EX), 0);
    }

    {
        zip::Archive zip;
        zip.open(archive.toStdString(), zip::OpenMode::readOnly);
        zip.close();
    }
    QVERIFY2(QFileInfo::exists(leftover), "opening to read removes nothing");
    zip::Archive zip;
    zip.open(archive.toStdString(), zip::OpenMode::readWrite);
    zip.close();
    // exists() follows links and is false for a broken one, so isSymLink() is asked as well before
    // the name counts as gone.
    QCOMPARE(!QFileInfo(leftover).exists() && !QFileInfo(leftover).isSymLink(), removed);
    if (kind == "link")
        QVERIFY(QFileInfo::exists(written));
}

QTEST_GUILESS_MAIN(TestZipCrash)
#include "tst_zip_crash.moc"
