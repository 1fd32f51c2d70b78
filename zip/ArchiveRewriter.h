#pragma once

#include "DiskFile.h"
#include "EntryRecord.h"

#include <string>
#include <vector>

namespace zip {

// Writes a copy of a single-file archive without some entries into a temporary file beside it
// and renames the copy over the archive, so that a crash leaves either the old or the new file.
// Kept entries are copied byte for byte; every byte before the first entry (a self-extractor) is
// kept, and the offsets stay right for the file.
class ArchiveRewriter {
public:
    struct Result {
        std::vector<EntryRecord> records;
        uint64_t dataEnd = 0;
    };

    static Result removeEntries(DiskFile& archive, uint64_t prefix, const std::vector<EntryRecord>& records,
                                uint64_t dataEnd, const std::vector<bool>& doomed, const std::string& rawComment,
                                bool durable);

private:
    static void copyRange(const DiskFile& from, uint64_t offset, uint64_t size, DiskFile& to, uint64_t at);
};

}  // namespace zip
