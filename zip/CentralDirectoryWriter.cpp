#include "CentralDirectoryWriter.h"

#include "ByteOrder.h"
#include "CZipException.h"
#include "ZipFormat.h"

namespace zip {

namespace {
// The message is only put together for a value that does not fit: a large directory has tens
// of thousands of records.
uint32_t fit32(uint64_t value, const char* what, const std::string& name) {
  if (value > format::max32)
    raise(ZipCause::tooLarge, what + name + " does not fit in 32 bits");
  return static_cast<uint32_t>(value);
}
} // namespace

void CentralDirectoryWriter::write(ArchiveOutput& output, const std::vector<EntryRecord>& records,
                                   const std::string& rawComment) {
  if (records.size() > format::maxEntries)
    raise(ZipCause::tooManyEntries, "more than 65,535 entries");
  if (rawComment.size() > format::maxCommentSize)
    raise(ZipCause::badState, "archive comment longer than 65,535 bytes");

  output.keepTogether(format::centralHeaderSize);
  const uint32_t startDisk = output.disk();
  const uint64_t start = output.position();
  uint64_t size = 0;
  uint32_t onLastDisk = 0;
  uint32_t lastDisk = startDisk;
  for (const EntryRecord& r : records) {
    RecordBuilder h;
    h.put32(format::centralHeaderSig);
    h.put16(r.versionMadeBy);
    h.put16(r.versionNeeded);
    h.put16(r.info.flag);
    h.put16(r.info.method);
    h.put16(r.info.dosTime);
    h.put16(r.info.dosDate);
    h.put32(r.info.crc);
    h.put32(fit32(r.info.compressedSize, "compressed size of ", r.info.name));
    h.put32(fit32(r.info.uncompressedSize, "size of ", r.info.name));
    const std::string storedName = r.storedName();
    h.put16(static_cast<uint32_t>(storedName.size()));
    h.put16(static_cast<uint32_t>(r.centralExtra.size()));
    h.put16(static_cast<uint32_t>(r.rawComment.size()));
    if (r.diskStart > 0xfffe)
      raise(ZipCause::tooLarge, "too many disks");
    h.put16(r.diskStart);
    h.put16(r.internalAttributes);
    h.put32(r.info.externalAttributes);
    h.put32(fit32(r.localHeaderOffset, "offset of ", r.info.name));
    h.putBytes(storedName);
    h.putBytes(r.centralExtra);
    h.putBytes(r.rawComment);
    output.keepTogether(h.size());
    if (output.disk() != lastDisk) {
      lastDisk = output.disk();
      onLastDisk = 0;
    }
    output.write(h.data(), h.size());
    size += h.size();
    ++onLastDisk;
  }

  RecordBuilder end;
  end.put32(format::endRecordSig);
  output.keepTogether(format::endRecordSize + rawComment.size());
  if (output.disk() != lastDisk)
    onLastDisk = 0;
  end.put16(output.disk());
  end.put16(startDisk);
  end.put16(onLastDisk);
  end.put16(static_cast<uint32_t>(records.size()));
  end.put32(fit32(size, "central directory size", {}));
  end.put32(fit32(start, "central directory offset", {}));
  end.put16(static_cast<uint32_t>(rawComment.size()));
  end.putBytes(rawComment);
  output.write(end.data(), end.size());
}

} // namespace zip
