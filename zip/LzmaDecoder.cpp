/*
 * Collects the nine bytes in front of an LZMA stream, across as many calls as they take, and then
 * sets up liblzma's raw decoder on the shared stream. The dictionary size is fitted to the entry
 * and the memory use is checked before the decoder is started.
 */
#include "LzmaDecoder.h"

#include "ByteOrder.h"
#include "CZipException.h"

#include "LiblzmaStream.h"
#include <algorithm>
#include <cstdlib>

namespace zip {

namespace {
constexpr size_t versionAndSize = 4;
constexpr size_t propertiesSize = 5;
}  // namespace

bool LzmaDecoder::start(const uint8_t* in, size_t inSize, size_t& consumed)
{
    const size_t want = versionAndSize + propertiesSize;
    // Takes no byte of the compressed stream itself: with 5 bytes held and 100 offered, consumed
    // is 4.
    consumed = std::min(inSize, want - m_strHeader.size());
    m_strHeader.append(reinterpret_cast<const char*>(in), consumed);
    const auto* h = reinterpret_cast<const uint8_t*>(m_strHeader.data());
    // Checked as soon as the first four bytes are there, before waiting for properties of another
    // length.
    if (m_strHeader.size() >= versionAndSize && get16(h + 2) != propertiesSize)
        damaged("LZMA properties of an unknown size");
    if (m_strHeader.size() < want)
        return false;

    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma().propertiesDecode(&filters[0], nullptr, h + versionAndSize, propertiesSize) != LZMA_OK)
        damaged("damaged LZMA properties");
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // With a null allocator liblzma takes the options from malloc, so free releases them on every
    // way out.
    const std::unique_ptr<lzma_options_lzma, void (*)(void*)> owned(options, std::free);
    // Matches reach back no further than the data produced: a larger dictionary is never used.
    options->dict_size =
        static_cast<uint32_t>(std::clamp<uint64_t>(m_info.uncompressedSize, LZMA_DICT_SIZE_MIN, options->dict_size));
    // The size is known from the directory; an end marker right there is allowed too.
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    // liblzma takes the 64-bit size as two 32-bit halves.
    options->ext_size_low = static_cast<uint32_t>(m_info.uncompressedSize);
    options->ext_size_high = static_cast<uint32_t>(m_info.uncompressedSize >> 32);
    if (lzma().rawDecoderMemusage(filters) > memoryLimit)
        damaged("LZMA dictionary too large");
    if (lzma().rawDecoder(&stream().s, filters) != LZMA_OK)
        damaged("LZMA cannot start");
    return true;
}

}  // namespace zip
