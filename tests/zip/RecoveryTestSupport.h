#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Helpers shared by the tests of damaged archives: damage done to an archive's bytes, the
// recovery and repair run by Kerbo, and the peer tools' verdict on a repaired copy.
namespace RecoveryTestSupport {

// A real tree below dir/albero: smallFiles text files in nested folders, largeFiles larger ones
// that do not compress (with one long text when there are any), a name with accents and two
// empty folders. Name ("/" separated, folders ending in "/") to content, as an archive made in
// dir gives them.
QMap<QString, QByteArray> makeTree(const QString& dir, int smallFiles, int largeFiles);
// The same without the folders.
QMap<QString, QByteArray> filesOnly(const QMap<QString, QByteArray>& all);
// The three damaged copies of one archive of the issue: cut at a fraction of its size, its central
// directory zeroed, one byte hit in the data of count entries (chosen by seed).
QByteArray cutAt(const QByteArray& archive, double fraction);
QByteArray directoryZeroed(const QByteArray& archive);
QByteArray dataHit(const QByteArray& archive, int count, quint32 seed);
QByteArray zeroed(QByteArray bytes, qsizetype from, qsizetype to);
qsizetype endRecordOffset(const QByteArray& archive);

// The names of got whose content is the true one.
QSet<QString> saved(const QMap<QString, QByteArray>& got, const QMap<QString, QByteArray>& truth);
// zip -FF into a new file out (answering its question about a single-disk archive); returns out.
QString fixedByZip(const QString& archive, const QString& out);

// Where the central directory starts, from the end record of a sound archive.
qsizetype directoryOffset(const QByteArray& archive);
QByteArray flipped(QByteArray bytes, qsizetype at);
// Offsets of every local header signature before the directory.
QList<qsizetype> localHeaders(const QByteArray& archive);
QList<qsizetype> centralHeaders(const QByteArray& archive);
// Offset of the data of the local header at headerAt.
qsizetype dataOffset(const QByteArray& archive, qsizetype headerAt);

// Opens path with recovery (the password set first when given) and writes its repaired copy to
// target; returns the report of the repair.
zip::RepairReport repair(const QString& path, const QString& target, const QString& password = {});
// Name ("/" separated) to content of every file entry of an archive, read by this layer.
QMap<QString, QByteArray> filesOf(const QString& path, const QString& password = {});

// Whether unzip -t, 7zz t and Python's zipfile (each when installed) pass the archive; the
// failures in words, empty when all passed. withAes: unzip and zipfile read no AES entry and
// leave it out.
QString peerVerdict(const QString& path, const QString& password = {}, bool withAes = false);

}  // namespace RecoveryTestSupport
