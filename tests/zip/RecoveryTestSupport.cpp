/*
 * Makes repeatable damage to ZIP bytes and measures how much a recovery brings back. A test builds
 * a tree whose contents are known, archives it, and passes the archive's bytes to the damage
 * helpers, which find their targets through the end record, the central directory offset it holds
 * and the local header signatures. Those helpers return changed copies, so the sound bytes stay
 * available for comparison. The damaged file then goes through the archive class or through zip
 * -FF, and the result is compared with the known contents and tried with other ZIP tools.
 */
#include "RecoveryTestSupport.h"

#include "ZipTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

using namespace ZipTestSupport;

namespace RecoveryTestSupport {

namespace {

// There is no bounds check, so the caller must make sure that four bytes exist at the offset. The
// offset needs no alignment.
quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The limit applies to where a signature starts, and offsets come back in ascending order. A limit
// of -1, which directoryOffset gives when there is no end record, yields an empty list.
QList<qsizetype> signatures(const QByteArray& bytes, const QByteArray& signature, qsizetype from, qsizetype to)
{
    QList<qsizetype> found;
    for (qsizetype at = bytes.indexOf(signature, from); at >= 0 && at < to; at = bytes.indexOf(signature, at + 1))
        found.append(at);
    return found;
}

// Every entry read back in full; zipfile reads no AES entry, unzip -t skips them.
const char* pythonCheck = R"PY(
import sys, zipfile
password = sys.argv[2].encode() if len(sys.argv) > 2 and sys.argv[2] else None
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        if info.compress_type != 99:
            z.open(info, pwd=password).read()
print("ok")
)PY";

}  // namespace

QMap<QString, QByteArray> makeTree(const QString& dir, int smallFiles, int largeFiles)
{
    // The fixed seed gives the small files the same sizes on every run, from 40 to 12039 bytes.
    QRandomGenerator random(24);
    for (int i = 0; i < smallFiles; ++i) {
        // The remainders spread files over nested folders: number 10 becomes
        // albero/cartella1/sotto2/file10.txt.
        const QString name = QString("albero/cartella%1/sotto%2/file%3.txt").arg(i % 9).arg(i % 4).arg(i);
        writeFile(dir + "/" + name, text(40 + random.bounded(12000)));
    }
    // Size and seed both grow with the index, so no two large files are alike: index 2 has 500000
    // bytes from seed 42.
    for (int i = 0; i < largeFiles; ++i)
        writeFile(dir + QString("/albero/grande%1.dat").arg(i),
                  randomBytes(200000 + i * 150000, static_cast<quint32>(40 + i)));
    if (largeFiles > 0)
        writeFile(dir + "/albero/lungo.txt", text(900000));
    writeFile(dir + QString::fromUtf8("/albero/città/perché.txt"), text(5000));
    QDir().mkpath(dir + "/albero/vuota/sotto");
    // Reading the tree back from disk gives the map its folder keys too. Only folders without
    // content get one, so albero/vuota/sotto/ appears and albero/vuota/ does not.
    return treeContents(dir);
}

QMap<QString, QByteArray> filesOnly(const QMap<QString, QByteArray>& all)
{
    QMap<QString, QByteArray> files;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it.key().endsWith('/'))
            files.insert(it.key(), it.value());
    return files;
}

// The product is rounded down: 1001 bytes at 0.5 leave the first 500.
QByteArray cutAt(const QByteArray& archive, double fraction)
{
    return archive.left(static_cast<qsizetype>(static_cast<double>(archive.size()) * fraction));
}

// The range excludes its end and is replaced by as many zero bytes, so every later offset stays
// valid.
QByteArray zeroed(QByteArray bytes, qsizetype from, qsizetype to)
{
    return bytes.replace(from, to - from, QByteArray(to - from, '\0'));
}

qsizetype endRecordOffset(const QByteArray& archive)
{
    return archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
}

// The end record survives and still points to where the directory was, so a reader finds zeros
// there. The archive must have an end record.
QByteArray directoryZeroed(const QByteArray& archive)
{
    return zeroed(archive, directoryOffset(archive), endRecordOffset(archive));
}

QByteArray dataHit(const QByteArray& archive, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out = archive;
    // Offsets are taken once from the sound archive. They hold for the changed copy as well,
    // because flipping a byte moves nothing.
    QList<qsizetype> headers = localHeaders(archive);
    for (int k = 0; k < count; ++k) {
        qsizetype at = 0;
        qsizetype size = 0;
        // Taking a header out of the list keeps an entry from being hit twice. Entries whose local
        // header gives under 8 bytes of compressed data are passed over, including those with a
        // zero there because their sizes follow the data. The archive therefore needs at least
        // count entries that qualify.
        while (size < 8) {
            at = headers.takeAt(random.bounded(static_cast<int>(headers.size())));
            size = le32(archive, at + 18);
        }
        // The hit falls in the middle of the compressed data, leaving the headers intact: with 100
        // bytes of data, it is the byte at offset 50.
        out = flipped(out, dataOffset(archive, at) + size / 2);
    }
    return out;
}

QSet<QString> saved(const QMap<QString, QByteArray>& got, const QMap<QString, QByteArray>& truth)
{
    QSet<QString> names;
    // The contains test matters for empty files: value() returns an empty array for an unknown
    // name, which would otherwise match an empty entry that was never in the truth.
    for (auto it = got.begin(); it != got.end(); ++it)
        if (truth.contains(it.key()) && truth.value(it.key()) == it.value())
            names.insert(it.key());
    return names;
}

QString fixedByZip(const QString& archive, const QString& out)
{
    // A file left from an earlier run must go first, or it could pass for the result of this one.
    // The paths stand between single quotes in the command, so they must not contain one.
    QFile::remove(out);
    shell(QString("echo y | '%1' -FF '%2' --out '%3'").arg(tool("zip"), archive, out));
    return out;
}

qsizetype directoryOffset(const QByteArray& archive)
{
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The offset is the four-byte field 16 bytes into the end record.
    return end < 0 ? -1 : static_cast<qsizetype>(le32(archive, end + 16));
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    // The mask is not zero, so the byte is certain to change, 0x00 becoming 0x5a. A second flip at
    // the same place restores it.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    return bytes;
}

QList<qsizetype> localHeaders(const QByteArray& archive)
{
    return signatures(archive, QByteArray("PK\x03\x04", 4), 0, directoryOffset(archive));
}

QList<qsizetype> centralHeaders(const QByteArray& archive)
{
    return signatures(archive, QByteArray("PK\x01\x02", 4), directoryOffset(archive), archive.size());
}

qsizetype dataOffset(const QByteArray& archive, qsizetype headerAt)
{
    // The fixed part of a local header takes 30 bytes, then come the name and the extra field,
    // whose lengths are at 26 and 28. A header at 1000 with a 20-byte name and a 28-byte extra
    // field has its data at 1078.
    return headerAt + 30 + le16(archive, headerAt + 26) + le16(archive, headerAt + 28);
}

zip::RepairReport repair(const QString& path, const QString& target, const QString& password)
{
    zip::Archive archive;
    if (!password.isEmpty())
        archive.setPassword(password.toStdString());
    archive.openRecovering(path.toStdString());
    return archive.writeRepairedCopy(target.toStdString());
}

QMap<QString, QByteArray> filesOf(const QString& path, const QString& password)
{
    zip::Archive archive;
    archive.setPassword(password.toStdString());
    archive.open(path.toStdString(), zip::OpenMode::readOnly);
    QMap<QString, QByteArray> files;
    const QMap<QString, QByteArray> entries = entriesInMemory(archive);
    // Folder entries end in a backslash here, so they are dropped before the separators are turned
    // into slashes. The resulting keys have the form makeTree uses and can be compared with
    // filesOnly.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it.key().endsWith('\\'))
            files.insert(QString(it.key()).replace('\\', '/'), it.value());
    return files;
}

// A tool that is not installed adds no failure, so an empty result can also mean that no tool ran.
// A tool that fails to start or crashes has exit code -1 and counts as a failure.
QString peerVerdict(const QString& path, const QString& password, bool withAes)
{
    QStringList failures;
    const QStringList withPassword = password.isEmpty() ? QStringList() : QStringList{"-P", password};
    if (!tool("unzip").isEmpty()) {
        const ToolRun unzip = run(tool("unzip"), QStringList{"-tq"} + withPassword + QStringList{path});
        // 81: entries of a method unzip does not read (AES) were left out, the rest passed.
        if (unzip.exitCode != 0 && !(withAes && unzip.exitCode == 81))
            failures << "unzip -t: " + QString::fromLocal8Bit(unzip.output.right(300));
    }
    if (!tool("7zz").isEmpty()) {
        const ToolRun sevenZip = run(tool("7zz"), {"t", "-p" + password, path});
        if (sevenZip.exitCode != 0)
            failures << "7zz t: " + QString::fromLocal8Bit(sevenZip.output.right(300));
    }
    if (!tool("python3").isEmpty()) {
        // The script sees the path and password as its first two arguments and treats an empty
        // password as none. Its final ok shows that it got through every entry.
        const ToolRun python = run(tool("python3"), {"-c", pythonCheck, path, password});
        if (python.exitCode != 0 || !python.output.contains("ok"))
            failures << "zipfile: " + QString::fromLocal8Bit(python.output.right(300));
    }
    return failures.join('\n');
}

}  // namespace RecoveryTestSupport
