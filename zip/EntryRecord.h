#pragma once

#include "CompactBytes.h"
#include "EntryInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zip {

// One central directory record as the layer keeps it: what callers see plus what is needed
// to find the data and to write the record back unchanged.
struct EntryRecord {
    EntryInfo info;
    CompactBytes rawName;            // stored bytes, "/" separators; empty when they are the name
                                     // with "/" for "\\", as for most names, which are kept once
    CompactBytes centralExtra;       // extra field of the central record, without ZIP64 data
    CompactBytes rawComment;         // stored bytes of the entry comment
    uint64_t localHeaderOffset = 0;  // from the start of that volume (after any prefix)
    uint32_t diskStart = 0;          // 0-based volume holding the local header
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t internalAttributes = 0;
    bool legacyName = false;  // the name is in a code page the entry does not name

    // The name's bytes as the headers store them.
    std::string storedName() const
    {
        if (!rawName.empty())
            return rawName.str();
        std::string bytes = info.name;
        std::replace(bytes.begin(), bytes.end(), '\\', '/');
        return bytes;
    }
    size_t storedNameSize() const { return rawName.empty() ? info.name.size() : rawName.size(); }
};

}  // namespace zip
