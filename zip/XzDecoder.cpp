/*
 * Starts liblzma's stream decoder for xz data, consuming no input; a failed start raises through
 * damaged.
 */
#include "XzDecoder.h"

#include "LiblzmaStream.h"

namespace zip {

bool XzDecoder::start(const uint8_t*, size_t, size_t& consumed)
{
    consumed = 0;
    if (lzma().streamDecoder(&stream().s, memoryLimit, 0) != LZMA_OK)
        damaged("xz cannot start");
    return true;
}

}  // namespace zip
