#pragma once

#include "ArchiveInput.h"
#include "DataSink.h"
#include "EntryRecord.h"
#include "TraditionalCipher.h"

#include <optional>
#include <string>

namespace zip {

// Streams one entry's data out of the archive: decrypts, inflates, and checks that the size
// and CRC are the declared ones. Output never goes beyond the declared size.
class EntryReader {
public:
  // Reads the local header and checks the password; raises before any data is delivered.
  EntryReader(ArchiveInput& input, const EntryRecord& record, const std::string& password);

  void stream(const DataSink& sink);

private:
  size_t readData(uint8_t* buffer, size_t size);
  void streamStored(const DataSink& sink);
  void streamDeflated(const DataSink& sink);
  void inflateBlock(const DataSink& sink);

  InputCursor m_cursor;
  const EntryRecord& m_record;
  std::optional<TraditionalCipher> m_cipher;
  uint64_t m_dataLeft = 0;
};

} // namespace zip
