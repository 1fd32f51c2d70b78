#include "ZstdDecoder.h"

#include "CZipException.h"

#include <zstd.h>

namespace zip {

ZstdDecoder::ZstdDecoder(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_context(ZSTD_createDCtx())
{
    if (m_context == nullptr)
        raise(ZipCause::generic, "zstd cannot start");
}

ZstdDecoder::~ZstdDecoder()
{
    ZSTD_freeDCtx(m_context);
}

StreamDecoder::Step ZstdDecoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded)
{
    // Frames end where the data may: a frame that ended with the input ends the data.
    if (inSize == 0 && inputEnded)
        return {0, 0, m_bFrameEnded};
    ZSTD_inBuffer input{in, inSize, 0};
    ZSTD_outBuffer output{out, outSize, 0};
    const size_t status = ZSTD_decompressStream(m_context, &output, &input);
    if (ZSTD_isError(status))
        damaged(ZSTD_getErrorName(status));
    // 0: a frame is complete and flushed. Another frame may follow it.
    m_bFrameEnded = status == 0;
    return {input.pos, output.pos, m_bFrameEnded && input.pos == inSize && inputEnded};
}

}  // namespace zip
