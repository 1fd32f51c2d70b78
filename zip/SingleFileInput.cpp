/*
 * Presents one file as disk 0 of an archive, with offsets counted from the end of a prefix that
 * callers never see.
 */
#include "SingleFileInput.h"

#include "CZipException.h"

namespace zip {

uint64_t SingleFileInput::diskSize(uint32_t disk)
{
    if (disk != 0)
        raise(ZipCause::badDisk, "a single-file archive has no other disk");
    const uint64_t size = m_file.size();
    // A file no longer than the prefix counts as empty; the unsigned subtraction would otherwise
    // wrap to a huge size.
    return size > m_prefix ? size - m_prefix : 0;
}

size_t SingleFileInput::readAt(uint32_t disk, uint64_t offset, void* data, size_t size)
{
    if (disk != 0)
        raise(ZipCause::badDisk, "a single-file archive has no other disk");
    return m_file.readAt(m_prefix + offset, data, size);
}

}  // namespace zip
