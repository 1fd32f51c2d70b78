#pragma once

#include "LiblzmaDecoder.h"

namespace zip {

// Method 95: a whole xz stream, with its own checks.
class XzDecoder : public LiblzmaDecoder {
public:
    XzDecoder(DataSource& input, const EntryInfo& info) : LiblzmaDecoder(input, info) {}

protected:
    bool start(const uint8_t* in, size_t inSize, size_t& consumed) override;
};

}  // namespace zip
