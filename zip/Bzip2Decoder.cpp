/*
 * Decodes bzip2 data step by step with libbz2 functions looked up at run time. The first use fills
 * one function table that all decoders share, while each decoder owns its bz_stream from
 * constructor to destructor.
 */
#include "Bzip2Decoder.h"

#include "CZipException.h"
#include "LoadedLibrary.h"

#include <bzlib.h>
#include <climits>

namespace zip {

namespace {

struct Bzip2Library {
    decltype(&BZ2_bzDecompressInit) decompressInit;
    decltype(&BZ2_bzDecompress) decompress;
    decltype(&BZ2_bzDecompressEnd) decompressEnd;
};

const Bzip2Library& bzip2()
{
    // Initialized once even when threads race for it; if the lambda throws, the next call tries
    // again.
    static const Bzip2Library functions = [] {
        const LoadedLibrary library("libbz2.so.1.0");
        return Bzip2Library{library.get<decltype(BZ2_bzDecompressInit)>("BZ2_bzDecompressInit"),
                            library.get<decltype(BZ2_bzDecompress)>("BZ2_bzDecompress"),
                            library.get<decltype(BZ2_bzDecompressEnd)>("BZ2_bzDecompressEnd")};
    }();
    return functions;
}

}  // namespace

struct Bzip2Decoder::Stream {
    bz_stream s{};
};

Bzip2Decoder::Bzip2Decoder(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_stream(std::make_unique<Stream>())
{
    if (bzip2().decompressInit(&m_stream->s, 0, 0) != BZ_OK) {
        // The throw keeps this destructor from running, so decompressEnd is not called for a
        // stream that never started.
        m_stream.reset();
        raise(ZipCause::generic, "bzip2 cannot start");
    }
}

Bzip2Decoder::~Bzip2Decoder()
{
    if (m_stream)
        bzip2().decompressEnd(&m_stream->s);
}

StreamDecoder::Step Bzip2Decoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool)
{
    bz_stream& s = m_stream->s;
    s.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
    // bz_stream counts in 32 bits, so a larger span is offered only in part; the returned counts
    // are differences from what was offered.
    s.avail_in = static_cast<unsigned>(std::min<size_t>(inSize, UINT_MAX));
    s.next_out = reinterpret_cast<char*>(out);
    s.avail_out = static_cast<unsigned>(std::min<size_t>(outSize, UINT_MAX));
    const unsigned inBefore = s.avail_in;
    const unsigned outBefore = s.avail_out;
    const int status = bzip2().decompress(&s);
    if (status != BZ_OK && status != BZ_STREAM_END)
        damaged("damaged bzip2 data");
    return {inBefore - s.avail_in, outBefore - s.avail_out, status == BZ_STREAM_END};
}

}  // namespace zip
