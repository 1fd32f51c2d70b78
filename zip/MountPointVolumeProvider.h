#pragma once

#include "VolumeProvider.h"

namespace zip {

// Every disk is the medium mounted at one folder: the user swaps it when asked.
class MountPointVolumeProvider : public VolumeProvider {
public:
    explicit MountPointVolumeProvider(std::string folder) : m_strFolder(std::move(folder)) {}

    std::string fetchVolume(int disk, const std::string& fileName) override;
    WriteCheck checkWritable(int disk, const std::string& fileName, bool overwrite) override;
    uint64_t capacity(int disk) override;
    std::string stagingPath(int disk, const std::string& fileName) override;
    WriteCheck storeVolume(int disk, const std::string& fileName, const std::string& label) override;

private:
    std::string m_strFolder;
};

}  // namespace zip
