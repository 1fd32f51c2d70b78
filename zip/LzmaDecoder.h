#pragma once

#include "LiblzmaDecoder.h"

#include <string>

namespace zip {

// Method 14: LZMA. The data starts with a version, the size of the properties and the
// properties; the stream ends at the declared size, or with an end marker (flag bit 1).
class LzmaDecoder : public LiblzmaDecoder {
public:
    LzmaDecoder(DataSource& input, const EntryInfo& info) : LiblzmaDecoder(input, info) {}

protected:
    bool start(const uint8_t* in, size_t inSize, size_t& consumed) override;

private:
    std::string m_strHeader;
};

}  // namespace zip
