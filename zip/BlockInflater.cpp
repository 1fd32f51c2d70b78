/*
 * Gathers an entry's compressed data, inflates it in one call and hands it out as a single chunk;
 * the next call returns an empty span. The buffers belong to the thread, not the object, so the
 * span lasts only until another instance's next() runs on the same thread.
 */
#include "BlockInflater.h"

#include "BlockCodec.h"
#include "CZipException.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zip {

bool BlockInflater::fits(const EntryInfo& info)
{
    return info.uncompressedSize <= wholeEntry && info.compressedSize <= wholeEntry;
}

std::span<uint8_t> BlockInflater::next()
{
    if (m_bDone)
        return {};
    m_bDone = true;
    // Kept per thread: extracting many small entries allocates once.
    thread_local std::vector<uint8_t> in;
    thread_local std::vector<uint8_t> out;
    const size_t size = static_cast<size_t>(m_info.uncompressedSize);
    in.clear();
    in.reserve(static_cast<size_t>(m_info.compressedSize));
    for (std::span<uint8_t> chunk = m_input.next(); !chunk.empty(); chunk = m_input.next())
        in.insert(in.end(), chunk.begin(), chunk.end());
    // At least one byte, so that out.data() is a real pointer for an empty entry too; the returned
    // span still has size 0.
    out.resize(std::max<size_t>(size, 1));
    switch (BlockCodec::decompress(in.data(), in.size(), out.data(), size)) {
    case BlockCodec::Result::ok:
        break;
    case BlockCodec::Result::tooLong:
        raise(ZipCause::badCrc, "more data than declared in ", m_info.name);
    case BlockCodec::Result::tooShort:
        raise(ZipCause::badCrc, "less data than declared in ", m_info.name);
    case BlockCodec::Result::damaged:
        raise(ZipCause::badCrc, "damaged compressed data in ", m_info.name);
    }
    return {out.data(), size};
}

}  // namespace zip
