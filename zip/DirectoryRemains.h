#pragma once

#include "CachedFileReader.h"
#include "DiskFile.h"
#include "EntryRecord.h"
#include "SignatureIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zip {

// What is left of a damaged archive's central directory: the whole directory when its end record
// still leads to it, else every central record found by its signature, wherever it lies.
struct DirectoryRemains {
    struct Record {
        EntryRecord record;     // localHeaderOffset as the record gives it
        uint64_t position = 0;  // where the record lies in the file
        bool taken = false;     // matched with a found entry
    };
    std::vector<Record> records;
    bool intact = false;     // read whole through the end record, as an ordinary open reads it
    uint64_t prefix = 0;     // intact: the bytes in front of the archive
    std::string rawComment;  // intact: the archive comment

    static DirectoryRemains collect(const DiskFile& file, const SignatureIndex& index, CachedFileReader& reader);
    // The comment of the end record at position, when all of it lies in the file.
    static std::optional<std::string> commentAt(CachedFileReader& reader, uint64_t position);

private:
    bool readIntact(const DiskFile& file);
    void readEach(const SignatureIndex& index, CachedFileReader& reader);
};

}  // namespace zip
