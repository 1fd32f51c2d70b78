#pragma once

#include "DiskFile.h"
#include "EntryRecord.h"
#include "OperationControl.h"
#include "RecoveredLayout.h"

#include <string>
#include <vector>

namespace zip {

// Writes the repaired copy of a damaged archive: the found entries as the layout holds them, then
// a new central directory and end record, into a temporary file beside the target that is renamed
// to it only when whole and read back as an archive of those entries.
class RepairWriter {
public:
    // source: the damaged archive, which the copy may never replace.
    static void write(const RecoveredLayout& layout, const std::vector<EntryRecord>& records,
                      const std::string& rawComment, const DiskFile& source, const std::string& targetPath,
                      bool durable, const OperationControl& control);

private:
    static void refuseSource(const DiskFile& source, const std::string& targetPath);
    static void copyEntries(const RecoveredLayout& layout, const std::vector<EntryRecord>& records, DiskFile& copy,
                            const OperationControl& control);
    static void checkCopy(const std::string& path, size_t entries);
};

}  // namespace zip
