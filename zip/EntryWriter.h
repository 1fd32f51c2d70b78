#pragma once

#include "ArchiveOutput.h"
#include "EntryRecord.h"
#include "TraditionalCipher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct z_stream_s;

namespace zip {

// Writes one new entry: the local header, then the data compressed (level 0 stores it) and
// encrypted when a password is given, then the sizes and CRC, in the header when the output can
// be patched, otherwise in a data descriptor. Sizes beyond 32 bits raise tooLarge.
class EntryWriter {
public:
  // record: rawName, flag bit 11, times, attributes and comment filled in by the caller.
  EntryWriter(ArchiveOutput& output, EntryRecord record, int level, const std::string& password);
  ~EntryWriter();
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  void write(const uint8_t* data, size_t size);
  // The whole content in one call: compressed as one block when it is small enough.
  void writeAll(const uint8_t* data, size_t size);
  // The whole content already deflated (level and method as this entry's), with its CRC and size.
  void writeDeflated(std::vector<uint8_t> deflated, uint32_t crc, uint64_t size);
  // Completes the entry and returns its central directory record.
  EntryRecord finish();

  uint32_t startDisk() const { return m_record.diskStart; }
  uint64_t startPosition() const { return m_record.localHeaderOffset; }

private:
  void emit(uint8_t* data, size_t size);
  void deflateBlock(const uint8_t* data, size_t size, int flush);
  void startDeflate();
  bool deflating() const;

  ArchiveOutput& m_output;
  EntryRecord m_record;
  std::optional<TraditionalCipher> m_cipher;
  std::unique_ptr<z_stream_s> m_zstream;
  std::vector<uint8_t> m_buffer;
  int m_iLevel = -1;
  bool m_bBlockWritten = false;
  uint32_t m_crc = 0;
  uint64_t m_written = 0;
  uint64_t m_compressed = 0;
};

} // namespace zip
