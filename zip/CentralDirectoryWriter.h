#pragma once

#include "ArchiveOutput.h"
#include "ByteOrder.h"
#include "EntryRecord.h"

#include <string>
#include <vector>

namespace zip {

// Writes the central directory and the end record after the entries' data. ZIP64 fields and
// records are written only where a value does not fit its classic field, so archives that need
// none come out exactly as without ZIP64.
class CentralDirectoryWriter {
public:
    static void write(ArchiveOutput& output, const std::vector<EntryRecord>& records, const std::string& rawComment);

private:
    static void putRecord(RecordBuilder& h, const EntryRecord& r);
    struct Directory {
        uint32_t startDisk = 0;
        uint64_t start = 0;
        uint64_t size = 0;
        uint64_t onLastDisk = 0;
        uint64_t count = 0;
    };
    static void putEnd(ArchiveOutput& output, const Directory& dir, const std::string& rawComment);
};

}  // namespace zip
