/*
 * Deflates and inflates blocks held in memory, through libdeflate when a block stands alone and
 * through zlib when it refers back to the data before it. Both whole-block calls meet in
 * deflateWhole, which takes the thread's compressor and makes room for the worst case; linked
 * blocks use the thread's z_stream instead. The compressor, the decompressor and that stream are
 * thread_local, so threads share no state here and need no lock. A failure to compress is raised,
 * while a bad stream comes back from decompress as a Result.
 */
#include "BlockCodec.h"

#include "CZipException.h"

#include <algorithm>
#include <libdeflate.h>
#include <memory>
#include <zlib.h>

namespace zip {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// A compressor is bound to its level when allocated, so a change of level replaces it: levels 6,
// 6, 9 allocate twice. The thread keeps ownership, and the pointer is valid only until a call with
// another level.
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

// One zlib stream per thread, reset for every block: the same state as a new one, without its
// allocation. A thread deflates a large file's blocks in a run, then whole files: the stream is
// given back while it is not needed.
class LinkedDeflater {
public:
    ~LinkedDeflater() { end(); }

    static LinkedDeflater& ofThisThread()
    {
        thread_local LinkedDeflater deflater;
        return deflater;
    }

    void end()
    {
        if (m_bStarted)
            deflateEnd(&m_stream);
        m_bStarted = false;
    }

    z_stream& start(int level)
    {
        // deflateReset keeps the level and drops the history and dictionary of the block before;
        // another level needs a new stream.
        if (m_bStarted && m_iLevel == level) {
            deflateReset(&m_stream);
            return m_stream;
        }
        end();
        // The zeroed allocator fields make zlib use its own malloc and free; they must be set
        // before deflateInit2 reads them.
        m_stream = z_stream{};
        // Negative window bits give raw deflate without zlib's header and checksum, which would
        // otherwise stand between joined blocks.
        m_bStarted = deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (!m_bStarted)
            raise(ZipCause::generic, "deflate cannot start");
        m_iLevel = level;
        return m_stream;
    }

private:
    z_stream m_stream{};
    bool m_bStarted = false;
    int m_iLevel = 0;
};

libdeflate_decompressor* decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
    if (!d)
        raise(ZipCause::generic, "cannot start the decompressor");
    return d.get();
}

// Deflates into room for the worst case: the buffer is made that large when it is smaller.
template <class Buffer>
size_t deflateWhole(int level, const uint8_t* data, size_t size, Buffer& out)
{
    // libdeflate has no -1 for the default, so -1, 0 and 10 alike become 6.
    libdeflate_compressor* c = compressorFor(level < 1 || level > 9 ? 6 : level);
    const size_t bound = libdeflate_deflate_compress_bound(c, size);
    if (out.size() < bound)
        out.resize(bound);
    const size_t n = libdeflate_deflate_compress(c, data, size, out.data(), out.size());
    // Even empty input deflates to at least one byte, so 0 can only mean failure.
    if (n == 0)
        raise(ZipCause::generic, "compression failed");
    return n;
}

}  // namespace

uint32_t BlockCodec::crc32(uint32_t crc, const void* data, size_t size)
{
    return libdeflate_crc32(crc, data, size);
}

void BlockCodec::compress(int level, const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    // deflateWhole first grows out to the bound; the outer resize then cuts it to the bytes
    // written.
    out.resize(deflateWhole(level, data, size, out));
}

size_t BlockCodec::compressInto(int level, const uint8_t* data, size_t size, RawBuffer& room)
{
    LinkedDeflater::ofThisThread().end();
    return deflateWhole(level, data, size, room);
}

size_t BlockCodec::compressLinked(int level, const uint8_t* dictionary, size_t dictionaryLength, const uint8_t* data,
                                  size_t size, bool last, RawBuffer& room)
{
    z_stream& zs = LinkedDeflater::ofThisThread().start(level < 1 || level > 9 ? Z_DEFAULT_COMPRESSION : level);
    if (dictionaryLength > 0 &&
        deflateSetDictionary(&zs, dictionary, static_cast<uInt>(std::min(dictionaryLength, dictionarySize))) != Z_OK)
        raise(ZipCause::generic, "deflate refused its dictionary");
    // Room for the block as zlib bounds it, and for the flush's empty stored block.
    room.growTo(deflateBound(&zs, static_cast<uLong>(size)) + 16);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    size_t produced = 0;
    // A full buffer does not show whether deflate had more to write, so the loop ends only with
    // space left over, and for the last block also only at Z_STREAM_END. next_out is worked out
    // anew each round because growing room may move it.
    for (;;) {
        zs.next_out = room.data() + produced;
        zs.avail_out = static_cast<uInt>(room.size() - produced);
        const int status = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
        produced = room.size() - zs.avail_out;
        // Z_BUF_ERROR is not fatal: it only says that no progress was possible, and the test below
        // decides.
        if (status == Z_STREAM_ERROR)
            raise(ZipCause::generic, "deflate failed");
        if (zs.avail_out != 0 && (status == Z_STREAM_END || !last))
            break;
        room.resize(room.size() * 2);
    }
    return produced;
}

uint32_t BlockCodec::crc32Combine(uint32_t first, uint32_t second, uint64_t secondSize)
{
    return static_cast<uint32_t>(crc32_combine64(first, second, static_cast<z_off64_t>(secondSize)));
}

BlockCodec::Result BlockCodec::decompress(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected,
                                          size_t* consumed)
{
    size_t produced = 0;
    size_t taken = 0;
    // Asking for the produced size makes libdeflate report a short output as success, hence the
    // comparison below. With 100 bytes expected, a stream of 80 gives tooShort and one of 120
    // gives tooLong.
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(decompressor(), in, inSize, out, expected, &taken, &produced);
    // libdeflate sets taken only on success, so after a failure the caller gets 0.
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
