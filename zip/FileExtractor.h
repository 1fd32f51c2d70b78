#pragma once

#include "EntryReader.h"
#include "EntryRecord.h"

#include <string>

namespace zip {

// Writes an entry's data to a file below a destination folder. Safe to call from several
// threads at once.
class FileExtractor {
public:
  // relativeName uses "\\" or "/" and has been checked safe by the caller.
  static void extractFile(EntryReader& reader, const EntryRecord& record, const std::string& destFolder,
                          const std::string& relativeName);
  static void makeFolders(const std::string& path);
  static std::string join(const std::string& folder, const std::string& relativeName);
};

} // namespace zip
