#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What reading a damaged archive found, and what its repair saved.
namespace zip {

enum class LossReason : uint8_t {
    cutShort,       // the file ends inside the entry
    damagedData,    // its data does not decompress, or does not match its CRC or authentication code
    damagedHeader,  // its headers are unreadable or contradict each other: where its data ends is unknown
    notFound,       // the central directory lists it, but its data is not where it says, nor anywhere else
    notChecked,     // it lies inside bytes already read for other entries, and the scan had read enough
};

// An entry that could not be saved.
struct LostEntry {
    std::string name;       // as callers see names; empty when no name could be read
    uint64_t position = 0;  // file offset of its local header, as found or as the directory gives it
    LossReason reason = LossReason::damagedData;
    std::string detail;  // what the check met, in English
};

enum class UncheckedReason : uint8_t {
    encrypted,  // encrypted, and no password was set or the one set does not open it
    method,     // a compression method or an encryption this layer does not read
};

// A found entry whose data could not be checked: it is kept as found.
struct UncheckedEntry {
    int index = -1;
    UncheckedReason reason = UncheckedReason::encrypted;
};

struct RecoveryReport {
    // Anything was missing, lost or had to be mended; false for a sound archive.
    bool damaged = false;
    // The end record and the central directory were read whole and agree with every entry.
    bool directoryIntact = false;
    // The archive comment could be read (it is kept); otherwise the archive has none.
    bool commentReadable = false;
    int entriesFound = 0;
    // Found entries whose local header or data descriptor was damaged and is written anew from
    // what the other headers and the data say.
    int headersMended = 0;
    std::vector<LostEntry> lost;  // in file order
    std::vector<UncheckedEntry> unchecked;
    // Entries whose local header and central record spell the name differently, neither spelling
    // looking damaged: each is kept under both names, and these are the indexes of the second.
    std::vector<int> secondSpellings;
};

struct RepairReport {
    std::vector<std::string> saved;  // every entry of the copy, in its directory's order
    std::vector<LostEntry> lost;
    std::vector<std::string> unchecked;        // saved, but their data could not be checked
    std::vector<std::string> secondSpellings;  // saved twice, under both spellings of their names
    bool commentKept = false;
};

}  // namespace zip
