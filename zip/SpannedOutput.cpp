/*
 * Splits one stream of archive bytes over numbered disks. write opens a volume when none is
 * started, fills its staging file and, once it is full and more bytes come, has storeVolume pass
 * it to the provider. The disk-change callback is asked before a disk is used, and its refusal
 * ends the operation with aborted. m_disk, m_position and m_capacity describe the current volume,
 * so offsets start again at zero on each disk. finish must be called after the last write, since
 * that volume is otherwise never stored.
 */
#include "SpannedOutput.h"

#include "ByteOrder.h"
#include "CZipException.h"
#include "MountPointVolumeProvider.h"
#include "ZipFormat.h"

#include <cstdio>

namespace zip {

namespace {
// Less room than this on a disk cannot hold a useful part of a record.
constexpr uint64_t minimumVolume = 1024;

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

SpannedOutput::SpannedOutput(std::shared_ptr<VolumeProvider> provider, DiskChangeCallback callback,
                             const std::string& path, uint64_t volumeSize)
    : m_provider(std::move(provider)), m_callback(std::move(callback)), m_strFileName(fileNameOf(path)),
      m_volumeSize(volumeSize)
{
    if (!m_provider)
        m_provider = std::make_shared<MountPointVolumeProvider>(folderOf(path));
    if (!m_callback)
        raise(ZipCause::badState, "a spanned set needs the disk-change callback");
}

bool SpannedOutput::ask(DiskRequest request)
{
    // m_disk counts from 0, while the callback and the provider count disks from 1.
    return m_callback(static_cast<int>(m_disk) + 1, request);
}

DiskRequest SpannedOutput::requestFor(VolumeProvider::WriteCheck check)
{
    switch (check) {
    case VolumeProvider::WriteCheck::writeProtected:
        return DiskRequest::writeProtected;
    case VolumeProvider::WriteCheck::cannotCreate:
        return DiskRequest::cannotCreate;
    case VolumeProvider::WriteCheck::fileExists:
        return DiskRequest::fileExists;
    default:
        // No disk, or a full one: the user is asked for the disk again.
        return DiskRequest::write;
    }
}

// Asks first and checks afterwards in every round, so the request passed in tells the user why a
// disk is needed. The loop ends only with a disk that has enough room, or with an exception.
uint64_t SpannedOutput::awaitDisk(DiskRequest request, uint64_t minimumRoom)
{
    const int disk = static_cast<int>(m_disk) + 1;
    for (;;) {
        if (!ask(request))
            raise(ZipCause::aborted, "disk " + std::to_string(disk) + " was not inserted");
        VolumeProvider::WriteCheck check = m_provider->checkWritable(disk, m_strFileName, false);
        if (check == VolumeProvider::WriteCheck::fileExists) {
            if (!ask(DiskRequest::fileExists))
                raise(ZipCause::aborted, "the file already on disk " + std::to_string(disk) + " was kept");
            // The user agreed to replace the file, so the check is repeated with overwriting
            // allowed; it can still fail for another reason.
            check = m_provider->checkWritable(disk, m_strFileName, true);
        }
        if (check != VolumeProvider::WriteCheck::ready) {
            request = requestFor(check);
            continue;
        }
        uint64_t room = m_provider->capacity(disk);
        // A volume size of 0 sets no limit. Otherwise the smaller value counts: a size of 1000000
        // on a disk with 1400000 bytes free gives 1000000.
        if (m_volumeSize > 0 && m_volumeSize < room)
            room = m_volumeSize;
        if (room >= minimumRoom)
            return room;
        request = DiskRequest::write;
    }
}

void SpannedOutput::startVolume()
{
    const int disk = static_cast<int>(m_disk) + 1;
    DiskRequest request = DiskRequest::write;
    for (;;) {
        const uint64_t room = awaitDisk(request, minimumVolume);
        try {
            m_volume = DiskFile(m_provider->stagingPath(disk, m_strFileName), DiskFile::Mode::createTruncate);
        } catch (const CZipException&) {
            // A staging file that cannot be created leads to another request instead of ending the
            // whole write.
            request = DiskRequest::cannotCreate;
            continue;
        }
        m_capacity = room;
        m_position = 0;
        m_bStarted = true;
        if (m_disk == 0) {
            RecordBuilder sig;
            sig.put32(format::spanningSig);
            m_volume.writeAt(0, sig.data(), sig.size());
            // The signature takes up room on the volume, so the first entry starts at offset 4.
            m_position = sig.size();
        }
        return;
    }
}

void SpannedOutput::storeVolume()
{
    // The staging file is complete and closed before the provider is told to store it.
    m_volume.sync();
    m_volume.close();
    const int disk = static_cast<int>(m_disk) + 1;
    char label[24];
    std::snprintf(label, sizeof label, "pkback# %03d", disk);
    for (;;) {
        const VolumeProvider::WriteCheck check = m_provider->storeVolume(disk, m_strFileName, label);
        if (check == VolumeProvider::WriteCheck::ready)
            break;
        // The staged volume goes on the disk put in instead, which must take all of it.
        awaitDisk(requestFor(check), m_position);
    }
    m_bStarted = false;
    ++m_disk;
}

void SpannedOutput::write(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // A full volume is stored only when more bytes follow, so data that ends exactly at the
        // capacity does not ask for another disk.
        if (m_bStarted && m_position >= m_capacity)
            storeVolume();
        if (!m_bStarted)
            startVolume();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, m_capacity - m_position));
        m_volume.writeAt(m_position, p, n);
        m_position += n;
        p += n;
        size -= n;
    }
}

// Moves to a new volume when the next size bytes would not fit in this one. It does so before they
// are written, so disk() and position() then tell where the record begins. A record larger than
// the new volume is still split by write.
void SpannedOutput::keepTogether(size_t size)
{
    if (!m_bStarted) {
        startVolume();
        return;
    }
    if (m_capacity - m_position < size) {
        storeVolume();
        startVolume();
    }
}

void SpannedOutput::patch(uint64_t, const void*, size_t)
{
    raise(ZipCause::badState, "a spanned set cannot be rewritten");
}

void SpannedOutput::finish()
{
    if (!m_bStarted)
        return;
    // This must happen before storeVolume closes the staging file. The marker overwrites the four
    // signature bytes, so no offset changes.
    if (m_disk == 0) {
        // A set that fitted on one disk carries the one-disk marker in place of the signature.
        RecordBuilder marker;
        marker.put32(format::spanningMarkerSig);
        m_volume.writeAt(0, marker.data(), marker.size());
    }
    storeVolume();
}

}  // namespace zip
