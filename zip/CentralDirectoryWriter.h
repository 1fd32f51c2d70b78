#pragma once

#include "ArchiveOutput.h"
#include "EntryRecord.h"

#include <string>
#include <vector>

namespace zip {

// Writes the central directory and the end record after the entries' data.
class CentralDirectoryWriter {
public:
  static void write(ArchiveOutput& output, const std::vector<EntryRecord>& records, const std::string& rawComment);
};

} // namespace zip
