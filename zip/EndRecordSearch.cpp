/*
 * Looks for the end record in the last bytes of a file and judges from it whether an archive has
 * lost its central directory. findEndRecord works on a buffer in memory, and its result counts
 * from the start of that buffer. looksLikeLostDirectory gets its bytes through the ReadAt
 * callback: first the head, then the end, then the place where the directory should begin,
 * stopping as soon as the answer is clear.
 */
#include "EndRecordSearch.h"

#include "ByteOrder.h"
#include "ZipFormat.h"

#include <vector>

namespace zip {

int64_t findEndRecord(const uint8_t* tail, size_t size)
{
    int64_t fallback = -1;
    // Starting one record size before the end leaves room for a whole record. With fewer bytes
    // than that the loop does not run, and the result is -1.
    for (int64_t i = static_cast<int64_t>(size) - format::endRecordSize; i >= 0; --i) {
        const auto pos = static_cast<size_t>(i);
        if (get32(tail + pos) != format::endRecordSig)
            continue;
        const size_t after = size - pos - format::endRecordSize;
        const uint16_t commentSize = get16(tail + pos + 20);
        // In a 100-byte tail a record at 70 has 8 bytes after it: a comment length of 8 is an
        // exact match, 5 makes it a fallback, and 9 would run past the end, so it is passed over.
        if (commentSize == after)
            return i;
        if (commentSize < after && fallback < 0)
            fallback = i;
    }
    return fallback;
}

namespace {

bool beginsAsArchive(const ReadAt& read)
{
    uint8_t head[8];
    if (read(0, head, sizeof head) < 4)
        return false;
    const uint32_t first = get32(head);
    if (first == format::localHeaderSig)
        return true;
    return (first == format::spanningSig || first == format::spanningMarkerSig) &&
           get32(head + 4) == format::localHeaderSig;
}

// The last bytes of the file that hold its end record, and where the record lies in them.
int64_t readEndRecord(const ReadAt& read, uint64_t fileSize, std::vector<uint8_t>& tail)
{
    // Nearly every archive has no comment: its last 22 bytes are the record.
    tail.resize(format::endRecordSize);
    if (read(fileSize - format::endRecordSize, tail.data(), tail.size()) == tail.size() &&
        get32(tail.data()) == format::endRecordSig && get16(tail.data() + 20) == 0)
        return 0;
    const uint64_t tailSize = fileSize < format::maxEndRecordSearch ? fileSize : format::maxEndRecordSearch;
    tail.resize(static_cast<size_t>(tailSize));
    // After a short read, the unfilled zero bytes must not be searched as file content.
    tail.resize(read(fileSize - tailSize, tail.data(), tail.size()));
    return findEndRecord(tail.data(), tail.size());
}

}  // namespace

bool looksLikeLostDirectory(const ReadAt& read, uint64_t fileSize)
{
    if (fileSize < format::endRecordSize || !beginsAsArchive(read))
        return false;
    std::vector<uint8_t> tail;
    const int64_t found = readEndRecord(read, fileSize, tail);
    if (found < 0)
        return true;
    const uint8_t* record = tail.data() + found;
    const uint64_t position = fileSize - tail.size() + static_cast<uint64_t>(found);
    const uint16_t thisDisk = get16(record + 4);
    const uint16_t entries = get16(record + 10);
    const uint32_t directorySize = get32(record + 12);
    const uint32_t directoryOffset = get32(record + 16);
    // Fields with all bits set refer to a ZIP64 record, which is not read here.
    if (thisDisk != 0 || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu || entries == 0xFFFF)
        return false;
    // An empty archive has no central header to look for.
    if (entries == 0)
        return false;
    if (directorySize > position)
        return true;
    // The directory ends where the record begins, whatever lies in front of the archive.
    uint8_t signature[4];
    // A directory of 200 bytes in front of a record at 1,000 must begin at 800. directoryOffset
    // would not do, since it leaves out a prefix.
    return read(position - directorySize, signature, sizeof signature) != sizeof signature ||
           get32(signature) != format::centralHeaderSig;
}

}  // namespace zip
