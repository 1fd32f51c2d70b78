#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zip {

// Whole-block deflate and inflate for data small enough to hold in memory, which is faster than
// streaming; streams go through zlib. Also the fast CRC-32 used everywhere.
class BlockCodec {
public:
    // Entries up to this size are compressed and inflated as one block.
    static constexpr size_t maxBlock = size_t{8} << 20;

    static uint32_t crc32(uint32_t crc, const void* data, size_t size);

    // level as zlib's: 1 to 9, -1 for the default (6).
    static void compress(int level, const uint8_t* data, size_t size, std::vector<uint8_t>& out);

    enum class Result { ok, damaged, tooLong, tooShort };
    // Inflates exactly expected bytes into out; anything else is refused. consumed, when given,
    // receives how much of in the stream took.
    static Result decompress(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected,
                             size_t* consumed = nullptr);
};

}  // namespace zip
