/*
 * Saves the end of an archive to a journal file before changes begin, and puts it back if that
 * journal is found later. The journal is a header, the saved tail and a CRC-32 over both, written
 * in that order. The calls go begin, then the changes, then finish; deleting the journal is what
 * commits them. Recovery runs on the path alone and needs no state from the process that wrote the
 * journal.
 */
#include "RollbackJournal.h"

#include "ByteOrder.h"
#include "CZipException.h"

#include <cstring>
#include <vector>
#include <zlib.h>

namespace zip {

namespace {
constexpr char magic[8] = {'K', 'Z', 'J', 'R', 'N', 'L', '0', '1'};
// Four fields of 8 bytes: the magic, the original size, the start of the tail and its size.
constexpr size_t headerSize = 8 + 8 + 8 + 8;
// The tail is a central directory; a bigger one means the journal is not ours.
constexpr uint64_t maxTail = uint64_t{1} << 34;
}  // namespace

std::string RollbackJournal::journalPath(const std::string& archivePath)
{
    return archivePath + "-journal";
}

void RollbackJournal::begin(const DiskFile& archive, uint64_t tailStart, bool durable)
{
    m_bDurable = durable;
    const uint64_t originalSize = archive.size();
    // A start beyond the end becomes an empty tail, which keeps the subtractions below from
    // wrapping.
    if (tailStart > originalSize)
        tailStart = originalSize;
    m_strPath = journalPath(archive.path());
    DiskFile journal(m_strPath, DiskFile::Mode::createTruncate, 0600);
    RecordBuilder header;
    header.putBytes(std::string(magic, sizeof magic));
    header.put64(originalSize);
    header.put64(tailStart);
    header.put64(originalSize - tailStart);
    journal.writeAt(0, header.data(), header.size());

    // The checksum runs over the header first and then the tail; recover must feed it in the same
    // order.
    uLong crc = crc32(0L, header.data(), static_cast<uInt>(header.size()));
    std::vector<uint8_t> buffer(1 << 20);
    uint64_t done = 0;
    while (done < originalSize - tailStart) {
        const size_t n =
            archive.readAt(tailStart + done, buffer.data(),
                           static_cast<size_t>(std::min<uint64_t>(buffer.size(), originalSize - tailStart - done)));
        // Without this check, a file that became shorter would make the loop run forever.
        if (n == 0)
            raise(ZipCause::fileError, "archive shrank while being journalled");
        journal.writeAt(headerSize + done, buffer.data(), n);
        crc = crc32_z(crc, buffer.data(), n);
        done += n;
    }
    RecordBuilder trailer;
    trailer.put32(static_cast<uint32_t>(crc));
    // Written last, so a journal cut short fails the size or CRC test in recover.
    journal.writeAt(headerSize + done, trailer.data(), trailer.size());
    if (m_bDurable) {
        // The file's contents are flushed first and then its folder entry, since the journal is of
        // no use after a power loss if its name is gone.
        journal.sync();
        DiskFile::syncFolderOf(m_strPath);
    }
    // Set only once the journal is whole; if a step above throws, finish does nothing.
    m_bActive = true;
}

void RollbackJournal::finish(DiskFile& archive)
{
    if (!m_bActive)
        return;
    // The changes must be on the disk before the journal goes, or a power loss could leave neither
    // the new state nor the means to restore the old one.
    if (m_bDurable)
        archive.sync();
    DiskFile::removeFile(m_strPath);
    m_bActive = false;
}

bool RollbackJournal::recover(const std::string& archivePath)
{
    const std::string path = journalPath(archivePath);
    if (!DiskFile::exists(path))
        return false;
    DiskFile journal(path, DiskFile::Mode::read);
    const uint64_t journalSize = journal.size();
    uint8_t header[headerSize];
    bool complete = false;
    uint64_t originalSize = 0, tailStart = 0, tailSize = 0;
    if (journal.readAt(0, header, headerSize) == headerSize && std::memcmp(header, magic, sizeof magic) == 0) {
        originalSize = get64(header + 8);
        tailStart = get64(header + 16);
        tailSize = get64(header + 24);
        // The size must match exactly: a tail of 100 bytes needs a journal of 32 + 100 + 4 = 136.
        // The limit on the tail is tested before any memory is reserved for it.
        complete =
            tailSize <= maxTail && tailStart + tailSize == originalSize && journalSize == headerSize + tailSize + 4;
    }
    std::vector<uint8_t> tail;
    if (complete) {
        tail.resize(static_cast<size_t>(tailSize));
        journal.readExactAt(headerSize, tail.data(), tail.size());
        uint8_t stored[4];
        journal.readExactAt(headerSize + tailSize, stored, 4);
        uLong crc = crc32(0L, header, headerSize);
        crc = crc32_z(crc, tail.data(), tail.size());
        complete = static_cast<uint32_t>(crc) == get32(stored);
    }
    journal.close();
    if (!complete) {
        // Died while writing the journal: the archive was not touched yet.
        DiskFile::removeFile(path);
        return false;
    }
    DiskFile archive(archivePath, DiskFile::Mode::readWrite);
    archive.writeAt(tailStart, tail.data(), tail.size());
    // Drops whatever was appended beyond the original end; writing the tail alone would leave it
    // there.
    archive.truncate(originalSize);
    archive.sync();
    // Deleted only after the archive is flushed. If the process dies before this, the next
    // recovery repeats the same writes with the same result.
    DiskFile::removeFile(path);
    DiskFile::syncFolderOf(path);
    return true;
}

}  // namespace zip
