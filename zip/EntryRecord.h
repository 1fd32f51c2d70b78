#pragma once

#include "EntryInfo.h"

#include <cstdint>
#include <string>

namespace zip {

// One central directory record as the layer keeps it: what callers see plus what is needed
// to find the data and to write the record back unchanged.
struct EntryRecord {
  EntryInfo info;
  uint16_t versionMadeBy = 0;
  uint16_t versionNeeded = 0;
  uint16_t internalAttributes = 0;
  uint32_t diskStart = 0;          // 0-based volume holding the local header
  uint64_t localHeaderOffset = 0;  // from the start of that volume (after any prefix)
  std::string rawName;             // stored bytes, "/" separators
  std::string centralExtra;        // extra field of the central record, without ZIP64 data
  std::string rawComment;          // stored bytes of the entry comment
};

} // namespace zip
