/*
 * Writes and reads the fixed-size block between the stub and the archive. encode builds it in
 * memory, and readFolder looks for it at StubSize and hands back a folder only when all its bytes
 * were read.
 */
#include "StubTrailer.h"

#include <QFile>

#include <array>

QByteArray StubTrailer::encode(const QByteArray& folder)
{
    if (folder.size() > MaxFolderBytes)
        return {};
    const auto length = static_cast<quint32>(folder.size());
    // Zero-filled at full size, so the NUL and the padding are already in place behind the folder.
    QByteArray trailer(LengthSize + FolderFieldSize, '\0');
    // Lowest byte first: a length of 258 becomes 02 01 00 00, which readFolder puts together again
    // from the last byte down.
    for (int i = 0; i < LengthSize; ++i)
        trailer[i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    trailer.replace(LengthSize, folder.size(), folder);
    return trailer;
}

bool StubTrailer::readFolder(const QString& path, QByteArray& folder)
{
    folder.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(StubSize))
        return false;
    std::array<unsigned char, LengthSize> bytes{};
    if (file.read(reinterpret_cast<char*>(bytes.data()), LengthSize) != LengthSize)
        return false;
    quint32 length = 0;
    for (int i = LengthSize - 1; i >= 0; --i)
        length = (length << 8) | bytes[static_cast<size_t>(i)];
    if (length > static_cast<quint32>(MaxFolderBytes))
        return false;
    folder = file.read(length);
    if (folder.size() != static_cast<qsizetype>(length)) {
        folder.clear();
        return false;
    }
    return true;
}
