/*
 * Reads from a set of volumes while keeping one open at a time, which volume() swaps when another
 * disk is wanted.
 */
#include "VolumeSetInput.h"

#include "CZipException.h"

namespace zip {

VolumeSetInput::VolumeSetInput(uint32_t diskCount, Opener opener) : m_diskCount(diskCount), m_opener(std::move(opener))
{
}

const DiskFile& VolumeSetInput::volume(uint32_t disk)
{
    if (disk >= m_diskCount)
        raise(ZipCause::badDisk, "the set has no disk " + std::to_string(disk + 1));
    // m_currentDisk starts at 0 with nothing open, so the number alone is not enough. If the
    // opener raises, the next call tries again.
    if (!m_current.isOpen() || m_currentDisk != disk) {
        m_current.close();
        m_current = m_opener(disk);
        m_currentDisk = disk;
    }
    return m_current;
}

uint64_t VolumeSetInput::diskSize(uint32_t disk)
{
    return volume(disk).size();
}

size_t VolumeSetInput::readAt(uint32_t disk, uint64_t offset, void* data, size_t size)
{
    return volume(disk).readAt(offset, data, size);
}

}  // namespace zip
