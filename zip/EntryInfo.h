#pragma once

#include "CompactBytes.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace zip {

// What the central directory says about one entry, as callers see it.
struct EntryInfo {
    std::string name;             // UTF-8, "\\" as the folder separator; a directory ends with "\\"
    CompactBytes comment;         // UTF-8; most entries have none
    uint64_t compressedSize = 0;  // as stored, including a 12-byte encryption header
    uint64_t uncompressedSize = 0;
    uint32_t crc = 0;
    uint32_t externalAttributes = 0;  // low byte: DOS bits; high 16 bits: Unix mode when made on Unix
    uint16_t flag = 0;                // general-purpose bit flag
    uint16_t method = 0;              // as stored: 0 stored, 8 deflated, ...; 99 for an AES entry
    uint16_t dosTime = 0;             // MS-DOS time: hours, minutes, seconds / 2
    uint16_t dosDate = 0;             // MS-DOS date: year - 1980, month, day
    uint16_t aesMethod = 0;           // the compression method inside the AES encryption
    uint8_t aesStrength = 0;          // a WinZip AES entry: 1, 2 or 3 for 128, 192 or 256-bit keys; else 0
    uint8_t aesVersion = 0;           // 1: AE-1, whose CRC is kept; 2: AE-2, whose CRC is 0
    uint8_t hostSystem = 0;           // the "version made by" host: 0 MS-DOS, 3 Unix, 19 OS X, ...
    bool unsafeName = false;          // "..", absolute or drive name: extraction refuses the entry
    // When the file was last changed, from an NTFS or extended timestamp field: unlike the MS-DOS
    // time it names one moment in every time zone.
    static constexpr int64_t noTime = INT64_MIN;
    uint32_t modifiedNanoseconds = 0;
    int64_t modifiedTime = noTime;  // seconds since the epoch

    // What the entry makes on disk. For an entry made on Unix the file type in its mode decides;
    // otherwise the MS-DOS folder bit, except that a "folder" holding data is a file. A name
    // ending in a separator is always a folder.
    enum class Kind : uint8_t { file, folder, link };
    Kind kind() const;
    bool madeOnUnix() const;
    bool isLink() const { return kind() == Kind::link; }

    // A folder entry, or one whose name names the destination itself ("./."): nothing of its
    // own is written for either.
    bool isDirectory() const;
    // When the file was last changed: the NTFS or extended timestamp when there is one, else the
    // MS-DOS time read as local time.
    time_t modified() const;
    bool namesFolderItself() const;
    bool isEncrypted() const;
    bool isAes() const { return aesStrength != 0; }
    // The method the data is compressed with, also for an AES entry.
    uint16_t compression() const { return isAes() ? aesMethod : method; }
};

}  // namespace zip
