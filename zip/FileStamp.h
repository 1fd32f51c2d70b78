#pragma once

#include "EntryInfo.h"

#include <ctime>
#include <sys/stat.h>

namespace zip {

// Times and attributes carried between files on disk and entries.
class FileStamp {
public:
    // MS-DOS date and time in local time, clamped to the years 1980 to 2107.
    static void toDos(time_t when, uint16_t& dosTime, uint16_t& dosDate);
    static time_t fromDos(uint16_t dosTime, uint16_t dosDate);

    // Unix mode in the high 16 bits, DOS bits in the low byte: read-only when the owner cannot
    // write, hidden for a name beginning with ".", directory, archive for files.
    static uint32_t externalAttributes(mode_t mode, const std::string& fileName);

    // Permissions for an extracted file: the stored Unix mode when the entry was made on Unix,
    // otherwise read-only or not from the DOS bits. Never set-user-id, set-group-id or sticky.
    static mode_t permissions(const EntryInfo& info, bool directory);
};

}  // namespace zip
