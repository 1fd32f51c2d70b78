/*
 * Serves small reads from one cached block and passes those above half a block, 32 KiB, straight
 * to the file, leaving the cache as it was.
 */
#include "CachedFileReader.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {
constexpr size_t blockSize = 64 * 1024;
}  // namespace

CachedFileReader::CachedFileReader(const DiskFile& file) : m_file(file), m_fileSize(file.size()) {}

size_t CachedFileReader::read(uint64_t offset, void* data, size_t size)
{
    if (offset >= m_fileSize)
        return 0;
    size = static_cast<size_t>(std::min<uint64_t>(size, m_fileSize - offset));
    if (size > blockSize / 2)
        return m_file.readAt(offset, data, size);
    const bool cached = offset >= m_blockStart && offset + size <= m_blockStart + m_block.size();
    if (!cached) {
        m_block.resize(blockSize);
        m_block.resize(m_file.readAt(offset, m_block.data(), blockSize));
        // The block starts at the requested offset itself, not at a multiple of blockSize, so a
        // small read never straddles two blocks.
        m_blockStart = offset;
    }
    const auto at = static_cast<size_t>(offset - m_blockStart);
    const size_t n = std::min(size, m_block.size() - at);
    std::memcpy(data, m_block.data() + at, n);
    return n;
}

}  // namespace zip
