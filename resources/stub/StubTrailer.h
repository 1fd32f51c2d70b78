#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What follows the stub in a self-extracting file: L, the suggested folder's length in bytes
// (unsigned 32-bit little-endian), a 260-byte folder field (the folder, a NUL, zero bytes up to
// the end), then the archive exactly as it lies on disk. The writer in Kerbo and the reader in
// the stub both go through here, so they cannot disagree on the layout.
class StubTrailer {
public:
    static constexpr qint64 StubSize = KERBO_STUB_SIZE;
    static constexpr int LengthSize = 4;
    static constexpr int FolderFieldSize = 260;
    static constexpr qint64 ArchiveOffset = StubSize + LengthSize + FolderFieldSize;
    // The folder and its NUL must fit in the field.
    static constexpr int MaxFolderBytes = FolderFieldSize - 1;

    // L and the folder field; empty when the folder does not fit.
    static QByteArray encode(const QByteArray& folder);
    // The suggested folder of a self-extracting file. False when the file cannot be read, is too
    // short, or L points beyond the field (a writer never does that: the field is not trusted).
    static bool readFolder(const QString& path, QByteArray& folder);
};
