#include "EntryReader.h"

#include "BlockCodec.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "ZipFormat.h"

#include <memory>
#include <vector>
#include <zlib.h>

namespace zip {

namespace {
constexpr size_t blockSize = 256 * 1024;
} // namespace

EntryReader::EntryReader(ArchiveInput& input, const EntryRecord& record, const std::string& password)
    : m_cursor(input, record.diskStart, record.localHeaderOffset), m_record(record) {
  const EntryInfo& info = record.info;
  if ((info.flag & format::flagStrongEncryption) != 0)
    raise(ZipCause::unsupported, "strong encryption is not supported: " + info.name);
  if (info.method != format::methodStored && info.method != format::methodDeflated)
    raise(ZipCause::unsupported, "compression method " + std::to_string(info.method) + ": " + info.name);

  uint8_t header[format::localHeaderSize];
  m_cursor.readExact(header, sizeof header);
  if (get32(header) != format::localHeaderSig)
    raise(ZipCause::badArchive, "no local header for " + info.name);
  const uint16_t localFlag = get16(header + 6);
  const uint16_t localTime = get16(header + 10);
  m_cursor.skip(static_cast<uint64_t>(get16(header + 26)) + get16(header + 28));
  m_dataLeft = info.compressedSize;

  if (info.isEncrypted()) {
    if (password.empty())
      raise(ZipCause::badPassword, "password needed for " + info.name);
    if (m_dataLeft < format::encryptionHeaderSize)
      raise(ZipCause::badArchive, "encrypted entry too short: " + info.name);
    uint8_t encryptionHeader[format::encryptionHeaderSize];
    m_cursor.readExact(encryptionHeader, sizeof encryptionHeader);
    m_dataLeft -= format::encryptionHeaderSize;
    const bool fromTime = ((localFlag | info.flag) & format::flagDataDescriptor) != 0;
    const auto check = static_cast<uint8_t>(fromTime ? (localTime >> 8) : (info.crc >> 24));
    m_cipher.emplace(password);
    if (!m_cipher->acceptHeader(encryptionHeader, check))
      raise(ZipCause::badPassword, "wrong password for " + info.name);
  }
}

size_t EntryReader::readData(uint8_t* buffer, size_t size) {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(size, m_dataLeft));
  if (want == 0)
    return 0;
  m_cursor.readExact(buffer, want);
  m_dataLeft -= want;
  if (m_cipher)
    m_cipher->decrypt(buffer, want);
  return want;
}

void EntryReader::stream(const DataSink& sink) {
  if (m_record.info.method == format::methodStored)
    streamStored(sink);
  else
    streamDeflated(sink);
}

void EntryReader::streamStored(const DataSink& sink) {
  const EntryInfo& info = m_record.info;
  if (m_dataLeft != info.uncompressedSize)
    raise(ZipCause::badArchive, "stored entry with two different sizes: " + info.name);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(blockSize, m_dataLeft)));
  uLong crc = crc32(0L, Z_NULL, 0);
  while (m_dataLeft > 0) {
    const size_t n = readData(buffer.data(), buffer.size());
    crc = BlockCodec::crc32(static_cast<uint32_t>(crc), buffer.data(), n);
    sink(buffer.data(), n);
  }
  if (static_cast<uint32_t>(crc) != info.crc)
    raise(ZipCause::badCrc, "CRC error in " + info.name);
}

void EntryReader::inflateBlock(const DataSink& sink) {
  const EntryInfo& info = m_record.info;
  thread_local std::vector<uint8_t> in;
  thread_local std::vector<uint8_t> out;
  in.resize(static_cast<size_t>(m_dataLeft));
  const size_t n = readData(in.data(), in.size());
  out.resize(static_cast<size_t>(std::max<uint64_t>(info.uncompressedSize, 1)));
  const size_t size = static_cast<size_t>(info.uncompressedSize);
  switch (BlockCodec::decompress(in.data(), n, out.data(), size)) {
  case BlockCodec::Result::ok:
    break;
  case BlockCodec::Result::tooLong:
    raise(ZipCause::badCrc, "more data than declared in " + info.name);
  case BlockCodec::Result::tooShort:
    raise(ZipCause::badCrc, "less data than declared in " + info.name);
  case BlockCodec::Result::damaged:
    raise(ZipCause::badCrc, "damaged compressed data in " + info.name);
  }
  if (BlockCodec::crc32(0, out.data(), size) != info.crc)
    raise(ZipCause::badCrc, "CRC error in " + info.name);
  sink(out.data(), size);
}

void EntryReader::streamDeflated(const DataSink& sink) {
  const EntryInfo& info = m_record.info;
  if (info.uncompressedSize <= BlockCodec::maxBlock && m_dataLeft <= BlockCodec::maxBlock) {
    inflateBlock(sink);
    return;
  }
  z_stream zs{};
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
    raise(ZipCause::generic, "inflate cannot start");
  const std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
  std::vector<uint8_t> in(static_cast<size_t>(std::min<uint64_t>(blockSize, std::max<uint64_t>(m_dataLeft, 1))));
  std::vector<uint8_t> out(static_cast<size_t>(std::min<uint64_t>(blockSize, std::max<uint64_t>(info.uncompressedSize, 1))));
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t produced = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (zs.avail_in == 0) {
      const size_t n = readData(in.data(), in.size());
      if (n == 0)
        raise(ZipCause::badCrc, "compressed data ends early in " + info.name);
      zs.next_in = in.data();
      zs.avail_in = static_cast<uInt>(n);
    }
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    status = inflate(&zs, Z_NO_FLUSH);
    if (status == Z_BUF_ERROR && zs.avail_in == 0)
      status = Z_OK; // needs the next block of input
    if (status != Z_OK && status != Z_STREAM_END)
      raise(ZipCause::badCrc, "damaged compressed data in " + info.name);
    const size_t n = out.size() - zs.avail_out;
    produced += n;
    if (produced > info.uncompressedSize)
      raise(ZipCause::badCrc, "more data than declared in " + info.name);
    if (n > 0) {
      crc = BlockCodec::crc32(static_cast<uint32_t>(crc), out.data(), n);
      sink(out.data(), n);
    }
  }
  if (produced != info.uncompressedSize)
    raise(ZipCause::badCrc, "less data than declared in " + info.name);
  if (static_cast<uint32_t>(crc) != info.crc)
    raise(ZipCause::badCrc, "CRC error in " + info.name);
}

} // namespace zip
