#pragma once

#include "VolumeProvider.h"

#include <map>
#include <set>

namespace zip {

// Disks as sub-folders "1", "2", ... of a root folder, each with a fixed capacity: a stand-in
// for a removable drive. Labels are kept per disk; a disk can be marked write-protected.
class FolderVolumeProvider : public VolumeProvider {
public:
    FolderVolumeProvider(std::string root, uint64_t capacityPerDisk);

    std::string diskFolder(int disk) const;
    std::string label(int disk) const;
    void setWriteProtected(int disk, bool on);

    std::string fetchVolume(int disk, const std::string& fileName) override;
    WriteCheck checkWritable(int disk, const std::string& fileName, bool overwrite) override;
    uint64_t capacity(int disk) override;
    std::string stagingPath(int disk, const std::string& fileName) override;
    WriteCheck storeVolume(int disk, const std::string& fileName, const std::string& label) override;

private:
    std::string m_strRoot;
    uint64_t m_capacity;
    std::map<int, std::string> m_labels;
    std::set<int> m_protected;
};

}  // namespace zip
