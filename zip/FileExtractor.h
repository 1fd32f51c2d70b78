#pragma once

#include "EntryReader.h"
#include "EntryRecord.h"

#include <string>
#include <sys/types.h>

namespace zip {

// Writes an entry's data to a file below a destination folder. Safe to call from several
// threads at once.
class FileExtractor {
public:
    // relativeName uses "\\" or "/" and has been checked safe by the caller.
    static void extractFile(EntryReader& reader, const EntryRecord& record, const std::string& destFolder,
                            const std::string& relativeName);
    static void makeFolders(const std::string& path);
    // Makes the folder of a folder entry (and the folders above it) and gives it the entry's
    // permissions less the umask, as a file gets them.
    static void makeEntryFolder(const std::string& path, mode_t mode);
    static std::string join(const std::string& folder, const std::string& relativeName);
};

}  // namespace zip
