#pragma once

#include "DataSink.h"
#include "DiskFile.h"
#include "EntryRecord.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zip {

// Reads one entry's data from where it starts in a damaged file through the layers extraction
// uses, checking its CRC (or authentication code) and sizes. Safe on several threads at once.
class DataCheck {
public:
    // record: what the data is (method, flags, encryption, CRC, sizes). sink gets every block and
    // may throw to stop. Raises what the layers raise for data that does not check out.
    static void readThrough(const DiskFile& file, const EntryRecord& record, uint64_t dataStart,
                            const std::string& password, const DataSink& sink);
    // True when the data checks out; a deflate stream must also end exactly at the compressed
    // size. False as well once stopped, asked after every block, says so.
    static bool passes(const DiskFile& file, const EntryRecord& record, uint64_t dataStart, const std::string& password,
                       const std::function<bool()>& stopped);
};

}  // namespace zip
