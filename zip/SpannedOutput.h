#pragma once

#include "ArchiveModes.h"
#include "ArchiveOutput.h"
#include "DiskFile.h"
#include "VolumeProvider.h"

#include <functional>
#include <memory>
#include <string>

namespace zip {

// Writes a spanned set disk by disk: each volume is filled up to its capacity, then stored on
// its disk with the label "pkback# NNN", and the user is asked for the next disk through the
// disk-change callback. The first volume starts with the spanning signature. A disk that is
// missing or full is asked for again; one that cannot take its volume when it is stored is
// reported and the same volume goes on the disk put in instead.
class SpannedOutput : public ArchiveOutput {
public:
    using DiskChangeCallback = std::function<bool(int disk, DiskRequest request)>;

    SpannedOutput(std::shared_ptr<VolumeProvider> provider, DiskChangeCallback callback, const std::string& path,
                  uint64_t volumeSize);

    void write(const void* data, size_t size) override;
    uint64_t position() const override { return m_position; }
    uint32_t disk() const override { return m_disk; }
    bool canPatch() const override { return false; }
    void patch(uint64_t, const void*, size_t) override;
    void keepTogether(size_t size) override;
    void flush() override {}
    // Stores the last volume.
    void finish();

private:
    void startVolume();
    void storeVolume();
    bool ask(DiskRequest request);
    // Asks until the disk in the drive is ready and has minimumRoom free; its room.
    uint64_t awaitDisk(DiskRequest request, uint64_t minimumRoom);
    static DiskRequest requestFor(VolumeProvider::WriteCheck check);

    std::shared_ptr<VolumeProvider> m_provider;
    DiskChangeCallback m_callback;
    std::string m_strFileName;
    uint64_t m_volumeSize;
    DiskFile m_volume;
    uint32_t m_disk = 0;
    bool m_bStarted = false;
    uint64_t m_position = 0;
    uint64_t m_capacity = 0;
};

}  // namespace zip
