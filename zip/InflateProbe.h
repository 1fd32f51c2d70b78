#pragma once

#include "DiskFile.h"
#include "ScanBudget.h"

#include <cstdint>

namespace zip {

// Inflates raw deflate data from a position of a file to the end of its stream: that tells where
// an entry's data ends when no header says so, its size and CRC, and whether it is sound at all.
class InflateProbe {
public:
    struct Result {
        enum Kind : uint8_t {
            ended,     // the stream ended cleanly
            damaged,   // the data is no deflate stream
            cutShort,  // the file ends before the stream does
            stopped,   // the scan's budget was spent first
        };
        Kind kind = damaged;
        uint64_t compressedSize = 0;  // bytes of the stream, when it ended
        uint64_t uncompressedSize = 0;
        uint32_t crc = 0;
        uint64_t reached = 0;  // file position read up to
    };
    static Result run(const DiskFile& file, uint64_t start, ScanBudget& budget);
};

}  // namespace zip
