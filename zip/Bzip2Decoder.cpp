/*
 * Runs one libbz2 decompression stream for the life of the object, opened in the constructor and
 * closed in the destructor. Each decode call points the stream at the caller's buffers, lets
 * libbz2 advance, and reports the bytes used, the bytes made and whether the stream has ended.
 */
#include "Bzip2Decoder.h"

#include "CZipException.h"

#include <bzlib.h>
#include <climits>

namespace zip {

struct Bzip2Decoder::Stream {
    // Zeroed, so the allocator pointers are null and libbz2 uses malloc and free.
    bz_stream s{};
};

Bzip2Decoder::Bzip2Decoder(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_stream(std::make_unique<Stream>())
{
    if (BZ2_bzDecompressInit(&m_stream->s, 0, 0) != BZ_OK) {
        m_stream.reset();
        raise(ZipCause::generic, "bzip2 cannot start");
    }
}

Bzip2Decoder::~Bzip2Decoder()
{
    if (m_stream)
        BZ2_bzDecompressEnd(&m_stream->s);
}

StreamDecoder::Step Bzip2Decoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool)
{
    bz_stream& s = m_stream->s;
    s.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
    // libbz2 counts in unsigned int, so larger buffers are clamped; the returned counts show how
    // much was really handled.
    s.avail_in = static_cast<unsigned>(std::min<size_t>(inSize, UINT_MAX));
    s.next_out = reinterpret_cast<char*>(out);
    s.avail_out = static_cast<unsigned>(std::min<size_t>(outSize, UINT_MAX));
    const unsigned inBefore = s.avail_in;
    const unsigned outBefore = s.avail_out;
    const int status = BZ2_bzDecompress(&s);
    if (status != BZ_OK && status != BZ_STREAM_END)
        damaged("damaged bzip2 data");
    return {inBefore - s.avail_in, outBefore - s.avail_out, status == BZ_STREAM_END};
}

}  // namespace zip
