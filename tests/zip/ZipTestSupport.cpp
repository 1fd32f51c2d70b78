/*
 * Gives the ZIP tests their input data, their way to run outside programs and their means of
 * comparing results. Sample files come from fixed seeds and a fixed text, so each run works on the
 * same bytes. A tree on disk and the entries of an archive are both turned into maps from name to
 * content, which lets a test compare them directly. The maps differ in form: disk paths use
 * slashes, while entry names are kept as the archive gives them.
 */
#include "ZipTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

namespace ZipTestSupport {

QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

ToolRun run(const QString& program, const QStringList& args, const QString& workingDir)
{
    QProcess p;
    // Merging the channels keeps error messages in the output, which callers quote when a tool
    // fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    ToolRun result;
    // A program that does not start leaves the default result, exit code -1 with no output.
    if (!p.waitForStarted(10000))
        return result;
    // With its input closed, a program that asks a question reads end of file instead of waiting
    // for an answer.
    p.closeWriteChannel();
    p.waitForFinished(240000);
    result.output = p.readAll();
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return result;
}

ToolRun shell(const QString& command, const QString& workingDir)
{
    // The command reaches the shell as one argument, unescaped, so quoting paths is up to the
    // caller.
    return run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, workingDir);
}

// Missing parent folders are created first. Unless Qt Test is set to throw, a failed check marks
// the test as failed but leaves only this function, and the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An unreadable file and an empty one both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The same seed and size always give the same bytes.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = static_cast<char>(gen.bounded(256));
    return out;
}

QByteArray text(qsizetype size)
{
    static const QByteArray line = "Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura.\n";
    QByteArray out;
    int n = 0;
    // The number in front makes each line different. The last line is cut to reach the exact size,
    // so text(1) is just "0", and a shorter text is always the beginning of a longer one.
    while (out.size() < size)
        out += QByteArray::number(n++) + ' ' + line;
    out.truncate(size);
    return out;
}

QStringList makeSampleTree(const QString& dir)
{
    writeFile(dir + "/vuoto.txt", {});
    writeFile(dir + "/testo.txt", text(300000));
    writeFile(dir + "/dati.bin", randomBytes(150000, 7));
    writeFile(dir + QString::fromUtf8("/città/perché è.txt"), text(5000));
    writeFile(dir + "/città/sotto/piccolo.txt", "x");
    QDir().mkpath(dir + "/cartella vuota");
    // The folder città stands for both files below it, so these names cover the whole tree.
    return {QStringLiteral("vuoto.txt"), QStringLiteral("testo.txt"), QStringLiteral("dati.bin"),
            QString::fromUtf8("città"), QStringLiteral("cartella vuota")};
}

QMap<QString, QByteArray> treeContents(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir base(dir);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = base.relativeFilePath(path);
        if (info.isDir()) {
            // Only an empty folder gets a key of its own, as a folder with content already shows
            // in the paths below it. In the sample tree "cartella vuota/" is listed and "città/"
            // is not.
            if (QDir(path).isEmpty())
                out.insert(rel + "/", {});
        } else {
            out.insert(rel, readFile(path));
        }
    }
    return out;
}

void extractAll(zip::Archive& archive, const QString& dest)
{
    for (int i = 0; i < archive.entryCount(); ++i)
        QVERIFY2(archive.extractEntry(i, dest.toStdString(), true), qPrintable(QString::number(i)));
}

std::vector<bool> extractEntries(zip::Archive& archive, const std::vector<int>& indexes, const QString& dest)
{
    std::vector<zip::Archive::ExtractTarget> targets;
    for (int index : indexes) {
        const zip::EntryInfo* entry = archive.entry(index);
        // An index without an entry is still passed on, with an empty name, so each index asked
        // for has its target.
        targets.push_back({index, entry ? entry->name : std::string()});
    }
    const std::vector<zip::Archive::ExtractOutcome> outcomes = archive.extractTo(targets, dest.toStdString());
    std::vector<bool> done;
    for (const zip::Archive::ExtractOutcome& outcome : outcomes) {
        // The batch has already returned here, so raising the first failure in the list does not
        // cut short the other extractions.
        if (outcome.kind == zip::Archive::ExtractOutcome::failed)
            std::rethrow_exception(outcome.error);
        done.push_back(outcome.kind == zip::Archive::ExtractOutcome::written);
    }
    return done;
}

// The comparison is exact, including case, and the first of several equal names wins.
int indexOf(const zip::Archive& archive, const std::string& name)
{
    for (int i = 0; i < archive.entryCount(); ++i)
        if (archive.entry(i)->name == name)
            return i;
    return -1;
}

QMap<QString, QByteArray> entriesInMemory(zip::Archive& archive)
{
    QMap<QString, QByteArray> out;
    for (int i = 0; i < archive.entryCount(); ++i) {
        zip::EntryInfo info;
        archive.entryInfo(i, info);
        QByteArray data;
        // The sink appends each piece it is handed, so the content is complete however many pieces
        // it comes in.
        archive.extractToSink(i, [&](const uint8_t* p, size_t n) {
            data.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
        });
        // Folder entries are kept too, and filesOf filters them out by their names. When two
        // entries share a name, the later one replaces the earlier.
        out.insert(QString::fromStdString(info.name), data);
    }
    return out;
}

}  // namespace ZipTestSupport
