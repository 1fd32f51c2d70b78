#pragma once

#include <cstdint>
#include <string>

namespace zip {

// What the central directory says about one entry, as callers see it.
struct EntryInfo {
  std::string name;          // UTF-8, "\\" as the folder separator; a directory ends with "\\"
  uint16_t flag = 0;         // general-purpose bit flag
  uint16_t method = 0;       // 0 stored, 8 deflated
  uint16_t dosTime = 0;      // MS-DOS time: hours, minutes, seconds / 2
  uint16_t dosDate = 0;      // MS-DOS date: year - 1980, month, day
  uint32_t crc = 0;
  uint64_t compressedSize = 0;   // as stored, including a 12-byte encryption header
  uint64_t uncompressedSize = 0;
  uint32_t externalAttributes = 0; // low byte: DOS bits; high 16 bits: Unix mode when made on Unix
  std::string comment;       // UTF-8
  bool unsafeName = false;   // "..", absolute or drive name: extraction refuses the entry

  // A folder entry, or one whose name names the destination itself ("./."): nothing of its
  // own is written for either.
  bool isDirectory() const;
  bool namesFolderItself() const;
  bool isEncrypted() const;
};

} // namespace zip
