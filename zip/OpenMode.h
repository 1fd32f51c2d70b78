#pragma once

namespace zip {

// How Archive::open takes its file.
enum class OpenMode {
    readWrite,      // an existing archive, read and changed in place
    readOnly,       // an existing archive, read only
    create,         // a new empty archive, replacing a file of that name
    createSpanned,  // a new multi-disk archive written volume by volume through a VolumeProvider
};

}  // namespace zip
