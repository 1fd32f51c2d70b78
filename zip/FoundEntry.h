#pragma once

#include "EntryClaim.h"
#include "EntryRecord.h"
#include "EntryVerifier.h"
#include "LocalHeader.h"
#include "RecoveredLayout.h"
#include "Recovery.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zip {

// A found entry as the repaired archive holds it: the pieces of the damaged file it keeps byte for
// byte, and a local header or data descriptor written anew where the file's was damaged.
struct FoundEntry {
    EntryRecord record;  // as the new central directory lists it
    uint64_t headerPosition = 0;
    uint64_t dataStart = 0;
    uint64_t dataEnd = 0;
    uint64_t keptDescriptor = 0;  // bytes of the file's own descriptor, kept after the data
    std::string newHeader;        // when not empty, written instead of the file's header
    std::string newDescriptor;
    int directoryIndex = -1;  // the central record it was matched with
    std::optional<UncheckedReason> unchecked;
    bool twin = false;     // the same data under the second spelling of its name
    bool pending = false;  // its data is still to be checked

    // The file's bytes it takes up, from its header on.
    uint64_t end() const { return dataEnd + keptDescriptor; }
    bool mended() const { return !newHeader.empty() || !newDescriptor.empty(); }

    // local: the header found at the claim's position, when it was read with its signature.
    static FoundEntry make(const EntryClaim& claim, const EntryVerdict& verdict, const LocalHeader* local);
    // The central record says what was found: name, method, flags, CRC and sizes.
    bool matches(const EntryRecord& central) const;
    // Appends the entry to the layout and records where its header lies there.
    void appendTo(RecoveredLayout& layout);

private:
    bool headerAgrees(const LocalHeader& local) const;
    std::string mendedHeader(bool zip64) const;
};

}  // namespace zip
