// The self-extractor's inflater: zlib's, which every machine that runs the stub has already,
// in place of the ZIP layer's ISA-L one.
#include "Inflater.h"

#include "CZipException.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace zip {

struct Inflater::State : z_stream_s {};

Inflater::Inflater(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_state(std::make_unique<State>())
{
    if (inflateInit2(m_state.get(), -MAX_WBITS) != Z_OK) {
        m_state.reset();
        raise(ZipCause::generic, "inflate cannot start");
    }
}

Inflater::~Inflater()
{
    if (m_state)
        inflateEnd(m_state.get());
}

StreamDecoder::Step Inflater::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool)
{
    z_stream_s& zs = *m_state;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(inSize, UINT_MAX));
    zs.next_out = out;
    zs.avail_out = static_cast<uInt>(std::min<size_t>(outSize, UINT_MAX));
    const uInt inBefore = zs.avail_in;
    const uInt outBefore = zs.avail_out;
    const int status = inflate(&zs, Z_NO_FLUSH);
    // Z_BUF_ERROR: no progress was possible with this input, which the caller tells apart.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        damaged("damaged compressed data");
    return {inBefore - zs.avail_in, outBefore - zs.avail_out, status == Z_STREAM_END};
}

}  // namespace zip
