/*
 * Treats one folder as the place of every disk: the disk number is ignored, and each path is the
 * folder, a slash and the file name. The staging path is already the final path, so storing a
 * volume has nothing left to move.
 */
#include "MountPointVolumeProvider.h"

#include "DiskFile.h"

#include <sys/statvfs.h>
#include <unistd.h>

namespace zip {

std::string MountPointVolumeProvider::fetchVolume(int, const std::string& fileName)
{
    const std::string path = m_strFolder + "/" + fileName;
    return DiskFile::exists(path) ? path : std::string();
}

VolumeProvider::WriteCheck MountPointVolumeProvider::checkWritable(int, const std::string& fileName, bool overwrite)
{
    // The folder is tested first, so an unwritable medium is reported as such even when the file
    // also exists.
    if (::access(m_strFolder.c_str(), W_OK) != 0)
        return WriteCheck::writeProtected;
    if (!overwrite && DiskFile::exists(m_strFolder + "/" + fileName))
        return WriteCheck::fileExists;
    return WriteCheck::ready;
}

uint64_t MountPointVolumeProvider::capacity(int)
{
    struct statvfs fs {};
    if (::statvfs(m_strFolder.c_str(), &fs) != 0)
        return 0;
    // Free blocks for unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000. The cast makes the product 64 bits wide.
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string MountPointVolumeProvider::stagingPath(int, const std::string& fileName)
{
    return m_strFolder + "/" + fileName;
}

VolumeProvider::WriteCheck MountPointVolumeProvider::storeVolume(int, const std::string&, const std::string&)
{
    // Written in place; a plain mount point has no label to set.
    return WriteCheck::ready;
}

}  // namespace zip
