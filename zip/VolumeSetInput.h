#pragma once

#include "ArchiveInput.h"
#include "DiskFile.h"

#include <functional>
#include <vector>

namespace zip {

// The volumes of a multi-disk set, opened one at a time as reading moves between them. The
// opener brings a volume to hand (a split part beside the last one, or a disk asked for through
// the disk-change callback) and may raise.
class VolumeSetInput : public ArchiveInput {
public:
    using Opener = std::function<DiskFile(uint32_t disk)>;

    VolumeSetInput(uint32_t diskCount, Opener opener);

    uint32_t diskCount() const override { return m_diskCount; }
    uint64_t diskSize(uint32_t disk) override;
    size_t readAt(uint32_t disk, uint64_t offset, void* data, size_t size) override;

private:
    const DiskFile& volume(uint32_t disk);

    uint32_t m_diskCount;
    Opener m_opener;
    DiskFile m_current;
    uint32_t m_currentDisk = 0;
};

}  // namespace zip
