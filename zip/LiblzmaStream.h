#pragma once

#include "LiblzmaDecoder.h"

#include <lzma.h>

namespace zip {

// liblzma's stream state, kept out of the decoders' headers.
struct LiblzmaDecoder::Stream {
    lzma_stream s = LZMA_STREAM_INIT;
};

// liblzma's functions, loaded by the first decoder made.
struct LzmaLibrary {
    decltype(&lzma_code) code;
    decltype(&lzma_end) end;
    decltype(&lzma_properties_decode) propertiesDecode;
    decltype(&lzma_raw_decoder) rawDecoder;
    decltype(&lzma_raw_decoder_memusage) rawDecoderMemusage;
    decltype(&lzma_stream_decoder) streamDecoder;
};
const LzmaLibrary& lzma();

}  // namespace zip
