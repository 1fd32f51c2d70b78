#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <string>

namespace zip {

// The end-of-central-directory record (with its ZIP64 counterpart when present): where the
// central directory lies and how many entries it holds.
struct EndRecord {
    uint64_t prefix = 0;         // bytes in front of a single-file archive (a self-extractor)
    uint32_t thisDisk = 0;       // 0-based number of the disk holding this record
    uint32_t directoryDisk = 0;  // disk where the central directory starts
    uint64_t entryCount = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;
    uint64_t position = 0;  // file offset of the end record
    std::string rawComment;
    bool zip64 = false;

    // Searches backwards from the end of the file; raises centralDirNotFound when there is none.
    static EndRecord locate(const DiskFile& file);
};

}  // namespace zip
