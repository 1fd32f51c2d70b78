// Damaged archives: opening by the local headers, the report of what was found and lost, and the
// repaired copy. The archives are small ones made here, each showing one kind of damage; the
// corpus test runs the same against the peer tools on a real tree. With KERBO_FUZZ_CORPUS set,
// the damaged archives are also written there as fuzzing seeds.
#include "Archive.h"
#include "CrashSimulator.h"
#include "RawZipBuilder.h"
#include "RecoveryTestSupport.h"
#include "WorkerThreads.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>

using namespace ZipTestSupport;
using namespace RecoveryTestSupport;

namespace {

void saveSeed(const QString& name, const QByteArray& archive)
{
    const QString corpus = qEnvironmentVariable("KERBO_FUZZ_CORPUS");
    if (!corpus.isEmpty())
        writeFile(corpus + "/recover-" + QString(name).replace(' ', '-'), archive);
}

const QMap<QString, QByteArray>& sampleFiles()
{
    static const QMap<QString, QByteArray> files{
        {"testo.txt", text(40000)},
        {"dati/casuale.bin", randomBytes(30000, 11)},
        {"dati/vuoto.txt", {}},
        {QString::fromUtf8("città/perché.txt"), text(3000)},
    };
    return files;
}

// The sample files as Kerbo writes them: the random file stored, the rest deflated, a folder
// entry, comments on the archive and on an entry.
QByteArray kerboArchive(const QString& path, const QString& password = {},
                        zip::Encryption encryption = zip::Encryption::traditional)
{
    zip::Archive archive;
    archive.open(path.toStdString(), zip::OpenMode::create);
    archive.setEncryption(encryption);
    archive.setPassword(password.toStdString());
    zip::EntryInfo folder;
    folder.name = "dati/";
    archive.openNewEntry(folder, 0);
    archive.closeNewEntry();
    for (auto it = sampleFiles().begin(); it != sampleFiles().end(); ++it) {
        zip::EntryInfo header;
        header.name = it.key().toStdString();
        header.comment = it.key() == "testo.txt" ? "il testo" : "";
        archive.openNewEntry(header, it.key().endsWith(".bin") ? 0 : 6);
        archive.writeNewEntry(it.value().constData(), static_cast<size_t>(it.value().size()));
        archive.closeNewEntry();
    }
    archive.setArchiveComment("commento dell'archivio");
    archive.close();
    return readFile(path);
}

QByteArray streamed(bool signature, bool deflate)
{
    RawZipBuilder b;
    for (auto it = sampleFiles().begin(); it != sampleFiles().end(); ++it) {
        RawZipBuilder::Entry e;
        e.name = it.key().toUtf8();
        e.content = it.value();
        e.deflate = deflate;
        e.descriptor = true;
        e.descriptorSignature = signature;
        b.add(e);
    }
    return b.build();
}

// What an unseekable stream gets from Python's zipfile: ZIP64 sizes in the local headers and
// 64-bit data descriptors.
const char* pythonStream = R"PY(
import io, sys, zipfile
class Pipe(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(sys.argv[1], 'wb') as out:
    with zipfile.ZipFile(Pipe(out), 'w', zipfile.ZIP_DEFLATED) as z:
        for name in sys.argv[2:]:
            with open(name, 'rb') as src, z.open(name, 'w', force_zip64=True) as dst:
                dst.write(src.read())
)PY";

QByteArray withoutDirectory(const QByteArray& archive)
{
    return archive.left(directoryOffset(archive));
}

struct Recovered {
    zip::RecoveryReport report;
    QMap<QString, QByteArray> files;
    QStringList names;
};

// Opens path with recovery and reads every found file entry back.
Recovered recover(const QString& path, const QString& password = {})
{
    zip::Archive archive;
    archive.setPassword(password.toStdString());
    Recovered r;
    r.report = archive.openRecovering(path.toStdString());
    for (int i = 0; i < archive.entryCount(); ++i) {
        const QString name = QString::fromStdString(archive.entry(i)->name).replace('\\', '/');
        r.names << name;
        if (name.endsWith('/'))
            continue;
        QByteArray data;
        archive.extractToSink(i, [&](const uint8_t* p, size_t n) {
            data.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
        });
        r.files.insert(name, data);
    }
    return r;
}

QStringList lostNames(const zip::RecoveryReport& report)
{
    QStringList names;
    for (const zip::LostEntry& lost : report.lost)
        names << QString::fromStdString(lost.name).replace('\\', '/');
    return names;
}

QMap<QString, QByteArray> sampleWithout(const QStringList& names)
{
    QMap<QString, QByteArray> files = sampleFiles();
    for (const QString& name : names)
        files.remove(name);
    return files;
}

int openCause(const QString& path)
{
    zip::Archive archive;
    try {
        archive.open(path.toStdString(), zip::OpenMode::readOnly);
    } catch (const zip::CZipException& e) {
        return e.cause();
    }
    return 0;
}

// The sample archive with one kind of damage, most of them to the entry testo.txt.
QByteArray withDamage(const QByteArray& sound, const QString& damage)
{
    const qsizetype header = sound.indexOf("testo.txt") - 30;
    const qsizetype directory = directoryOffset(sound);
    const qsizetype end = sound.lastIndexOf(QByteArray("PK\x05\x06", 4));
    const QMap<QString, qsizetype> hit{
        {"data", dataOffset(sound, header) + 50},
        {"local signature", header + 1},
        {"local crc", header + 15},
        {"local size", header + 18},
        {"local name length", header + 26},
        {"central name", centralHeaders(sound)[2] + 46 + 3},
    };
    if (hit.contains(damage))
        return flipped(sound, hit.value(damage));
    QByteArray archive = sound;
    if (damage == "cut")
        return archive.left(dataOffset(sound, header) + 50);
    if (damage == "directory zeroed")
        return archive.replace(directory, end - directory, QByteArray(end - directory, '\0'));
    return archive.replace(end, archive.size() - end, QByteArray(archive.size() - end, '\0'));
}

}  // namespace

class TestZipRecover : public QObject {
    Q_OBJECT

private slots:
    void soundArchiveOpensAsItIs_data();
    void soundArchiveOpensAsItIs();
    void entriesOfUnknownSize_data();
    void entriesOfUnknownSize();
    void encryptedEntries_data();
    void encryptedEntries();
    void damageIsFoundAndNamed_data();
    void damageIsFoundAndNamed();
    void repairedCopyIsWrittenSafely();
    void repairStoppedAtAnyWrite();
    void recoveredArchiveIsReadOnly();
    void scanWithoutWorkersAndCancelled();
    void whatIsNoArchive();
    void hostileFilesStayBounded_data();
    void hostileFilesStayBounded();
};

void TestZipRecover::soundArchiveOpensAsItIs_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("plain") << QByteArray();
    QTest::newRow("self-extracting") << QByteArray("\x7f"
                                                   "ELF",
                                                   4) +
                                            randomBytes(5000, 3);
}

// A sound archive opened for recovery is what an ordinary open gives, and its repaired copy is
// the archive itself byte for byte (without the program in front of a self-extracting one).
void TestZipRecover::soundArchiveOpensAsItIs()
{
    QFETCH(QByteArray, prefix);
    QTemporaryDir work;
    const QByteArray archive = kerboArchive(work.filePath("a.zip"));
    writeFile(work.filePath("a.zip"), prefix + archive);

    zip::Archive ordinary;
    ordinary.open(work.filePath("a.zip").toStdString(), zip::OpenMode::readOnly);
    zip::Archive recovered;
    const zip::RecoveryReport& report = recovered.openRecovering(work.filePath("a.zip").toStdString());
    QVERIFY(!report.damaged);
    QVERIFY(report.directoryIntact && report.commentReadable);
    QVERIFY(report.lost.empty() && report.unchecked.empty());
    QCOMPARE(recovered.entryCount(), ordinary.entryCount());
    for (int i = 0; i < ordinary.entryCount(); ++i) {
        const zip::EntryInfo& a = *ordinary.entry(i);
        const zip::EntryInfo& b = *recovered.entry(i);
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.comment.str(), a.comment.str());
        QCOMPARE(b.externalAttributes, a.externalAttributes);
        QCOMPARE(b.crc, a.crc);
    }
    QCOMPARE(recovered.archiveComment(), ordinary.archiveComment());
    QCOMPARE(entriesInMemory(recovered), entriesInMemory(ordinary));

    const zip::RepairReport repaired = recovered.writeRepairedCopy(work.filePath("r.zip").toStdString());
    QCOMPARE(repaired.saved.size(), size_t(ordinary.entryCount()));
    QVERIFY(repaired.commentKept);
    QCOMPARE(readFile(work.filePath("r.zip")), archive);
}

void TestZipRecover::entriesOfUnknownSize_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::newRow("deflated, descriptor with signature") << withoutDirectory(streamed(true, true));
    QTest::newRow("deflated, descriptor without signature") << withoutDirectory(streamed(false, true));
    QTest::newRow("stored, descriptor with signature") << withoutDirectory(streamed(true, false));
    QTest::newRow("stored, descriptor without signature") << withoutDirectory(streamed(false, false));
    if (tool("python3").isEmpty())
        return;
    QTemporaryDir work;
    QStringList names;
    for (auto it = sampleFiles().begin(); it != sampleFiles().end(); ++it) {
        writeFile(work.filePath(it.key()), it.value());
        names << it.key();
    }
    run(tool("python3"), QStringList{"-c", pythonStream, "s.zip"} + names, work.path());
    QTest::newRow("ZIP64 sizes, 64-bit descriptors") << withoutDirectory(readFile(work.filePath("s.zip")));
}

// Streamed entries whose sizes only a descriptor holds are found without the directory, and the
// repaired copy keeps them as they are.
void TestZipRecover::entriesOfUnknownSize()
{
    QFETCH(QByteArray, archive);
    saveSeed(QTest::currentDataTag(), archive);
    QTemporaryDir work;
    writeFile(work.filePath("s.zip"), archive);
    QCOMPARE(openCause(work.filePath("s.zip")), int(zip::ZipCause::centralDirNotFound));
    const Recovered r = recover(work.filePath("s.zip"));
    QVERIFY(r.report.damaged && !r.report.directoryIntact);
    QVERIFY2(r.report.lost.empty(), qPrintable(lostNames(r.report).join(", ")));
    QCOMPARE(r.files, sampleFiles());
    QCOMPARE(r.report.headersMended, 0);
    // Batch extraction and tests work on the found entries as on any others.
    zip::Archive found;
    found.openRecovering(work.filePath("s.zip").toStdString());
    std::vector<int> all(static_cast<size_t>(found.entryCount()));
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
        found.testEntry(all[i]);
    }
    const std::vector<bool> written = extractEntries(found, all, work.filePath("fuori"));
    QVERIFY(std::all_of(written.begin(), written.end(), [](bool w) { return w; }));
    QMap<QString, QByteArray> extracted = treeContents(work.filePath("fuori"));
    extracted.remove("dati/");
    QCOMPARE(extracted, sampleFiles());
    repair(work.filePath("s.zip"), work.filePath("r.zip"));
    QCOMPARE(filesOf(work.filePath("r.zip")), sampleFiles());
    QCOMPARE(peerVerdict(work.filePath("r.zip")), QString());
}

void TestZipRecover::encryptedEntries_data()
{
    QTest::addColumn<int>("encryption");
    QTest::addColumn<bool>("damaged");
    for (const auto& [name, encryption] : {std::pair{"traditional", int(zip::Encryption::traditional)},
                                           std::pair{"AES", int(zip::Encryption::aes256)}}) {
        QTest::addRow("%s, sound", name) << encryption << false;
        QTest::addRow("%s, a byte of its data hit", name) << encryption << true;
    }
}

// Without the password an encrypted entry cannot be checked: it is kept as found and said to be
// unchecked. With it, the entry is checked like any other, and damaged data is lost.
void TestZipRecover::encryptedEntries()
{
    QFETCH(int, encryption);
    QFETCH(bool, damaged);
    QTemporaryDir work;
    QByteArray archive =
        withoutDirectory(kerboArchive(work.filePath("a.zip"), "segreto", static_cast<zip::Encryption>(encryption)));
    const qsizetype text = archive.indexOf("testo.txt");
    if (damaged)
        archive = flipped(archive, dataOffset(archive, text - 30) + 100);
    saveSeed(QTest::currentDataTag(), archive);
    writeFile(work.filePath("c.zip"), archive);

    const Recovered unchecked = [&] {
        zip::Archive a;
        Recovered r;
        r.report = a.openRecovering(work.filePath("c.zip").toStdString());
        for (int i = 0; i < a.entryCount(); ++i)
            r.names << QString::fromStdString(a.entry(i)->name).replace('\\', '/');
        return r;
    }();
    QVERIFY(unchecked.report.lost.empty());
    QCOMPARE(unchecked.names.size(), sampleFiles().size() + 1);
    QCOMPARE(unchecked.report.unchecked.size(), size_t(sampleFiles().size()));
    for (const zip::UncheckedEntry& u : unchecked.report.unchecked)
        QCOMPARE(u.reason, zip::UncheckedReason::encrypted);

    const Recovered checked = recover(work.filePath("c.zip"), "segreto");
    QVERIFY(checked.report.unchecked.empty());
    QCOMPARE(lostNames(checked.report), damaged ? QStringList{"testo.txt"} : QStringList());
    QCOMPARE(checked.files, sampleWithout(damaged ? QStringList{"testo.txt"} : QStringList()));
    if (damaged)
        QCOMPARE(checked.report.lost.front().reason, zip::LossReason::damagedData);

    const zip::RepairReport copy = repair(work.filePath("c.zip"), work.filePath("r.zip"));
    QCOMPARE(copy.unchecked.size(), unchecked.report.unchecked.size());
    if (!damaged) {
        QCOMPARE(filesOf(work.filePath("r.zip"), "segreto"), sampleFiles());
        QCOMPARE(peerVerdict(work.filePath("r.zip"), "segreto", encryption == int(zip::Encryption::aes256)), QString());
    }
}

void TestZipRecover::damageIsFoundAndNamed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("lost");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("mended");
    QTest::newRow("a byte of the data") << "data" << QStringList{"testo.txt"} << int(zip::LossReason::damagedData)
                                        << false;
    QTest::newRow("cut inside an entry") << "cut" << QStringList{"testo.txt"} << int(zip::LossReason::cutShort)
                                         << false;
    QTest::newRow("local header signature") << "local signature" << QStringList() << 0 << true;
    QTest::newRow("local header CRC") << "local crc" << QStringList() << 0 << true;
    QTest::newRow("local header compressed size") << "local size" << QStringList() << 0 << true;
    QTest::newRow("local header name length") << "local name length" << QStringList() << 0 << true;
    QTest::newRow("central record name") << "central name" << QStringList() << 0 << false;
    QTest::newRow("central directory zeroed") << "directory zeroed" << QStringList() << 0 << false;
    QTest::newRow("end record zeroed") << "end zeroed" << QStringList() << 0 << false;
}

// Each kind of damage costs the entries it hits and no other; a header that the other headers
// and the data can stand in for is written anew, the rest of the entry kept byte for byte.
void TestZipRecover::damageIsFoundAndNamed()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, lost);
    QFETCH(int, reason);
    QFETCH(bool, mended);
    QTemporaryDir work;
    const QByteArray archive = withDamage(kerboArchive(work.filePath("a.zip")), damage);
    saveSeed(QTest::currentDataTag(), archive);
    writeFile(work.filePath("d.zip"), archive);

    const Recovered r = recover(work.filePath("d.zip"));
    QVERIFY(r.report.damaged);
    QCOMPARE(lostNames(r.report), lost);
    if (!lost.isEmpty())
        QCOMPARE(int(r.report.lost.front().reason), reason);
    QCOMPARE(r.files, sampleWithout(lost));
    QCOMPARE(r.report.headersMended > 0, mended);
    QVERIFY(r.report.secondSpellings.empty());

    const zip::RepairReport copy = repair(work.filePath("d.zip"), work.filePath("r.zip"));
    QCOMPARE(copy.lost.size(), size_t(lost.size()));
    QCOMPARE(filesOf(work.filePath("r.zip")), sampleWithout(lost));
    QCOMPARE(peerVerdict(work.filePath("r.zip")), QString());
    // What callers see survives with any piece of the directory that does.
    zip::Archive reread;
    reread.open(work.filePath("r.zip").toStdString(), zip::OpenMode::readOnly);
    const bool directoryLeft = damage != "directory zeroed" && damage != "cut";
    QCOMPARE(reread.archiveComment(),
             std::string(damage != "end zeroed" && damage != "cut" ? "commento dell'archivio" : ""));
    const int text = static_cast<int>(r.names.indexOf("testo.txt"));
    if (text >= 0)
        QCOMPARE(reread.entry(text)->comment.str(), std::string(directoryLeft ? "il testo" : ""));
}

// The copy appears whole or not at all: cancelling leaves nothing behind, the damaged (and
// read-only) archive is never its target, a link of the target's name is replaced, not followed.
void TestZipRecover::repairedCopyIsWrittenSafely()
{
    QTemporaryDir work;
    const QString damaged = work.filePath("a.zip");
    writeFile(damaged, withoutDirectory(kerboArchive(damaged)));
    QVERIFY(QFile::setPermissions(damaged, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = readFile(damaged);
    const QString target = work.filePath("a (riparato).zip");
    zip::Archive archive;
    archive.openRecovering(damaged.toStdString());

    std::vector<zip::OperationControl::Step> steps;
    zip::OperationControl control;
    control.progress = [&](const zip::OperationControl::Step& step) { steps.push_back(step); };
    control.cancelled = [&] { return steps.size() >= 2; };
    try {
        archive.writeRepairedCopy(target.toStdString(), control);
        QFAIL("the repair was not cancelled");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
    }
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{"a.zip"});

    try {
        archive.writeRepairedCopy(damaged.toStdString());
        QFAIL("the damaged archive was replaced");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::badState));
    }
    QCOMPARE(readFile(damaged), before);

    // A link at the target is replaced, not followed.
    writeFile(work.filePath("altro.txt"), "di un altro");
    QVERIFY(QFile::link(work.filePath("altro.txt"), target));
    steps.clear();
    control.cancelled = {};
    archive.writeRepairedCopy(target.toStdString(), control);
    QCOMPARE(filesOf(target), sampleFiles());
    QVERIFY(steps.size() >= size_t(sampleFiles().size()));
    for (size_t i = 1; i < steps.size(); ++i)
        QVERIFY(steps[i].bytesDone >= steps[i - 1].bytesDone);
    QCOMPARE(steps.back().bytesDone, steps.back().bytesTotal);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat st {};
    QCOMPARE(::stat(target.toLocal8Bit().constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readFile(work.filePath("altro.txt")), QByteArray("di un altro"));
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList({"a (riparato).zip", "a.zip", "altro.txt"}));
}

// The checks the worker threads share are done by the calling thread alone when none can start,
// with the same result; a cancel stops the scan with nothing open.
void TestZipRecover::scanWithoutWorkersAndCancelled()
{
    QTemporaryDir work;
    const QString path = work.filePath("d.zip");
    writeFile(path, withDamage(kerboArchive(work.filePath("a.zip")), "data"));
    const Recovered withWorkers = recover(path);
    zip::WorkerThreads::refuseStarts(true);
    const Recovered alone = recover(path);
    zip::WorkerThreads::refuseStarts(false);
    QCOMPARE(alone.names, withWorkers.names);
    QCOMPARE(alone.files, withWorkers.files);
    QCOMPARE(lostNames(alone.report), QStringList{"testo.txt"});

    for (const bool workers : {true, false}) {
        zip::WorkerThreads::refuseStarts(!workers);
        // Cancelled in the last third of the scan, while the entries' data is being checked.
        zip::OperationControl::Step last;
        zip::OperationControl control;
        control.progress = [&](const zip::OperationControl::Step& step) { last = step; };
        control.cancelled = [&] { return last.bytesTotal > 0 && last.bytesDone * 3 >= last.bytesTotal * 2; };
        zip::Archive archive;
        try {
            archive.openRecovering(path.toStdString(), control);
            QFAIL("the scan was not cancelled");
        } catch (const zip::CZipException& e) {
            QCOMPARE(e.cause(), int(zip::ZipCause::aborted));
        }
        zip::WorkerThreads::refuseStarts(false);
        QVERIFY(!archive.isOpen());
        QCOMPARE(archive.entryCount(), 0);
    }
}

// Stopped after any of its writes, the repair leaves no target or a whole one.
void TestZipRecover::repairStoppedAtAnyWrite()
{
    QTemporaryDir work;
    const QString damaged = work.filePath("a.zip");
    writeFile(damaged, withDamage(kerboArchive(damaged), "directory zeroed"));
    const QString target = work.filePath("a (riparato).zip");
    zip::Archive archive;
    archive.openRecovering(damaged.toStdString());
    bool finished = false;
    for (uint64_t writes = 0; !finished; ++writes) {
        QVERIFY(writes < 1000);
        QFile::remove(target);
        zip::CrashSimulator::arm(writes);
        try {
            archive.writeRepairedCopy(target.toStdString());
        } catch (const zip::CZipException&) {
        }
        finished = !zip::CrashSimulator::crashed();
        zip::CrashSimulator::disarm();
        if (QFileInfo::exists(target))
            QCOMPARE(filesOf(target), sampleFiles());
        else
            QVERIFY2(!finished, "the finished repair left no copy");
    }
    // What a stopped repair left beside its target goes with the next repair.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList({"a (riparato).zip", "a.zip"}));
}

// A recovered archive is read-only: what it holds is only what could be found.
void TestZipRecover::recoveredArchiveIsReadOnly()
{
    QTemporaryDir work;
    writeFile(work.filePath("a.zip"), withoutDirectory(kerboArchive(work.filePath("a.zip"))));
    writeFile(work.filePath("nuovo.txt"), "nuovo");
    const QByteArray before = readFile(work.filePath("a.zip"));
    zip::Archive archive;
    archive.openRecovering(work.filePath("a.zip").toStdString());
    const auto causeOf = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const zip::CZipException& e) {
            return e.cause();
        }
        return 0;
    };
    QCOMPARE(causeOf([&] { archive.addFile(work.filePath("nuovo.txt").toStdString(), 6, false); }),
             int(zip::ZipCause::readOnly));
    QCOMPARE(causeOf([&] { archive.deleteByIndexes({1}); }), int(zip::ZipCause::readOnly));
    QCOMPARE(causeOf([&] { archive.replaceEntry(1, work.filePath("nuovo.txt").toStdString()); }),
             int(zip::ZipCause::readOnly));
    QVERIFY(!archive.setArchiveComment("no"));
    archive.close();
    QCOMPARE(readFile(work.filePath("a.zip")), before);
}

void TestZipRecover::whatIsNoArchive()
{
    QTemporaryDir work;
    writeFile(work.filePath("rumore.zip"), randomBytes(100000, 5).replace("PK", "pk"));
    zip::Archive noise;
    try {
        noise.openRecovering(work.filePath("rumore.zip").toStdString());
        QFAIL("random bytes opened");
    } catch (const zip::CZipException& e) {
        QCOMPARE(e.cause(), int(zip::ZipCause::centralDirNotFound));
    }
    RawZipBuilder none;
    writeFile(work.filePath("vuoto.zip"), none.build());
    zip::Archive empty;
    const zip::RecoveryReport& report = empty.openRecovering(work.filePath("vuoto.zip").toStdString());
    QVERIFY(!report.damaged);
    QCOMPARE(empty.entryCount(), 0);
}

void TestZipRecover::hostileFilesStayBounded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cause");
    // Each header claims a stored entry that reaches the end of the file, with a wrong CRC:
    // checking each in full would read the file once per header.
    QByteArray nested;
    const int headers = 20000;
    const qsizetype total = headers * 31 + 4096;
    for (int k = 0; k < headers; ++k) {
        QByteArray h("PK\x03\x04\x14\x00\x00\x00\x00\x00\x00\x60\x21\x5a\x78\x56\x34\x12", 18);
        const auto size = static_cast<quint32>(total - (k * 31 + 31));
        for (int i = 0; i < 2; ++i)
            h.append(reinterpret_cast<const char*>(&size), 4);  // little-endian, as this machine is
        h.append("\x01\x00\x00\x00x", 5);
        nested += h;
    }
    nested += QByteArray(total - nested.size(), 'z');
    QTest::newRow("headers nested to the end") << nested << 0;
    QTest::newRow("signatures too dense")
        << QByteArray("PK\x03\x04", 4).repeated(200000) << int(zip::ZipCause::badArchive);
    RawZipBuilder lying;
    RawZipBuilder::Entry e;
    e.name = "a.txt";
    e.content = text(1000);
    e.compressedSize = 0xfffffff0u;
    lying.add(e);
    QTest::newRow("a size past the end") << withoutDirectory(lying.build()) << 0;
}

// Hostile files end in a report or a clean cause, in time linear in their size (a quadratic scan
// of the first one would run for many minutes).
void TestZipRecover::hostileFilesStayBounded()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cause);
    saveSeed(QTest::currentDataTag(), file.left(65536));
    QTemporaryDir work;
    writeFile(work.filePath("h.zip"), file);
    zip::Archive archive;
    int raised = 0;
    try {
        const zip::RecoveryReport& report = archive.openRecovering(work.filePath("h.zip").toStdString());
        QCOMPARE(report.entriesFound, 0);
    } catch (const zip::CZipException& e) {
        raised = e.cause();
    }
    QCOMPARE(raised, cause);
}

QTEST_GUILESS_MAIN(TestZipRecover)
#include "tst_zip_recover.moc"
