/*
 * Runs LZMA data through liblzma, whose functions are looked up once at run time and shared by all
 * decoders. A decoder first has to get through start, which may take several steps; after that
 * each step hands the buffers to lzma_code.
 */
#include "LiblzmaDecoder.h"

#include "LiblzmaStream.h"
#include "LoadedLibrary.h"

namespace zip {

const LzmaLibrary& lzma()
{
    static const LzmaLibrary functions = [] {
        const LoadedLibrary library("liblzma.so.5");
        return LzmaLibrary{library.get<decltype(lzma_code)>("lzma_code"),
                           library.get<decltype(lzma_end)>("lzma_end"),
                           library.get<decltype(lzma_properties_decode)>("lzma_properties_decode"),
                           library.get<decltype(lzma_raw_decoder)>("lzma_raw_decoder"),
                           library.get<decltype(lzma_raw_decoder_memusage)>("lzma_raw_decoder_memusage"),
                           library.get<decltype(lzma_stream_decoder)>("lzma_stream_decoder")};
    }();
    return functions;
}

LiblzmaDecoder::LiblzmaDecoder(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_stream(std::make_unique<Stream>())
{
    static_cast<void>(lzma());  // loaded here, so that the destructor has lzma_end to call
}

LiblzmaDecoder::~LiblzmaDecoder()
{
    lzma().end(&m_stream->s);
}

StreamDecoder::Step LiblzmaDecoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                                           bool inputEnded)
{
    size_t header = 0;
    if (!m_bStarted) {
        m_bStarted = start(in, inSize, header);
        // Not started yet: reports the input start has taken and no output, and the next step
        // tries again.
        if (!m_bStarted)
            return {header, 0, false};
    }
    lzma_stream& s = m_stream->s;
    s.next_in = in + header;
    s.avail_in = inSize - header;
    s.next_out = out;
    s.avail_out = outSize;
    const lzma_ret status = lzma().code(&s, inputEnded ? LZMA_FINISH : LZMA_RUN);
    // Tested ahead of the general check, which would also catch these two and report them as
    // damaged data.
    if (status == LZMA_MEM_ERROR || status == LZMA_MEMLIMIT_ERROR)
        damaged("LZMA dictionary too large");
    // LZMA_BUF_ERROR means no progress was possible, not bad data, so it passes as an ordinary
    // step.
    if (status != LZMA_OK && status != LZMA_STREAM_END && status != LZMA_BUF_ERROR)
        damaged("damaged LZMA data");
    // The count includes the header: of 100 bytes with 9 of header and 20 left over, 80 are
    // reported.
    return {inSize - s.avail_in, outSize - s.avail_out, status == LZMA_STREAM_END};
}

}  // namespace zip
