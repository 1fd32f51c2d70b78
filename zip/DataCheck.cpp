/*
 * Checks whether an entry's data, found at a given place in a file, matches its record. passes()
 * sends unencrypted deflate data to a block inflater when it is small enough and to a probe
 * otherwise; everything else goes through readThrough(), which sets up a small archive of one
 * entry for the normal reader.
 */
#include "DataCheck.h"

#include "BlockCodec.h"
#include "BlockInflater.h"
#include "CZipException.h"
#include "EntryReader.h"
#include "InflateProbe.h"
#include "LocalHeader.h"
#include "RecoveredLayout.h"
#include "ZipFormat.h"

#include <algorithm>
#include <vector>

namespace zip {

namespace {

// Thrown by the sink in passes() to break out of the reader, and caught there, so it does not
// reach the caller.
struct Stopped {};

// A deflate stream small enough to hold, inflated as one block: it must take exactly its
// compressed size.
bool blockPasses(const DiskFile& file, const EntryInfo& info, uint64_t dataStart)
{
    // Kept per thread and only grown: filling them anew for every entry would cost more than the
    // inflating.
    thread_local std::vector<uint8_t> in;
    thread_local std::vector<uint8_t> out;
    const auto inSize = static_cast<size_t>(info.compressedSize);
    const auto size = static_cast<size_t>(info.uncompressedSize);
    if (in.size() < inSize)
        in.resize(inSize);
    // At least one byte, so that an empty entry still has a valid output pointer.
    if (out.size() < std::max<size_t>(1, size))
        out.resize(std::max<size_t>(1, size));
    if (file.readAt(dataStart, in.data(), inSize) != inSize)
        return false;
    // The buffers may be longer than this entry, left so by a larger one, so the exact sizes are
    // passed on and not those of the vectors.
    size_t consumed = 0;
    return BlockCodec::decompress(in.data(), inSize, out.data(), size, &consumed) == BlockCodec::Result::ok &&
           consumed == inSize && BlockCodec::crc32(0, out.data(), size) == info.crc;
}

}  // namespace

void DataCheck::readThrough(const DiskFile& file, const EntryRecord& record, uint64_t dataStart,
                            const std::string& password, const DataSink& sink)
{
    // A changed copy, because the layout built below has the local header at its very start, on a
    // single disk.
    EntryRecord r = record;
    r.diskStart = 0;
    r.localHeaderOffset = 0;
    // The reader finds the data behind a local header: one that says what the record says.
    LocalHeader header;
    header.flag = r.info.flag;
    header.method = r.info.method;
    header.dosTime = r.info.dosTime;
    header.dosDate = r.info.dosDate;
    RecoveredLayout one(file);
    one.appendBytes(header.bytes());
    one.appendRange(dataStart, r.info.compressedSize);
    EntryReader reader(one, r, password);
    reader.stream(sink);
}

bool DataCheck::passes(const DiskFile& file, const EntryRecord& record, uint64_t dataStart, const std::string& password,
                       const std::function<bool()>& stopped)
{
    const EntryInfo& info = record.info;
    if (info.method == format::methodDeflated && !info.isEncrypted()) {
        if (BlockInflater::fits(info))
            return !stopped() && blockPasses(file, info, dataStart);
        const InflateProbe::Result p =
            InflateProbe::run(file, dataStart, dataStart + info.compressedSize, [&](uint64_t) { return !stopped(); });
        return p.kind == InflateProbe::Result::ended && p.compressedSize == info.compressedSize &&
               p.uncompressedSize == info.uncompressedSize && p.crc == info.crc;
    }
    try {
        // The bytes are ignored, since the reader does the checking; the sink only serves to ask
        // about stopping.
        readThrough(file, record, dataStart, password, [&](const uint8_t*, size_t) {
            if (stopped())
                throw Stopped{};
        });
    } catch (const CZipException& e) {
        // A file error says nothing about the data, so it goes to the caller instead of counting
        // as a failed check.
        if (e.cause() == ZipCause::fileError)
            throw;
        return false;
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

}  // namespace zip
