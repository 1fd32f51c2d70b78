/*
 * Builds the directory that closes an archive: a header for each entry record, then the end
 * records with the archive comment. write() gathers start, size and counts in a Directory while
 * the headers go out, and putEnd() turns them into the closing records. A header is built in
 * memory first, so that its size is known when the output is asked to keep it on one disk.
 */
#include "CentralDirectoryWriter.h"

#include "CZipException.h"
#include "ZipFormat.h"

namespace zip {

namespace {
constexpr uint16_t max16 = 0xffff;

// The classic field: the value, or all ones when the value goes to a ZIP64 field.
uint32_t field32(uint64_t value)
{
    return value >= format::max32 ? 0xffffffffu : static_cast<uint32_t>(value);
}
}  // namespace

// The extra field is put together before the header, because the header states its length and the
// version it calls for ahead of its bytes.
void CentralDirectoryWriter::putRecord(RecordBuilder& h, const EntryRecord& r)
{
    RecordBuilder zip64;
    // The format fixes this order: uncompressed size, compressed size, offset, disk. Readers look
    // here only for values whose classic field is all ones, so these conditions must match those
    // of the fields below. With only the offset too large, the values take 8 bytes and the 4-byte
    // header makes it 12.
    if (r.info.uncompressedSize >= format::max32)
        zip64.put64(r.info.uncompressedSize);
    if (r.info.compressedSize >= format::max32)
        zip64.put64(r.info.compressedSize);
    if (r.localHeaderOffset >= format::max32)
        zip64.put64(r.localHeaderOffset);
    if (r.diskStart >= max16)
        zip64.put32(r.diskStart);
    std::string extra;
    if (zip64.size() > 0) {
        RecordBuilder header;
        header.put16(format::extraZip64);
        header.put16(static_cast<uint32_t>(zip64.size()));
        extra = header.bytes() + zip64.bytes();
    }
    extra += r.centralExtra();
    if (extra.size() > max16)
        raise(ZipCause::badState, "extra field too long: " + r.info.name);
    // A ZIP64 field raises the version needed, but never lowers a higher one the record already
    // has.
    const uint16_t versionNeeded =
        zip64.size() > 0 && r.versionNeeded < format::versionNeededZip64 ? format::versionNeededZip64 : r.versionNeeded;
    h.put32(format::centralHeaderSig);
    h.put16(r.versionMadeBy);
    h.put16(versionNeeded);
    h.put16(r.info.flag);
    h.put16(r.info.method);
    h.put16(r.info.dosTime);
    h.put16(r.info.dosDate);
    h.put32(r.info.crc);
    h.put32(field32(r.info.compressedSize));
    h.put32(field32(r.info.uncompressedSize));
    const std::string storedName = r.storedName();
    h.put16(static_cast<uint32_t>(storedName.size()));
    h.put16(static_cast<uint32_t>(extra.size()));
    h.put16(static_cast<uint32_t>(r.rawComment().size()));
    h.put16(r.diskStart >= max16 ? max16 : r.diskStart);
    h.put16(r.internalAttributes);
    h.put32(r.info.externalAttributes);
    h.put32(field32(r.localHeaderOffset));
    h.putBytes(storedName);
    h.putBytes(extra);
    h.putBytes(r.rawComment());
}

void CentralDirectoryWriter::write(ArchiveOutput& output, const std::vector<EntryRecord>& records,
                                   const std::string& rawComment)
{
    if (rawComment.size() > format::maxCommentSize)
        raise(ZipCause::badState, "archive comment longer than 65,535 bytes");

    output.keepTogether(format::centralHeaderSize);
    Directory dir;
    dir.startDisk = output.disk();
    dir.start = output.position();
    dir.count = records.size();
    uint32_t lastDisk = dir.startDisk;
    for (const EntryRecord& r : records) {
        RecordBuilder h;
        putRecord(h, r);
        output.keepTogether(h.size());
        // The end record wants the count on the last disk alone, so it starts over when the output
        // has moved on: 5 records on one disk and 2 on the next end as 2.
        if (output.disk() != lastDisk) {
            lastDisk = output.disk();
            dir.onLastDisk = 0;
        }
        output.write(h.data(), h.size());
        dir.size += h.size();
        ++dir.onLastDisk;
    }
    putEnd(output, dir, rawComment);
}

void CentralDirectoryWriter::putEnd(ArchiveOutput& output, const Directory& dir, const std::string& rawComment)
{
    // 65,535 entries still fit the classic count, as other writers keep them.
    const bool zip64 = dir.count > max16 || dir.size >= format::max32 || dir.start >= format::max32 ||
                       dir.startDisk >= max16 || output.disk() >= max16;
    const size_t zip64Size = zip64 ? format::zip64EndRecordSize + format::zip64LocatorSize : 0;
    const uint32_t diskBefore = output.disk();
    output.keepTogether(zip64Size + format::endRecordSize + rawComment.size());
    // When the end records themselves moved to a fresh disk, no directory record lies on it.
    const uint64_t onLastDisk = output.disk() != diskBefore ? 0 : dir.onLastDisk;
    const uint32_t disk = output.disk();
    if (zip64) {
        const uint64_t recordPosition = output.position();
        RecordBuilder record;
        record.put32(format::zip64EndRecordSig);
        // The stated size leaves out the signature and the size field itself, 4 + 8 bytes.
        record.put64(format::zip64EndRecordSize - 12);
        record.put16((format::versionMadeByUnix & 0xff00) | format::versionNeededZip64);
        record.put16(format::versionNeededZip64);
        record.put32(disk);
        record.put32(dir.startDisk);
        record.put64(onLastDisk);
        record.put64(dir.count);
        record.put64(dir.size);
        record.put64(dir.start);
        record.put32(format::zip64LocatorSig);
        record.put32(disk);
        record.put64(recordPosition);
        // The locator wants the number of disks, and disks count from zero.
        record.put32(disk + 1);
        output.write(record.data(), record.size());
    }
    RecordBuilder end;
    end.put32(format::endRecordSig);
    end.put16(disk >= max16 ? max16 : disk);
    end.put16(dir.startDisk >= max16 ? max16 : dir.startDisk);
    // With a ZIP64 record, these four fields are all ones even where a value would fit, which
    // sends readers to that record.
    end.put16(zip64 ? max16 : static_cast<uint32_t>(onLastDisk));
    end.put16(zip64 ? max16 : static_cast<uint32_t>(dir.count));
    end.put32(zip64 ? 0xffffffffu : static_cast<uint32_t>(dir.size));
    end.put32(zip64 ? 0xffffffffu : static_cast<uint32_t>(dir.start));
    end.put16(static_cast<uint32_t>(rawComment.size()));
    end.putBytes(rawComment);
    output.write(end.data(), end.size());
}

}  // namespace zip
