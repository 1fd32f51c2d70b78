#include "EntryWriter.h"

#include "BlockCodec.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "ZipFormat.h"

#include <zlib.h>

namespace zip {

namespace {
constexpr size_t blockSize = 256 * 1024;
} // namespace

EntryWriter::EntryWriter(ArchiveOutput& output, EntryRecord record, int level, const std::string& password)
    : m_output(output), m_record(std::move(record)) {
  EntryInfo& info = m_record.info;
  const bool directory = info.isDirectory();
  info.method = (level == 0 || directory) ? format::methodStored : format::methodDeflated;
  info.flag = static_cast<uint16_t>(info.flag & format::flagUtf8);
  if (!password.empty() && !directory) {
    info.flag |= format::flagEncrypted;
    m_cipher.emplace(password);
  }
  // The check byte of an encrypted entry comes from the time, known before the CRC is.
  if (m_cipher || !output.canPatch())
    info.flag |= format::flagDataDescriptor;
  m_record.versionNeeded = (info.method == format::methodStored && !m_cipher) ? 10 : format::versionNeededDefault;
  m_record.versionMadeBy = format::versionMadeByUnix;

  const std::string storedName = m_record.storedName();
  output.keepTogether(format::localHeaderSize + storedName.size() + format::encryptionHeaderSize);
  m_record.diskStart = output.disk();
  m_record.localHeaderOffset = output.position();
  if (m_record.localHeaderOffset > format::max32)
    raise(ZipCause::tooLarge, "the archive would grow beyond 4 GiB");

  RecordBuilder h;
  h.put32(format::localHeaderSig);
  h.put16(m_record.versionNeeded);
  h.put16(info.flag);
  h.put16(info.method);
  h.put16(info.dosTime);
  h.put16(info.dosDate);
  h.put32(0); // CRC and sizes: filled in at the end
  h.put32(0);
  h.put32(0);
  h.put16(static_cast<uint32_t>(storedName.size()));
  h.put16(0);
  h.putBytes(storedName);
  output.write(h.data(), h.size());

  if (m_cipher) {
    uint8_t header[format::encryptionHeaderSize];
    m_cipher->makeHeader(static_cast<uint8_t>(info.dosTime >> 8), header);
    output.write(header, sizeof header);
    m_compressed += sizeof header;
  }
  m_iLevel = level < -1 || level > 9 ? Z_DEFAULT_COMPRESSION : level;
}

void EntryWriter::startDeflate() {
  m_zstream = std::make_unique<z_stream_s>();
  if (deflateInit2(m_zstream.get(), m_iLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    m_zstream.reset();
    raise(ZipCause::generic, "deflate cannot start");
  }
}

bool EntryWriter::deflating() const { return m_record.info.method == format::methodDeflated; }

void EntryWriter::writeAll(const uint8_t* data, size_t size) {
  if (m_written != 0 || m_zstream || m_bBlockWritten || size > BlockCodec::maxBlock) {
    write(data, size);
    return;
  }
  m_written = size;
  m_crc = BlockCodec::crc32(0, data, size);
  m_bBlockWritten = true;
  if (!deflating()) {
    m_buffer.assign(data, data + size);
  } else {
    BlockCodec::compress(m_iLevel, data, size, m_buffer);
  }
  emit(m_buffer.data(), m_buffer.size());
}

EntryWriter::~EntryWriter() {
  if (m_zstream)
    deflateEnd(m_zstream.get());
}

void EntryWriter::emit(uint8_t* data, size_t size) {
  if (size == 0)
    return;
  m_compressed += size;
  // The entry and the directory after it must stay addressable with 32-bit offsets.
  if (m_compressed > format::max32 || m_record.localHeaderOffset + m_compressed > format::max32)
    raise(ZipCause::tooLarge, "entry or archive beyond 4 GiB: " + m_record.info.name);
  if (m_cipher)
    m_cipher->encrypt(data, size);
  m_output.write(data, size);
}

void EntryWriter::writeDeflated(std::vector<uint8_t> deflated, uint32_t crc, uint64_t size) {
  if (m_written != 0 || m_zstream || m_bBlockWritten || !deflating())
    raise(ZipCause::badState, "deflated data for an entry already written or stored");
  if (size > format::max32)
    raise(ZipCause::tooLarge, "entry larger than 4 GiB: " + m_record.info.name);
  m_written = size;
  m_crc = crc;
  m_bBlockWritten = true;
  emit(deflated.data(), deflated.size());
}

void EntryWriter::deflateBlock(const uint8_t* data, size_t size, int flush) {
  z_stream_s& zs = *m_zstream;
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  do {
    zs.next_out = m_buffer.data();
    zs.avail_out = static_cast<uInt>(m_buffer.size());
    const int status = deflate(&zs, flush);
    if (status == Z_STREAM_ERROR)
      raise(ZipCause::generic, "deflate failed");
    emit(m_buffer.data(), m_buffer.size() - zs.avail_out);
  } while (zs.avail_out == 0 || zs.avail_in > 0);
}

void EntryWriter::write(const uint8_t* data, size_t size) {
  if (size == 0)
    return;
  if (m_bBlockWritten)
    raise(ZipCause::badState, "the entry was written as one block");
  m_written += size;
  if (m_written > format::max32)
    raise(ZipCause::tooLarge, "entry larger than 4 GiB: " + m_record.info.name);
  m_crc = BlockCodec::crc32(m_crc, data, size);
  if (m_buffer.size() < blockSize)
    m_buffer.resize(blockSize);
  if (deflating()) {
    if (!m_zstream)
      startDeflate();
    for (size_t done = 0; done < size; done += blockSize)
      deflateBlock(data + done, std::min(blockSize, size - done), Z_NO_FLUSH);
    return;
  }
  for (size_t done = 0; done < size; done += blockSize) {
    const size_t n = std::min(blockSize, size - done);
    std::copy(data + done, data + done + n, m_buffer.begin());
    emit(m_buffer.data(), n);
  }
}

EntryRecord EntryWriter::finish() {
  if (deflating() && !m_bBlockWritten) {
    if (!m_zstream)
      startDeflate();
    if (m_buffer.size() < blockSize)
      m_buffer.resize(blockSize);
    deflateBlock(nullptr, 0, Z_FINISH);
  }
  EntryInfo& info = m_record.info;
  info.crc = m_crc;
  info.compressedSize = m_compressed;
  info.uncompressedSize = m_written;
  RecordBuilder sizes;
  sizes.put32(m_crc);
  sizes.put32(static_cast<uint32_t>(m_compressed));
  sizes.put32(static_cast<uint32_t>(m_written));
  if ((info.flag & format::flagDataDescriptor) != 0) {
    RecordBuilder descriptor;
    descriptor.put32(format::dataDescriptorSig);
    descriptor.putBytes(sizes.bytes());
    m_output.keepTogether(descriptor.size());
    m_output.write(descriptor.data(), descriptor.size());
  } else {
    m_output.patch(m_record.localHeaderOffset + 14, sizes.data(), sizes.size());
  }
  return m_record;
}

} // namespace zip
