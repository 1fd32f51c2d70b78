#pragma once

#include <cstdint>
#include <string>

namespace zip {

// How the volumes of a spanned set are reached: one removable disk at a time, each holding one
// file named like the archive. Disks are numbered from 1 as the user sees them. The layer asks
// the user for a disk through the disk-change callback and then calls the provider, which reads
// and writes the volume through a local file (the volume itself, or a staging copy).
class VolumeProvider {
public:
    virtual ~VolumeProvider() = default;

    // What the disk now in the drive allows. noDisk: nothing usable is there, the user is asked
    // for the disk again; writeProtected: write-protected or damaged; cannotCreate: the file
    // cannot be made there.
    enum class WriteCheck { ready, fileExists, writeProtected, cannotCreate, noDisk };

    // A local file holding the volume now in the drive; empty when the drive holds no such file
    // (or, where the provider can tell, holds another disk of the set).
    virtual std::string fetchVolume(int disk, const std::string& fileName) = 0;

    // Checks the disk now in the drive before volume `disk` is written on it. With overwrite set,
    // a file of that name already there is acceptable.
    virtual WriteCheck checkWritable(int disk, const std::string& fileName, bool overwrite) = 0;
    // Free bytes on the disk now in the drive.
    virtual uint64_t capacity(int disk) = 0;
    // Local file the layer writes volume `disk` into.
    virtual std::string stagingPath(int disk, const std::string& fileName) = 0;
    // The volume is complete: put it on the disk now in the drive and label the disk. Anything but
    // ready makes the layer ask for a disk again and store the same volume on it.
    virtual WriteCheck storeVolume(int disk, const std::string& fileName, const std::string& label) = 0;
};

}  // namespace zip
