#pragma once

#include "DataSource.h"
#include "EntryInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zip {

// The compression methods by number: which ones this layer reads, what they are called, and
// the decoder layer that reads each.
class CompressionMethod {
public:
    static bool isReadable(uint16_t method);
    // The method's common name ("bzip2", "PPMd"); empty for a number no writer is known to use.
    static std::string name(uint16_t method);
    // The decoder of info's method over input; null for stored data, which needs none.
    static std::unique_ptr<DataSource> makeDecoder(DataSource& input, const EntryInfo& info);
};

}  // namespace zip
