#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <vector>

namespace zip {

// Small reads at scattered, mostly rising offsets of one file (the headers a scan looks at), served
// from one cached block so that each costs a system call only when it leaves the block.
class CachedFileReader {
public:
    explicit CachedFileReader(const DiskFile& file);

    uint64_t fileSize() const { return m_fileSize; }
    // Up to size bytes; fewer only at the end of the file.
    size_t read(uint64_t offset, void* data, size_t size);
    // Exactly size bytes, or false when the file ends first.
    bool readExact(uint64_t offset, void* data, size_t size) { return read(offset, data, size) == size; }

private:
    const DiskFile& m_file;
    uint64_t m_fileSize;
    std::vector<uint8_t> m_block;
    uint64_t m_blockStart = 0;
};

}  // namespace zip
