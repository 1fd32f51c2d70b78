#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zip {

// Where the end-of-central-directory record lies in the last bytes of a file: the latest record
// whose comment ends them exactly, failing that the latest one that fits; -1 when there is none.
int64_t findEndRecord(const uint8_t* tail, size_t size);

// Reads up to size bytes at offset of a file; fewer only at its end.
using ReadAt = std::function<size_t(uint64_t offset, uint8_t* data, size_t size)>;

// Whether a file of fileSize bytes looks like an archive that lost its end record or its central
// directory: it begins as an archive does (a local header, or the marker of a spanned set in front
// of one), yet its end holds no end record, or one whose central directory does not begin with a
// central header. Cheap enough for a file manager's menu: it reads the first 8 bytes, the last 22
// (the last 64 KiB only when those are no end record) and 4 where the directory should begin.
// False when it cannot tell: a disk of a multi-disk set, a ZIP64 archive, a file it cannot read.
bool looksLikeLostDirectory(const ReadAt& read, uint64_t fileSize);

}  // namespace zip
