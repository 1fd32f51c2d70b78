#pragma once

#include "EntryRecord.h"
#include "LocalHeader.h"

#include <cstdint>

namespace zip {

// One reading of a found entry: what a header says it is (method, flags, time, CRC and sizes,
// with its name and the rest of what callers see), and where its data starts. A damaged entry can
// be read several ways (by its local header, by its central record, with the data where either
// puts it); checking its data tells which reading is right.
struct EntryClaim {
    EntryRecord record;
    uint64_t headerPosition = 0;
    uint64_t dataStart = 0;
    bool sizesKnown = false;       // the record's CRC and sizes say where the data ends
    bool crcKnown = false;         // its CRC is claimed, even if its sizes are not
    bool directoryValues = false;  // the values come from a central record
    bool zip64 = false;            // a descriptor after the data holds 64-bit sizes

    // What the local header says, with what callers see taken from the central record when there
    // is one (name, comment, attributes, extra field).
    static EntryClaim fromLocal(const LocalHeader& local, const EntryRecord* central);
    // What the central record says, for data starting at dataStart; local, when given, is what lies
    // at headerPosition.
    static EntryClaim fromDirectory(const EntryRecord& central, uint64_t headerPosition, uint64_t dataStart,
                                    const LocalHeader* local);
    // The name as stored bytes spell it.
    void rename(const std::string& rawName);
    // The same CRC, sizes and method as other, and data at the same place.
    bool sameAs(const EntryClaim& other) const;
};

}  // namespace zip
