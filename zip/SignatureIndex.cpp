/*
 * Finds the record signatures of a file in one forward read, keeping only a block in memory. build
 * passes each hit to note, which sorts it by its last two bytes. Positions arrive in ascending
 * order, and followerAt needs that order for its binary search.
 */
#include "SignatureIndex.h"

#include "CZipException.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {
constexpr size_t blockSize = 1 << 20;
// No archive holds a record every eight bytes: its smallest entry takes 78 bytes for two.
constexpr uint64_t densityLimit = 8;
constexpr uint64_t slack = 65536;
}  // namespace

void SignatureIndex::note(uint64_t position, uint8_t third, uint8_t fourth)
{
    std::vector<uint64_t>* list = nullptr;
    if (third == 3 && fourth == 4)
        list = &m_local;
    else if (third == 1 && fourth == 2)
        list = &m_central;
    else if (third == 5 && fourth == 6)
        list = &m_end;
    else if (third == 7 && fourth == 8)
        list = &m_descriptor;
    else if (!(third == 6 && fourth == 6))
        return;
    // A 6, 6 record has no list of its own and is kept only among the followers.
    if (list != nullptr)
        list->push_back(position);
    m_followers.push_back(position);
    // An 8 MiB file may hold 1048576 + 65536 = 1114112 records; the slack keeps small files from
    // being refused.
    if (m_followers.size() > m_fileSize / densityLimit + slack)
        raise(ZipCause::badArchive, "record signatures far too dense for an archive");
}

SignatureIndex SignatureIndex::build(const DiskFile& file, const BlockRead& blockRead)
{
    SignatureIndex index;
    index.m_fileSize = file.size();
    // Each block keeps the last three bytes of the one before, so no signature is cut in two.
    std::vector<uint8_t> block(blockSize + 3);
    size_t carried = 0;
    uint64_t blockStart = 0;
    for (uint64_t offset = 0; offset < index.m_fileSize;) {
        const size_t got = file.readAt(offset, block.data() + carried, blockSize);
        if (got == 0)
            break;
        const size_t filled = carried + got;
        const uint8_t* p = block.data();
        for (size_t i = 0; i + 4 <= filled; ++i) {
            // The length stops at the last start that leaves four bytes, so the reads below stay
            // inside the filled part.
            const void* hit = std::memchr(p + i, 'P', filled - 3 - i);
            if (hit == nullptr)
                break;
            i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - p);
            if (p[i + 1] == 'K' && p[i + 2] < 8 && p[i + 3] <= 8)
                index.note(blockStart + i, p[i + 2], p[i + 3]);
        }
        offset += got;
        carried = std::min<size_t>(3, filled);
        std::memmove(block.data(), block.data() + filled - carried, carried);
        // File position of block[0]. After a first full block it is 1048576 - 3 = 1048573; three
        // carried bytes cannot hold a whole signature, so none is noted twice.
        blockStart = offset - carried;
        if (blockRead)
            blockRead(offset);
    }
    return index;
}

bool SignatureIndex::followerAt(uint64_t position) const
{
    return std::binary_search(m_followers.begin(), m_followers.end(), position);
}

}  // namespace zip
