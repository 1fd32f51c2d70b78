#pragma once

#include "ArchiveInput.h"
#include "EndRecord.h"
#include "EntryRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace zip {

// Reads the central directory records named by an end record. Every length is checked against
// the bytes actually present, so a lying header cannot make it read out of bounds or allocate
// more than the directory really holds.
class CentralDirectoryParser {
public:
    static std::vector<EntryRecord> parse(ArchiveInput& input, const EndRecord& end);
    // One record, whose lengths the caller has checked against header's size; raises for a
    // record that cannot be read.
    static void parseRecord(std::string_view header, EntryRecord& record, const EndRecord& end);

private:
    // What is read at a time. A piece holds every record that starts in it: a record is at most
    // three 16-bit lengths past its fixed part, far less than a piece.
    static constexpr size_t pieceSize = 8 << 20;
    // Appends the next piece of the directory to bytes; raises when the file ends first.
    static void readPiece(InputCursor& cursor, std::string& bytes, uint64_t& left);
    // Takes the ZIP64 values into the record; returns the other fields of the extra field.
    static std::string applyZip64(EntryRecord& record, std::string_view extra, uint32_t& disk16);
    static void checkNoOverlap(const std::vector<EntryRecord>& records, const EndRecord& end);
};

}  // namespace zip
