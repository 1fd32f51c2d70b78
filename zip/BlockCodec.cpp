#include "BlockCodec.h"

#include "CZipException.h"

#include <libdeflate.h>
#include <memory>

namespace zip {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_compressor* compressorFor(int level)
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    thread_local int compressorLevel = 0;
    if (!compressor || compressorLevel != level) {
        compressor.reset(libdeflate_alloc_compressor(level));
        compressorLevel = level;
        if (!compressor)
            raise(ZipCause::generic, "cannot start the compressor");
    }
    return compressor.get();
}

libdeflate_decompressor* decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
    if (!d)
        raise(ZipCause::generic, "cannot start the decompressor");
    return d.get();
}

}  // namespace

uint32_t BlockCodec::crc32(uint32_t crc, const void* data, size_t size)
{
    return libdeflate_crc32(crc, data, size);
}

void BlockCodec::compress(int level, const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    libdeflate_compressor* c = compressorFor(level < 1 || level > 9 ? 6 : level);
    out.resize(libdeflate_deflate_compress_bound(c, size));
    const size_t n = libdeflate_deflate_compress(c, data, size, out.data(), out.size());
    if (n == 0)
        raise(ZipCause::generic, "compression failed");
    out.resize(n);
}

BlockCodec::Result BlockCodec::decompress(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected,
                                          size_t* consumed)
{
    size_t produced = 0;
    size_t taken = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(decompressor(), in, inSize, out, expected, &taken, &produced);
    if (consumed != nullptr)
        *consumed = taken;
    switch (result) {
    case LIBDEFLATE_SUCCESS:
        return produced == expected ? Result::ok : Result::tooShort;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return Result::tooLong;
    default:
        return Result::damaged;
    }
}

}  // namespace zip
