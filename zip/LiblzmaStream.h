#pragma once

#include "LiblzmaDecoder.h"

#include <lzma.h>

namespace zip {

// liblzma's stream state, kept out of the decoders' headers.
struct LiblzmaDecoder::Stream {
    lzma_stream s = LZMA_STREAM_INIT;
};

}  // namespace zip
