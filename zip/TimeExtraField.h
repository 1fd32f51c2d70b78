#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

struct EntryInfo;

// The extra fields that carry a file's modification time as one moment, whatever the time zone:
// NTFS (0x000a, 100 ns steps since 1601), the extended timestamp (0x5455, seconds since 1970)
// and its older Unix form (0x5855). The MS-DOS time of the header is local time of the machine
// that wrote it, so these are preferred when present.
class TimeExtraField {
public:
    static constexpr uint16_t idNtfs = 0x000a;
    static constexpr uint16_t idExtendedTimestamp = 0x5455;
    static constexpr uint16_t idOldUnix = 0x5855;

    // Sets the entry's modification time from its extra fields: NTFS first (the finest), then the
    // extended timestamp, then the old Unix field. Leaves it unset when none holds one.
    static void read(std::string_view extra, EntryInfo& info);
    // An extended timestamp field holding the modification time, as central and local headers
    // both carry it.
    static std::string extendedTimestamp(int64_t modified);
};

}  // namespace zip
