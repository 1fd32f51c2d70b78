#pragma once

#include <cstddef>
#include <cstdint>

namespace zip {

// Where new entries and the central directory are written: one file, or the volumes of a
// spanned set being created. Positions count from the start of the archive on the current disk.
class ArchiveOutput {
public:
    virtual ~ArchiveOutput() = default;
    virtual void write(const void* data, size_t size) = 0;
    virtual uint64_t position() const = 0;
    virtual uint32_t disk() const = 0;
    // True when bytes already written can be rewritten (a local header filled in afterwards).
    virtual bool canPatch() const = 0;
    virtual void patch(uint64_t position, const void* data, size_t size) = 0;
    // Records that must not be split: move to a new volume first unless size bytes fit here.
    virtual void keepTogether(size_t size) = 0;
    virtual void flush() = 0;
};

}  // namespace zip
