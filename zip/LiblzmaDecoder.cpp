/*
 * Drives liblzma for derived decoders: decode() calls start() until the bytes before the stream
 * are taken and then feeds the rest to lzma_code().
 */
#include "LiblzmaDecoder.h"

#include "LiblzmaStream.h"

namespace zip {

LiblzmaDecoder::LiblzmaDecoder(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_stream(std::make_unique<Stream>())
{
}

LiblzmaDecoder::~LiblzmaDecoder()
{
    // Also valid when start() never set up a decoder.
    lzma_end(&m_stream->s);
}

StreamDecoder::Step LiblzmaDecoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                                           bool inputEnded)
{
    size_t header = 0;
    if (!m_bStarted) {
        m_bStarted = start(in, inSize, header);
        if (!m_bStarted)
            return {header, 0, false};
    }
    lzma_stream& s = m_stream->s;
    s.next_in = in + header;
    s.avail_in = inSize - header;
    s.next_out = out;
    s.avail_out = outSize;
    // With LZMA_FINISH liblzma knows that no further input follows.
    const lzma_ret status = lzma_code(&s, inputEnded ? LZMA_FINISH : LZMA_RUN);
    if (status == LZMA_MEM_ERROR || status == LZMA_MEMLIMIT_ERROR)
        damaged("LZMA dictionary too large");
    if (status != LZMA_OK && status != LZMA_STREAM_END && status != LZMA_BUF_ERROR)
        damaged("damaged LZMA data");
    // The header bytes are counted here too, as avail_in began at inSize - header.
    return {inSize - s.avail_in, outSize - s.avail_out, status == LZMA_STREAM_END};
}

}  // namespace zip
