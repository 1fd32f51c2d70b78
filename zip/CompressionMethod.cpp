/*
 * Maps method numbers to a yes or no, to a display name and to a decoder object. makeDecoder
 * returns null for stored data, a one-block inflater for small deflated entries and a decoder over
 * the given input for the other methods it knows; anything else raises unsupported.
 */
#include "CompressionMethod.h"

#include "BlockInflater.h"
#include "Bzip2Decoder.h"
#include "CZipException.h"
#include "Deflate64Decoder.h"
#include "Inflater.h"
#include "LzmaDecoder.h"
#include "XzDecoder.h"
#include "ZstdDecoder.h"

namespace zip {

namespace {
enum : uint16_t {
    stored = 0,
    deflated = 8,
    deflate64 = 9,
    bzip2 = 12,
    lzma = 14,
    zstdEarly = 20,  // the number zstd was given first; some writers still use it
    zstd = 93,
    xz = 95,
};
}  // namespace

// Keep in step with makeDecoder: a method listed only here would be reported as readable and then
// raise when opened.
bool CompressionMethod::isReadable(uint16_t method)
{
    switch (method) {
    case stored:
    case deflated:
    case deflate64:
    case bzip2:
    case lzma:
    case zstdEarly:
    case zstd:
    case xz:
        return true;
    default:
        return false;
    }
}

// Wider than isReadable: 98 is named "PPMd" although makeDecoder refuses it.
std::string CompressionMethod::name(uint16_t method)
{
    switch (method) {
    case 0:
        return "Store";
    case 1:
        return "Shrink";
    case 2:
    case 3:
    case 4:
    case 5:
        return "Reduce";
    case 6:
        return "Implode";
    case 8:
        return "Deflate";
    case 9:
        return "Deflate64";
    case 10:
        return "PKWARE DCL Implode";
    case 12:
        return "bzip2";
    case 14:
        return "LZMA";
    case 16:
        return "IBM z/OS CMPSC";
    case 18:
        return "IBM TERSE";
    case 19:
        return "IBM LZ77 z";
    case 20:
    case 93:
        return "Zstandard";
    case 94:
        return "MP3";
    case 95:
        return "xz";
    case 96:
        return "JPEG";
    case 97:
        return "WavPack";
    case 98:
        return "PPMd";
    case 99:
        return "AES";
    default:
        return {};
    }
}

// BlockInflater keeps references to input and info, so both must outlive the returned decoder.
std::unique_ptr<DataSource> CompressionMethod::makeDecoder(DataSource& input, const EntryInfo& info)
{
    // 99 has no case here, so an AES entry can be read only if compression() gives the method
    // beneath the encryption.
    switch (info.compression()) {
    case stored:
        return nullptr;
    case deflated:
        // Both sizes must be at most 8 MiB; one byte more in either sends the entry to Inflater.
        if (BlockInflater::fits(info))
            return std::make_unique<BlockInflater>(input, info);
        return std::make_unique<Inflater>(input, info);
    case deflate64:
        return std::make_unique<Deflate64Decoder>(input, info);
    case bzip2:
        return std::make_unique<Bzip2Decoder>(input, info);
    case lzma:
        return std::make_unique<LzmaDecoder>(input, info);
    // Both numbers lead to the same decoder.
    case zstdEarly:
    case zstd:
        return std::make_unique<ZstdDecoder>(input, info);
    case xz:
        return std::make_unique<XzDecoder>(input, info);
    default:
        raise(ZipCause::unsupported, "compression method not read: ", info.name);
    }
}

}  // namespace zip
