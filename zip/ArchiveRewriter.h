#pragma once

#include "DiskFile.h"
#include "EntryRecord.h"
#include "OperationControl.h"
#include "SingleFileOutput.h"

#include <functional>
#include <string>
#include <vector>

namespace zip {

// Writes a changed copy of a single-file archive into a temporary file beside it and renames the
// copy over the archive, so that a crash leaves either the old or the new file. Kept entries are
// copied byte for byte; every byte before the first entry (a self-extractor) is kept, and the
// offsets stay right for the file.
class ArchiveRewriter {
public:
    struct Result {
        std::vector<EntryRecord> records;
        uint64_t dataEnd = 0;
    };

    static Result removeEntries(DiskFile& archive, uint64_t prefix, const std::vector<EntryRecord>& records,
                                uint64_t dataEnd, const std::vector<bool>& doomed, const std::string& rawComment,
                                bool durable, const OperationControl& control = {});

    // Writes the new entry at the output's position in the copy (which it may read back) and
    // returns its record.
    using EntryWrite = std::function<EntryRecord(SingleFileOutput& output, const DiskFile& copy)>;
    // The copy holds the entry written by write where entry index was; every other entry keeps its
    // bytes and its place in the directory. Progress counts the bytes placed in the copy, out of
    // dataEnd and newEntrySize.
    static Result replaceEntry(DiskFile& archive, uint64_t prefix, const std::vector<EntryRecord>& records,
                               uint64_t dataEnd, size_t index, uint64_t newEntrySize, const EntryWrite& write,
                               const std::string& rawComment, bool durable, const OperationControl& control);

    static void copyRange(const DiskFile& from, uint64_t offset, uint64_t size, DiskFile& to, uint64_t at);

private:
    class EntryCopier;
    struct Change {
        const std::vector<bool>* doomed = nullptr;
        size_t replaced = SIZE_MAX;
        uint64_t newEntrySize = 0;
        const EntryWrite* write = nullptr;
    };
    static Result rewrite(DiskFile& archive, uint64_t prefix, const std::vector<EntryRecord>& records, uint64_t dataEnd,
                          const Change& change, const std::string& rawComment, bool durable,
                          const OperationControl& control);
    static std::vector<EntryRecord> keptRecords(const std::vector<EntryRecord>& records, const Change& change,
                                                const std::vector<uint64_t>& moved, const EntryRecord& replacement);
    static std::vector<uint64_t> extents(const std::vector<EntryRecord>& records, const std::vector<size_t>& order,
                                         uint64_t dataEnd);
};

}  // namespace zip
