#pragma once

namespace platform {

// What an operation on the drive A: came to. NoDisk: nothing in the drive (no medium, or the
// image named is not there); Unreadable: a disk that is not a DOS disk or cannot be read
// (damaged); WriteProtected: the disk cannot be written; NotFound: no such file on the disk;
// DiskFull: no room for the file; Failed: anything else (mtools' own words tell what).
enum class FloppyStatus { Ok, NoDisk, Unreadable, WriteProtected, NotFound, DiskFull, Failed };

// What a name on the disk is.
enum class FloppyEntry { None, File, Folder };

}  // namespace platform
