/*
 * Gathers writes in a buffer holding the archive bytes from m_flushed to m_position, which flush()
 * puts into the file. patch() changes earlier bytes wherever they now are, in the buffer or the
 * file. Positions leave out the prefix, which is added at each file access.
 */
#include "SingleFileOutput.h"

#include <cstring>

namespace zip {

namespace {
constexpr size_t bufferSize = 1 << 20;
}

SingleFileOutput::SingleFileOutput(DiskFile& file, uint64_t prefix, uint64_t start)
    : m_file(file), m_prefix(prefix), m_position(start), m_flushed(start)
{
    m_buffer.reserve(bufferSize);
}

void SingleFileOutput::write(const void* data, size_t size)
{
    if (m_buffer.size() + size > bufferSize)
        flush();
    // The buffer is empty by now, so large data can go straight to the file in order.
    if (size >= bufferSize) {
        m_file.writeAt(m_prefix + m_position, data, size);
        m_position += size;
        m_flushed = m_position;
        return;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + size);
    m_position += size;
}

void SingleFileOutput::flush()
{
    if (!m_buffer.empty())
        m_file.writeAt(m_prefix + m_flushed, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    m_flushed = m_position;
}

void SingleFileOutput::patch(uint64_t position, const void* data, size_t size)
{
    // The patched range must already be written in full; nothing is appended here.
    if (position >= m_flushed) {
        std::memcpy(m_buffer.data() + (position - m_flushed), data, size);
        return;
    }
    // The range may run from the file into the buffer, so the buffer is written first.
    flush();
    m_file.writeAt(m_prefix + position, data, size);
}

}  // namespace zip
