#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Helpers shared by the ZIP layer tests: peer tools, sample trees, comparisons.
namespace ZipTestSupport {

struct ToolRun {
    int exitCode = -1;
    QByteArray output;  // stdout and stderr
};

// Full path of a program on PATH, empty when it is not installed.
QString tool(const QString& name);
ToolRun run(const QString& program, const QStringList& args, const QString& workingDir = {});
// Runs a command line through /bin/sh (for pipes).
ToolRun shell(const QString& command, const QString& workingDir = {});

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
QByteArray randomBytes(qsizetype size, quint32 seed);
QByteArray text(qsizetype size);

// A tree with an empty file, text, random data, a non-ASCII name in a sub-folder and an empty
// folder. Returns the relative names of its top-level items.
QStringList makeSampleTree(const QString& dir);
// Relative path ("/" separated) to contents of every file below dir; folders as "name/" -> "".
QMap<QString, QByteArray> treeContents(const QString& dir);

// Extracts every entry with its path below dest.
void extractAll(zip::Archive& archive, const QString& dest);
// The entries with their paths below dest in one batch, several at once; one result per index
// (a folder entry counts as written). Raises what the first failed entry raised, once all were
// tried.
std::vector<bool> extractEntries(zip::Archive& archive, const std::vector<int>& indexes, const QString& dest);
// The index of the entry named exactly name ("\\" between folders); -1 when there is none.
int indexOf(const zip::Archive& archive, const std::string& name);
QMap<QString, QByteArray> entriesInMemory(zip::Archive& archive);

}  // namespace ZipTestSupport
