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
QMap<QString, QByteArray> entriesInMemory(zip::Archive& archive);

}  // namespace ZipTestSupport
