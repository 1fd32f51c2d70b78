#include "CentralDirectoryParser.h"

#include "AesExtraField.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "HugePages.h"
#include "NameCodec.h"
#include "ParallelSlices.h"
#include "TimeExtraField.h"
#include "ZipFormat.h"

#include <algorithm>
#include <numeric>

namespace zip {

std::string CentralDirectoryParser::applyZip64(EntryRecord& record, std::string_view extra, uint32_t& disk16)
{
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    size_t pos = 0;
    std::string kept;
    while (pos + 4 <= extra.size()) {
        const uint16_t id = get16(p + pos);
        const uint16_t len = get16(p + pos + 2);
        if (pos + 4 + len > extra.size())
            break;  // a damaged tail of the extra field is ignored, as other readers do
        if (id == format::extraZip64) {
            size_t field = pos + 4;
            const size_t fieldEnd = field + len;
            const auto take64 = [&](uint64_t& value) {
                if (field + 8 > fieldEnd)
                    raise(ZipCause::badArchive, "ZIP64 extra field too short");
                value = get64(p + field);
                field += 8;
            };
            if (record.info.uncompressedSize == format::max32)
                take64(record.info.uncompressedSize);
            if (record.info.compressedSize == format::max32)
                take64(record.info.compressedSize);
            if (record.localHeaderOffset == format::max32)
                take64(record.localHeaderOffset);
            if (disk16 == 0xffff && field + 4 <= fieldEnd)
                disk16 = get32(p + field);
        } else {
            kept.append(extra.substr(pos, 4u + len));
        }
        pos += 4u + len;
    }
    return kept;
}

// Checks that each entry can end before the next one on its disk starts, or before the directory
// if it is the last entry on the directory's disk. Offsets on different disks cannot be compared,
// so the disk number sorts first.
void CentralDirectoryParser::checkNoOverlap(const std::vector<EntryRecord>& records, const EndRecord& end)
{
    const auto before = [](const EntryRecord& a, const EntryRecord& b) {
        return a.diskStart != b.diskStart ? a.diskStart < b.diskStart : a.localHeaderOffset < b.localHeaderOffset;
    };
    // Writers almost always keep the directory in file order: then the records are walked as they
    // are, else through an order sorted by position.
    std::vector<size_t> order;
    if (!std::is_sorted(records.begin(), records.end(), before)) {
        order.resize(records.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Sorts indices, not records, so the caller's list stays in directory order.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(records[a], records[b]); });
    }
    const auto at = [&](size_t k) -> const EntryRecord& { return order.empty() ? records[k] : records[order[k]]; };
    for (size_t k = 0; k < records.size(); ++k) {
        // The end computed here is a lower bound, as the local header's extra field is not
        // counted. With offset 0, a 5-byte name and 100 compressed bytes it is 30 + 5 + 100 = 135:
        // a next entry at 135 passes, one at 134 is refused.
        const EntryRecord& r = at(k);
        // Data may run on into the next volume, so only entries of one disk are compared.
        const uint64_t least =
            r.localHeaderOffset + format::localHeaderSize + r.storedNameSize() + r.info.compressedSize;
        if (least < r.localHeaderOffset)
            raise(ZipCause::badArchive, "entry sizes overflow");
        // Stays unlimited for the last entry on a disk that does not hold the start of the
        // directory.
        uint64_t limit = UINT64_MAX;
        if (k + 1 < records.size() && at(k + 1).diskStart == r.diskStart)
            limit = at(k + 1).localHeaderOffset;
        else if (r.diskStart == end.directoryDisk)
            limit = end.directoryOffset;
        if (least > limit)
            raise(ZipCause::badArchive, "entries overlap or run into the central directory");
    }
}

void CentralDirectoryParser::parseRecord(std::string_view header, EntryRecord& r, const EndRecord& end)
{
    const auto* h = reinterpret_cast<const uint8_t*>(header.data());
    const size_t nameLen = get16(h + 28);
    const size_t extraLen = get16(h + 30);
    r.versionMadeBy = get16(h + 4);
    r.info.hostSystem = static_cast<uint8_t>(r.versionMadeBy >> 8);
    r.versionNeeded = get16(h + 6);
    r.info.flag = get16(h + 8);
    r.info.method = get16(h + 10);
    r.info.dosTime = get16(h + 12);
    r.info.dosDate = get16(h + 14);
    r.info.crc = get32(h + 16);
    r.info.compressedSize = get32(h + 20);
    r.info.uncompressedSize = get32(h + 24);
    uint32_t disk = get16(h + 34);
    r.internalAttributes = get16(h + 36);
    r.info.externalAttributes = get32(h + 38);
    r.localHeaderOffset = get32(h + 42);
    const std::string_view fields = header.substr(format::centralHeaderSize);
    const std::string_view raw = fields.substr(0, nameLen);
    const std::string_view extra = fields.substr(nameLen, extraLen);
    const std::string_view comment = fields.substr(nameLen + extraLen);
    const std::string kept = applyZip64(r, extra, disk);
    r.diskStart = disk;
    r.info.name = NameCodec::decodeName(raw, r.info.flag, extra, &r.legacyName);
    r.setStoredBytes(NameCodec::isStoredForm(r.info.name, raw) ? std::string_view() : raw, kept, comment);
    r.info.comment = NameCodec::decodeText(comment, r.info.flag);
    r.info.unsafeName = NameCodec::isUnsafe(r.info.name);
    TimeExtraField::read(kept, r.info);
    if (r.info.method == AesExtraField::methodAes) {
        if (const auto aes = AesExtraField::find(kept)) {
            r.info.aesStrength = aes->strength;
            r.info.aesVersion = static_cast<uint8_t>(aes->version);
            r.info.aesMethod = aes->method;
        }
    }
    if (r.diskStart > end.thisDisk)
        raise(ZipCause::badArchive, "entry on a disk beyond the last one");
}

void CentralDirectoryParser::readPiece(InputCursor& cursor, std::string& bytes, uint64_t& left)
{
    const size_t want = static_cast<size_t>(std::min<uint64_t>(pieceSize, left));
    const size_t old = bytes.size();
    bytes.resize(old + want);
    const size_t got = cursor.read(bytes.data() + old, want);
    bytes.resize(old + got);
    if (got < want)
        raise(ZipCause::truncated, "central directory cut short");
    left -= want;
}

std::vector<EntryRecord> CentralDirectoryParser::parse(ArchiveInput& input, const EndRecord& end)
{
    // The directory is read and decoded a piece at a time: a directory of a million records never
    // lies in memory whole beside the records made from it. The records of a piece are decoded on
    // several threads; failures come out in the order a single pass would meet them.
    // A single file bounds the directory by its own size (the end record's checks); a set of
    // volumes does not, so there the records grow with what is really read.
    const uint64_t bounded =
        input.diskCount() == 1 ? end.directorySize : std::min<uint64_t>(end.directorySize, pieceSize);
    std::vector<EntryRecord> records;
    records.reserve(static_cast<size_t>(std::min<uint64_t>(end.entryCount, bounded / format::centralHeaderSize)));
    adviseHugePages(records.data(), records.capacity() * sizeof(EntryRecord));
    InputCursor cursor(input, end.directoryDisk, end.directoryOffset);
    std::string bytes;  // what is read and not yet decoded
    std::vector<std::string_view> headers;
    uint64_t left = end.directorySize;
    bool cutShort = false;
    bool ended = false;  // a record's signature is missing: nothing after it is read
    while (!ended && left > 0) {
        readPiece(cursor, bytes, left);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        headers.clear();
        size_t pos = 0;
        for (;;) {
            if (pos + format::centralHeaderSize > bytes.size() || get32(p + pos) != format::centralHeaderSig) {
                ended = left == 0 || (pos + 4 <= bytes.size() && get32(p + pos) != format::centralHeaderSig);
                break;
            }
            const uint8_t* h = p + pos;
            const size_t total = format::centralHeaderSize + get16(h + 28) + get16(h + 30) + get16(h + 32);
            if (pos + total > bytes.size()) {
                cutShort = ended = left == 0;
                break;
            }
            headers.emplace_back(bytes.data() + pos, total);
            pos += total;
        }
        const size_t first = records.size();
        records.resize(first + headers.size());
        forEachSlice(headers.size(), 8192, [&](size_t, size_t begin, size_t finish) {
            for (size_t i = begin; i < finish; ++i)
                parseRecord(headers[i], records[first + i], end);
        });
        bytes.erase(0, pos);
    }
    if (cutShort)
        raise(ZipCause::badArchive, "central directory record cut short");
    // Writers that overflow the 16-bit count without ZIP64 leave it modulo 65,536.
    if (records.size() != end.entryCount && (records.size() & 0xffff) != end.entryCount)
        raise(ZipCause::badArchive, "central directory holds " + std::to_string(records.size()) +
                                        " records, the end record says " + std::to_string(end.entryCount));
    checkNoOverlap(records, end);
    return records;
}

}  // namespace zip
