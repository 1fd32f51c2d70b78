#include "RecoveryTestSupport.h"

#include "ZipTestSupport.h"

#include <QtEndian>

using namespace ZipTestSupport;

namespace RecoveryTestSupport {

namespace {

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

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

qsizetype directoryOffset(const QByteArray& archive)
{
    const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    return end < 0 ? -1 : static_cast<qsizetype>(le32(archive, end + 16));
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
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
    archive.open(path.toStdString(), zip::ReadOnly);
    QMap<QString, QByteArray> files;
    const QMap<QString, QByteArray> entries = entriesInMemory(archive);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it.key().endsWith('\\'))
            files.insert(QString(it.key()).replace('\\', '/'), it.value());
    return files;
}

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
        const ToolRun python = run(tool("python3"), {"-c", pythonCheck, path, password});
        if (python.exitCode != 0 || !python.output.contains("ok"))
            failures << "zipfile: " + QString::fromLocal8Bit(python.output.right(300));
    }
    return failures.join('\n');
}

}  // namespace RecoveryTestSupport
