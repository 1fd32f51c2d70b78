#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <functional>

namespace zip {

// Inflates raw deflate data from a position of a file to the end of its stream: that tells where
// an entry's data ends when no header says so, its size and CRC, and whether it is sound at all.
class InflateProbe {
public:
    struct Result {
        enum Kind : uint8_t {
            ended,     // the stream ended cleanly
            damaged,   // the data is no deflate stream
            cutShort,  // the data (the file, or the range given) ends before the stream does
            stopped,   // spend said to stop first
        };
        Kind kind = damaged;
        uint64_t compressedSize = 0;  // bytes of the stream, when it ended
        uint64_t uncompressedSize = 0;
        uint32_t crc = 0;
        uint64_t reached = 0;  // file position read up to
    };
    // Reads no further than end; spend is told the work done (bytes read plus bytes produced)
    // after each block and may say to stop.
    static Result run(const DiskFile& file, uint64_t start, uint64_t end,
                      const std::function<bool(uint64_t work)>& spend);
};

}  // namespace zip
