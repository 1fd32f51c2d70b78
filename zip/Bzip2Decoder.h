/*
 * Hooks libbz2 into StreamDecoder through the decode override.
 */
#pragma once

#include "StreamDecoder.h"

#include <memory>

namespace zip {

// Method 12: bzip2, through libbz2.
class Bzip2Decoder : public StreamDecoder {
public:
    Bzip2Decoder(DataSource& input, const EntryInfo& info);
    ~Bzip2Decoder() override;

protected:
    Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) override;

private:
    // Defined in the .cpp, which keeps bzlib.h out of this header; the destructor must be defined
    // there too, where Stream is complete.
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

}  // namespace zip
