#pragma once

#include "RawBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zip {

// Whole-block deflate and inflate for data small enough to hold in memory, which is faster than
// streaming; streams go through zlib, also when a large file is deflated block by block. Also
// the fast CRC-32 used everywhere.
class BlockCodec {
public:
    // Entries up to this size are compressed and inflated as one block.
    static constexpr size_t maxBlock = size_t{8} << 20;

    static uint32_t crc32(uint32_t crc, const void* data, size_t size);

    // level as zlib's: 1 to 9, -1 for the default (6).
    static void compress(int level, const uint8_t* data, size_t size, std::vector<uint8_t>& out);
    // Into room that is grown when it is short and never cut down, so that it serves block after
    // block; returns how many bytes of it deflate wrote. The thread's stream for linked blocks is
    // given back meanwhile.
    static size_t compressInto(int level, const uint8_t* data, size_t size, RawBuffer& room);

    // A file too large to hold is deflated in blocks of this size, each on its own.
    static constexpr size_t linkedBlock = size_t{256} << 10;
    // What a block may refer back to in the data before it: the window of deflate.
    static constexpr size_t dictionarySize = size_t{32} << 10;
    // One block of a deflate stream cut into blocks deflated apart (by zlib, as a stream would
    // be): primed with the dictionary that precedes it in the data, so the cut costs almost
    // nothing, and ending on a byte boundary (a sync flush) so that the blocks join as they are
    // into one stream; the last block ends the stream. The bytes depend on the input alone.
    // Written into room as compressInto writes; returns how many bytes it wrote.
    static size_t compressLinked(int level, const uint8_t* dictionary, size_t dictionaryLength, const uint8_t* data,
                                 size_t size, bool last, RawBuffer& room);
    // The CRC of two pieces one after the other, from their CRCs and the second one's size.
    static uint32_t crc32Combine(uint32_t first, uint32_t second, uint64_t secondSize);

    enum class Result { ok, damaged, tooLong, tooShort };
    // Inflates exactly expected bytes into out; anything else is refused. consumed, when given,
    // receives how much of in the stream took.
    static Result decompress(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected,
                             size_t* consumed = nullptr);
};

}  // namespace zip
