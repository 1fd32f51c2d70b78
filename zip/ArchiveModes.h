#pragma once

namespace zip {

// How Archive::open takes its file.
enum class OpenMode {
    readWrite,      // an existing archive, read and changed in place
    readOnly,       // an existing archive, read only
    create,         // a new empty archive, replacing a file of that name
    createSpanned,  // a new multi-disk archive written volume by volume through a VolumeProvider
};

// Why a multi-disk set needs the person to put a disk in the drive.
enum class DiskRequest {
    read,            // the disk is needed for reading
    write,           // the next disk for writing; again when the drive was empty or the disk full
    fileExists,      // a file of the archive's name is already on the disk: true replaces it
    writeProtected,  // the disk is write-protected or damaged
    cannotCreate,    // the file cannot be created on the disk
};

// Whether the open archive is one file or a set of several.
enum class MultiDisk {
    none,     // one file
    writing,  // a spanned set being written disk by disk
    spanned,  // a spanned set on removable disks, read
    split,    // a split set of .z01, .z02 ... files beside the .zip, read
};

}  // namespace zip
