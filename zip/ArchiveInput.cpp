/*
 * Serves forward reads over one or more disks from a position made of a disk and an offset. A read
 * first takes what the read-ahead block holds, refills that block if little is still wanted, and
 * gets the rest directly, which is also where the cursor moves on to the next disk. Both ways
 * advance the same offset, so they can be mixed freely.
 */
#include "ArchiveInput.h"

#include "CZipException.h"

#include <algorithm>

namespace zip {

namespace {
constexpr size_t readAheadSize = 64 * 1024;
}  // namespace

size_t InputCursor::fromReadAhead(char* out, size_t size)
{
    // The block is used only if it covers the current position on the current disk; after a change
    // of disk the same offset means other bytes.
    if (m_readAhead.empty() || m_disk != m_readAheadDisk || m_offset < m_readAheadStart ||
        m_offset >= m_readAheadStart + m_readAhead.size())
        return 0;
    const auto at = static_cast<size_t>(m_offset - m_readAheadStart);
    const size_t n = std::min(size, m_readAhead.size() - at);
    std::copy(m_readAhead.begin() + static_cast<std::ptrdiff_t>(at),
              m_readAhead.begin() + static_cast<std::ptrdiff_t>(at + n), out);
    m_offset += n;
    return n;
}

size_t InputCursor::read(void* data, size_t size)
{
    auto* out = static_cast<char*>(data);
    size_t done = fromReadAhead(out, size);
    if (done == size)
        return done;
    // Less than 16 KiB still wanted fetches a 64 KiB block; a larger rest goes straight into the
    // caller's buffer without the extra copy.
    if (size - done < readAheadSize / 4 && m_disk < m_input.diskCount()) {
        m_readAhead.resize(readAheadSize);
        m_readAhead.resize(m_input.readAt(m_disk, m_offset, m_readAhead.data(), readAheadSize));
        m_readAheadDisk = m_disk;
        m_readAheadStart = m_offset;
        done += fromReadAhead(out + done, size - done);
        if (done == size)
            return done;
    }
    return done + readDirect(out + done, size - done);
}

size_t InputCursor::readDirect(char* out, size_t size)
{
    size_t done = 0;
    while (done < size && m_disk < m_input.diskCount()) {
        const size_t n = m_input.readAt(m_disk, m_offset, out + done, size - done);
        done += n;
        m_offset += n;
        // A short read means the end of this disk, so reading resumes at offset 0 of the next.
        if (done < size) {
            if (m_disk + 1 >= m_input.diskCount())
                break;
            ++m_disk;
            m_offset = 0;
        }
    }
    return done;
}

void InputCursor::readExact(void* data, size_t size)
{
    if (read(data, size) != size)
        raise(ZipCause::truncated, "unexpected end of the archive");
}

void InputCursor::skip(uint64_t size)
{
    char scratch[4096];
    while (size > 0) {
        const size_t step = size < sizeof scratch ? static_cast<size_t>(size) : sizeof scratch;
        readExact(scratch, step);
        size -= step;
    }
}

}  // namespace zip
