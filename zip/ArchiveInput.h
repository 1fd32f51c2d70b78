#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zip {

// Where the bytes of an archive are read from: one file, or the volumes of a multi-disk set.
// Disks are numbered from 0; offsets count from the start of the archive on that disk.
class ArchiveInput {
public:
    virtual ~ArchiveInput() = default;
    virtual uint32_t diskCount() const = 0;
    virtual uint64_t diskSize(uint32_t disk) = 0;
    // Reads up to size bytes from one disk; fewer only at the end of that disk.
    virtual size_t readAt(uint32_t disk, uint64_t offset, void* data, size_t size) = 0;
};

// Reads forward from a position, going on to the next disk at the end of one. Small reads are
// served from a read-ahead block, so a small entry costs one read of the file.
class InputCursor {
public:
    InputCursor(ArchiveInput& input, uint32_t disk, uint64_t offset) : m_input(input), m_disk(disk), m_offset(offset) {}

    // Fewer bytes than asked only at the end of the last disk.
    size_t read(void* data, size_t size);
    void readExact(void* data, size_t size);
    void skip(uint64_t size);
    uint32_t disk() const { return m_disk; }
    uint64_t offset() const { return m_offset; }

private:
    size_t readDirect(char* out, size_t size);
    size_t fromReadAhead(char* out, size_t size);

    ArchiveInput& m_input;
    uint32_t m_disk;
    uint64_t m_offset;
    std::vector<uint8_t> m_readAhead;
    uint32_t m_readAheadDisk = 0;
    uint64_t m_readAheadStart = 0;
};

}  // namespace zip
