/*
 * Hands out an entry's stored bytes in blocks under two counters: m_left for data that next() may
 * return, m_kept for the trailer behind it. keepBack() has to come before next() reads into the
 * trailer.
 */
#include "EntryWindow.h"

#include "CZipException.h"

#include <algorithm>

namespace zip {

namespace {
constexpr size_t blockSize = 256 * 1024;
}  // namespace

EntryWindow::EntryWindow(InputCursor& cursor, uint64_t size) : m_cursor(cursor), m_left(size) {}

void EntryWindow::keepBack(uint64_t size)
{
    if (size > m_left)
        raise(ZipCause::badArchive, "entry too short for its trailer");
    m_left -= size;
    m_kept = size;
}

void EntryWindow::readExact(uint8_t* data, size_t size)
{
    if (size > m_left + m_kept)
        raise(ZipCause::badArchive, "entry too short for its headers");
    m_cursor.readExact(data, size);
    // Data is used up first: with 5 left and 10 kept, reading 8 leaves 0 and 7.
    const uint64_t fromData = std::min<uint64_t>(size, m_left);
    m_left -= fromData;
    m_kept -= size - fromData;
}

std::span<uint8_t> EntryWindow::next()
{
    if (m_left == 0)
        return {};
    if (m_buffer.empty())
        m_buffer.resize(static_cast<size_t>(std::min<uint64_t>(blockSize, m_left)));
    const size_t want = static_cast<size_t>(std::min<uint64_t>(m_buffer.size(), m_left));
    m_cursor.readExact(m_buffer.data(), want);
    m_left -= want;
    return {m_buffer.data(), want};
}

}  // namespace zip
