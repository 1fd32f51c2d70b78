#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Helpers shared by the tests of damaged archives: damage done to an archive's bytes, the
// recovery and repair run by Kerbo, and the peer tools' verdict on a repaired copy.
namespace RecoveryTestSupport {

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
