/*
 * Inflates a stream block by block into a scratch buffer, keeping only the CRC and the counts of
 * what came out. Each round refills the input if it is used up, inflates once, adds up the output
 * and then decides whether to go on. The loop is left through one of the four result kinds.
 */
#include "InflateProbe.h"

#include "BlockCodec.h"
#include "CZipException.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace zip {

namespace {

constexpr size_t blockSize = 64 * 1024;

// Ties inflateEnd to scope, so zlib's memory is released even when reading or spend throws.
class RawInflate {
public:
    RawInflate()
    {
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK)
            raise(ZipCause::generic, "inflate cannot start");
    }
    ~RawInflate() { inflateEnd(&m_stream); }
    RawInflate(const RawInflate&) = delete;
    RawInflate& operator=(const RawInflate&) = delete;
    z_stream& operator*() { return m_stream; }

private:
    z_stream m_stream{};
};

}  // namespace

InflateProbe::Result InflateProbe::run(const DiskFile& file, uint64_t start, uint64_t end,
                                       const std::function<bool(uint64_t work)>& spend)
{
    Result result;
    RawInflate inflater;
    z_stream& zs = *inflater;
    std::vector<uint8_t> in(blockSize), out(blockSize);
    uint64_t position = start;
    for (;;) {
        if (zs.avail_in == 0) {
            // The inner min keeps the subtraction from wrapping when position is past end. With
            // start 100 and end 70100 the reads ask for 65536, then 4464, then 0 bytes, which ends
            // as cutShort.
            const size_t want = static_cast<size_t>(std::min<uint64_t>(in.size(), end - std::min(end, position)));
            const size_t got = want == 0 ? 0 : file.readAt(position, in.data(), want);
            if (got == 0) {
                result.kind = Result::cutShort;
                break;
            }
            position += got;
            zs.next_in = in.data();
            zs.avail_in = static_cast<uInt>(got);
        }
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        const uInt before = zs.avail_in;
        const int status = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = out.size() - zs.avail_out;
        result.crc = BlockCodec::crc32(result.crc, out.data(), produced);
        result.uncompressedSize += produced;
        if (status == Z_STREAM_END) {
            result.kind = Result::ended;
            result.compressedSize = zs.total_in;
            break;
        }
        // A round that neither takes input nor gives output would repeat forever, so it counts as
        // damage.
        if ((status != Z_OK && status != Z_BUF_ERROR) || (produced == 0 && zs.avail_in == before)) {
            result.kind = Result::damaged;
            break;
        }
        if (!spend(before - zs.avail_in + produced)) {
            result.kind = Result::stopped;
            break;
        }
    }
    // total_in leaves out input read ahead: a stream of 500 bytes from 100 gives 600, though a
    // whole block was read.
    result.reached = start + zs.total_in;
    return result;
}

}  // namespace zip
