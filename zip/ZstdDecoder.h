/*
 * Decodes Zstandard data made of one or more frames, carrying the libzstd context from block to
 * block.
 */
#pragma once

#include "StreamDecoder.h"

// Declared here so that users of this header do not need zstd.h.
struct ZSTD_DCtx_s;

namespace zip {

// Method 93: Zstandard frames, through libzstd.
class ZstdDecoder : public StreamDecoder {
public:
    ZstdDecoder(DataSource& input, const EntryInfo& info);
    ~ZstdDecoder() override;

protected:
    Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) override;

private:
    ZSTD_DCtx_s* m_context;
    bool m_bFrameEnded = false;
};

}  // namespace zip
