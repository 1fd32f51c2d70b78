// The damage corpus: archives of a real tree (several hundred small files and a few larger ones,
// stored, deflated, encrypted both ways, folders) made by the peer tools, then cut, zeroed,
// shifted and hit in headers and data, streamed, interrupted while being added to, and put behind
// a self-extractor. For every case, zip -FF (into a new file) and 7zz x are the oracles: the
// repaired copy Kerbo writes holds every file either of them saves, byte-identical, holds no file
// with wrong content, and passes unzip -t, 7zz t and Python's zipfile.
#include "Archive.h"
#include "CrashSimulator.h"
#include "RecoveryTestSupport.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace ZipTestSupport;
using namespace RecoveryTestSupport;

namespace {

const QString password = QStringLiteral("segreto");

QMap<QString, QByteArray> extractedBy7zz(const QString& archive, const QString& scratch)
{
    QDir(scratch).removeRecursively();
    run(tool("7zz"), {"x", "-y", "-p" + password, "-o" + scratch, archive});
    return filesOnly(treeContents(scratch));
}

struct Outcome {
    QSet<QString> byZip;
    QSet<QString> by7zz;
    QSet<QString> byKerbo;
    QStringList wrong;  // files of Kerbo's copy whose content is not the true one
    QString peers;
    zip::RepairReport report;
};

Outcome runCase(const QString& damaged, const QMap<QString, QByteArray>& truth, const QString& work,
                const QString& kerboPassword = password)
{
    Outcome o;
    o.byZip = saved(extractedBy7zz(fixedByZip(damaged, work + "/ff.zip"), work + "/ff"), truth);
    o.by7zz = saved(extractedBy7zz(damaged, work + "/7z"), truth);
    const QString copy = work + "/riparato.zip";
    QFile::remove(copy);
    o.report = repair(damaged, copy, kerboPassword);
    const QMap<QString, QByteArray> ours = filesOf(copy, password);
    o.byKerbo = saved(ours, truth);
    for (auto it = ours.begin(); it != ours.end(); ++it)
        if (!o.byKerbo.contains(it.key()))
            o.wrong << it.key();
    o.peers = peerVerdict(copy, password, true);
    return o;
}

void checkOutcome(const Outcome& o)
{
    const QSet<QString> missing = (o.byZip | o.by7zz) - o.byKerbo;
    qInfo("zip -FF %lld, 7zz %lld, Kerbo %lld (lost %zu)", qlonglong(o.byZip.size()), qlonglong(o.by7zz.size()),
          qlonglong(o.byKerbo.size()), o.report.lost.size());
    QVERIFY2(missing.isEmpty(), qPrintable("not saved: " + QStringList(missing.begin(), missing.end()).join(", ")));
    QVERIFY2(o.wrong.isEmpty(), qPrintable("wrong content: " + o.wrong.join(", ")));
    QVERIFY2(o.peers.isEmpty(), qPrintable(o.peers));
}

using Damage = std::function<QByteArray(const QByteArray&)>;

// One byte hit in each of count records (or in the data of count entries), chosen by seed.
// fixedSize: the record's size without its name, whose length is the field in front of that end.
QByteArray hitHeaders(const QByteArray& a, const QList<qsizetype>& headers, int fixedSize, int nameLengthAt, int count,
                      quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out = a;
    for (int k = 0; k < count; ++k) {
        const qsizetype at = headers[random.bounded(static_cast<int>(headers.size()))];
        const int nameSize =
            static_cast<quint8>(a[at + nameLengthAt]) | (static_cast<quint8>(a[at + nameLengthAt + 1]) << 8);
        out = flipped(out, at + random.bounded(fixedSize + nameSize));
    }
    return out;
}

QMap<QString, Damage> damages()
{
    QMap<QString, Damage> d;
    d.insert("cut at 10 %", [](const QByteArray& a) { return cutAt(a, 0.10); });
    d.insert("cut at 60 %", [](const QByteArray& a) { return cutAt(a, 0.60); });
    d.insert("cut inside the directory",
             [](const QByteArray& a) { return a.left((directoryOffset(a) + endRecordOffset(a)) / 2); });
    d.insert("cut inside the end record", [](const QByteArray& a) { return a.left(endRecordOffset(a) + 10); });
    d.insert("end record zeroed", [](const QByteArray& a) { return zeroed(a, endRecordOffset(a), a.size()); });
    d.insert("directory zeroed", [](const QByteArray& a) { return directoryZeroed(a); });
    d.insert("directory shifted",
             [](const QByteArray& a) { return QByteArray(a).insert(directoryOffset(a), QByteArray(37, '\0')); });
    d.insert("front lost", [](const QByteArray& a) { return a.mid(1000); });
    d.insert("local headers hit", [](const QByteArray& a) { return hitHeaders(a, localHeaders(a), 30, 26, 8, 1); });
    d.insert("central records hit", [](const QByteArray& a) { return hitHeaders(a, centralHeaders(a), 46, 28, 8, 2); });
    d.insert("data hit", [](const QByteArray& a) { return dataHit(a, 5, 3); });
    d.insert("hits anywhere", [](const QByteArray& a) {
        QRandomGenerator random(4);
        QByteArray out = a;
        for (int k = 0; k < 40; ++k)
            out = flipped(out, random.bounded(static_cast<int>(a.size())));
        return out;
    });
    return d;
}

const char* pythonStream = R"PY(
import io, os, sys, zipfile
class Pipe(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open(sys.argv[1], 'wb') as out, zipfile.ZipFile(Pipe(out), 'w', zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in os.walk('albero'):
        for f in sorted(files):
            p = os.path.join(root, f)
            z.write(p, p, compress_type=zipfile.ZIP_STORED if f.endswith('.dat') else zipfile.ZIP_DEFLATED)
)PY";

}  // namespace

class TestZipDamageCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damaged_data();
    void damaged();
    void streamed_data();
    void streamed();
    void addInterruptedWithoutJournal();
    void selfExtracting();
    void encryptedWithoutPassword();
    void issueFigures();

private:
    QTemporaryDir m_work;
    QMap<QString, QByteArray> m_truth;
    QByteArray m_archive;  // made by zip and 7zz: stored, deflated, traditional and AES entries
};

void TestZipDamageCorpus::initTestCase()
{
    if (tool("zip").isEmpty() || tool("7zz").isEmpty())
        QSKIP("the oracles zip and 7zz are not installed");
    const QString tree = m_work.filePath("tree");
    m_truth = filesOnly(makeTree(tree, 360, 3));
    for (int i = 0; i < 20; ++i)
        writeFile(tree + QString("/cifrati/segreto%1.txt").arg(i), text(300 + i * 97));
    for (int i = 0; i < 10; ++i)
        writeFile(tree + QString("/aes/forte%1.txt").arg(i), text(500 + i * 211));
    m_truth = filesOnly(treeContents(tree));
    const QString archive = m_work.filePath("albero.zip");
    QCOMPARE(run(tool("zip"), {"-qr", "-n", ".dat", archive, "albero"}, tree).exitCode, 0);
    QCOMPARE(run(tool("zip"), {"-qr", "-P", password, archive, "cifrati"}, tree).exitCode, 0);
    QCOMPARE(run(tool("7zz"), {"a", "-tzip", "-mem=AES256", "-p" + password, archive, "aes"}, tree).exitCode, 0);
    m_archive = readFile(archive);
    QVERIFY(localHeaders(m_archive).size() > 400);
}

void TestZipDamageCorpus::damaged_data()
{
    QTest::addColumn<QString>("damage");
    for (const QString& name : damages().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestZipDamageCorpus::damaged()
{
    QFETCH(QString, damage);
    QTemporaryDir work;
    const QString path = work.filePath("danneggiato.zip");
    writeFile(path, damages().value(damage)(m_archive));
    checkOutcome(runCase(path, m_truth, work.path()));
}

void TestZipDamageCorpus::streamed_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("damage");
    for (const char* writer : {"zip from a pipe", "zipfile to a pipe"})
        for (const char* damage : {"cut at 60 %", "directory zeroed"})
            QTest::addRow("%s, %s", writer, damage) << writer << damage;
}

// Streamed archives: data descriptors after every entry, sizes nowhere else but the directory.
void TestZipDamageCorpus::streamed()
{
    QFETCH(QString, writer);
    QFETCH(QString, damage);
    const QString tree = m_work.filePath("tree");
    QTemporaryDir work;
    const QString stream = work.filePath("flusso.zip");
    if (writer == "zip from a pipe") {
        shell(QString("'%1' -qr - albero | cat > '%2'").arg(tool("zip"), stream), tree);
    } else {
        if (tool("python3").isEmpty())
            QSKIP("python3 is not installed");
        run(tool("python3"), {"-c", pythonStream, stream}, tree);
    }
    const QByteArray archive = readFile(stream);
    QVERIFY(archive.contains(QByteArray("PK\x07\x08", 4)));
    const QString path = work.filePath("danneggiato.zip");
    writeFile(path, damages().value(damage)(archive));
    checkOutcome(runCase(path, m_truth, work.path()));
}

// An add interrupted after some of its writes, whose journal is then lost: the old entries, the
// new ones that were written whole, and what is left of the old directory.
void TestZipDamageCorpus::addInterruptedWithoutJournal()
{
    QTemporaryDir work;
    QMap<QString, QByteArray> truth = m_truth;
    std::vector<zip::Archive::FileToAdd> files;
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("aggiunti/nuovo%1.bin").arg(i);
        const QByteArray data = i % 2 == 0 ? randomBytes(700000, 90 + i) : text(1500000);
        writeFile(work.filePath(name), data);
        truth.insert(name, data);
        files.push_back({work.filePath(name).toStdString(), name.toStdString()});
    }
    const QString path = work.filePath("danneggiato.zip");
    const auto add = [&](uint64_t writesBeforeCrash) {
        writeFile(path, m_archive);
        zip::CrashSimulator::arm(writesBeforeCrash);
        try {
            zip::Archive archive;
            archive.open(path.toStdString(), zip::OpenMode::readWrite);
            archive.addFiles(files, 6);
            archive.close();
        } catch (const zip::CZipException&) {
        }
        zip::CrashSimulator::disarm();
    };
    add(UINT64_MAX);
    const uint64_t all = zip::CrashSimulator::writesSeen();
    int interrupted = 0;
    for (uint64_t writes = 1; writes < all && interrupted < 3; ++writes) {
        add(writes);
        QFile::remove(path + "-journal");
        zip::Archive probe;
        try {
            probe.open(path.toStdString(), zip::OpenMode::readOnly);
            continue;  // the crash came before anything reached the archive
        } catch (const zip::CZipException&) {
        }
        ++interrupted;
        checkOutcome(runCase(path, truth, work.path()));
    }
    QCOMPARE(interrupted, 3);
}

void TestZipDamageCorpus::selfExtracting()
{
    QTemporaryDir work;
    const QByteArray program = QByteArray("\x7f"
                                          "ELF",
                                          4) +
                               randomBytes(6000, 8);
    const QString path = work.filePath("danneggiato.zip");
    writeFile(path, program + damages().value("directory zeroed")(m_archive));
    const Outcome o = runCase(path, m_truth, work.path());
    checkOutcome(o);
    QCOMPARE(o.byKerbo.size(), m_truth.size());
}

// Without the password, encrypted entries cannot be checked but are kept byte for byte.
void TestZipDamageCorpus::encryptedWithoutPassword()
{
    QTemporaryDir work;
    const QString path = work.filePath("danneggiato.zip");
    writeFile(path, damages().value("directory zeroed")(m_archive));
    const Outcome o = runCase(path, m_truth, work.path(), {});
    checkOutcome(o);
    QCOMPARE(o.report.unchecked.size(), size_t(30));
}

// The three damaged copies of one 153-file archive of the issue: cut at 60 %, directory zeroed,
// five bytes hit in entry data.
void TestZipDamageCorpus::issueFigures()
{
    QTemporaryDir work;
    const QMap<QString, QByteArray> truth = filesOnly(makeTree(work.filePath("tree"), 148, 3));
    QCOMPARE(truth.size(), 153);
    const QString archive = work.filePath("153.zip");
    QCOMPARE(run(tool("zip"), {"-qr", "-n", ".dat", archive, "albero"}, work.filePath("tree")).exitCode, 0);
    const QByteArray sound = readFile(archive);
    const QString path = work.filePath("danneggiato.zip");
    for (const char* damage : {"cut at 60 %", "directory zeroed", "data hit"}) {
        writeFile(path, damages().value(damage)(sound));
        const Outcome o = runCase(path, truth, work.path());
        qInfo("%s:", damage);
        checkOutcome(o);
        if (QByteArray(damage) == "directory zeroed")
            QCOMPARE(o.byKerbo.size(), 153);
        if (QByteArray(damage) == "data hit")
            QCOMPARE(o.byKerbo.size(), 148);
    }
}

QTEST_GUILESS_MAIN(TestZipDamageCorpus)
#include "tst_zip_damage_corpus.moc"
