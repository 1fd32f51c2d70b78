/*
 * Simulates removable disks with folders, keeping labels and write protection only in memory.
 * checkWritable() creates the disk's folder, so it has to run before a first volume is written to
 * stagingPath(). That path is the one fetchVolume() looks up, so a staged volume is already in
 * place and storeVolume() merely notes its label.
 */
#include "FolderVolumeProvider.h"

#include "CZipException.h"
#include "DiskFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace zip {

FolderVolumeProvider::FolderVolumeProvider(std::string root, uint64_t capacityPerDisk)
    : m_strRoot(std::move(root)), m_capacity(capacityPerDisk)
{
}

std::string FolderVolumeProvider::diskFolder(int disk) const
{
    return m_strRoot + "/" + std::to_string(disk);
}

std::string FolderVolumeProvider::label(int disk) const
{
    const auto it = m_labels.find(disk);
    return it == m_labels.end() ? std::string() : it->second;
}

void FolderVolumeProvider::setWriteProtected(int disk, bool on)
{
    if (on)
        m_protected.insert(disk);
    else
        m_protected.erase(disk);
}

std::string FolderVolumeProvider::fetchVolume(int disk, const std::string& fileName)
{
    const std::string path = diskFolder(disk) + "/" + fileName;
    return DiskFile::exists(path) ? path : std::string();
}

VolumeProvider::WriteCheck FolderVolumeProvider::checkWritable(int disk, const std::string& fileName, bool overwrite)
{
    // Checked first, so a protected disk gets no folder.
    if (m_protected.count(disk) != 0)
        return WriteCheck::writeProtected;
    ::mkdir(m_strRoot.c_str(), 0777);
    // An existing folder is accepted; a root that could not be made shows up here as a failure.
    if (::mkdir(diskFolder(disk).c_str(), 0777) != 0 && errno != EEXIST)
        return WriteCheck::cannotCreate;
    if (!overwrite && DiskFile::exists(diskFolder(disk) + "/" + fileName))
        return WriteCheck::fileExists;
    return WriteCheck::ready;
}

uint64_t FolderVolumeProvider::capacity(int)
{
    return m_capacity;
}

std::string FolderVolumeProvider::stagingPath(int disk, const std::string& fileName)
{
    return diskFolder(disk) + "/" + fileName;
}

VolumeProvider::WriteCheck FolderVolumeProvider::storeVolume(int disk, const std::string&, const std::string& label)
{
    m_labels[disk] = label;
    return WriteCheck::ready;
}

}  // namespace zip
