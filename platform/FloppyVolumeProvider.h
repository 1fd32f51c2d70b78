#pragma once

#include "FloppyStatus.h"
#include "ScratchFolder.h"
#include "VolumeProvider.h"

#include <QSet>
#include <QString>

#include <memory>

namespace platform {

class FloppyDrive;

// The volumes of one archive on the drive A:, one disk at a time, for the ZIP layer. Each
// volume is staged in a local folder: written there and then copied onto the disk and
// labelled, or copied off the disk and read there. What mtools reports becomes what the
// disk-change callback is told: no disk or a full one asks for the disk again, a write-protected
// or damaged disk -3, a file that cannot be made there -4. A disk that already took a volume of
// this set is never written over with the next one, and a disk labelled as another disk of the
// set is not read as this one.
class FloppyVolumeProvider final : public zip::VolumeProvider {
public:
    // floppyPath: the archive on the disk ("A:\pacco.zip"); the names the ZIP layer passes are
    // not used, since its own path is the local copy when it reads. An empty stagingFolder
    // means a folder of its own in the private temporary folder, removed with the provider.
    FloppyVolumeProvider(FloppyDrive& drive, const QString& floppyPath, const QString& stagingFolder = {});
    ~FloppyVolumeProvider() override;

    // Copies the archive's file off the disk now in the drive (the whole archive, or the last
    // disk of a set) and returns the local copy to open; empty when it cannot be had, with
    // lastStatus() and the drive's lastError() telling why.
    QString fetchCurrent();
    FloppyStatus lastStatus() const { return m_lastStatus; }
    QString stagingFolder() const { return m_strStaging; }

    std::string fetchVolume(int disk, const std::string& fileName) override;
    WriteCheck checkWritable(int disk, const std::string& fileName, bool overwrite) override;
    uint64_t capacity(int disk) override;
    std::string stagingPath(int disk, const std::string& fileName) override;
    WriteCheck storeVolume(int disk, const std::string& fileName, const std::string& label) override;

    static WriteCheck writeCheckFor(FloppyStatus status);

private:
    QString localCopy(const char* folder) const;
    bool labelledAsAnotherDisk(int disk);
    FloppyStatus note(FloppyStatus status);

    FloppyDrive& m_drive;
    QString m_strPath;
    std::unique_ptr<ScratchFolder> m_ownStaging;
    QString m_strStaging;
    // Serial numbers of the disks that took a volume of this set.
    QSet<QString> m_written;
    FloppyStatus m_lastStatus = FloppyStatus::Ok;
};

}  // namespace platform
