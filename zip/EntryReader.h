#pragma once

#include "ArchiveInput.h"
#include "DataSink.h"
#include "DataSource.h"
#include "EntryRecord.h"
#include "EntryWindow.h"

#include <memory>
#include <optional>
#include <string>

namespace zip {

// Streams one entry's data out of the archive through its layers (the stored bytes, a
// decrypter, a decoder) and checks that the size and CRC are the declared ones. Output never
// goes beyond the declared size.
class EntryReader {
public:
    // Reads the local header and checks the password; raises before any data is delivered.
    EntryReader(ArchiveInput& input, const EntryRecord& record, const std::string& password);
    ~EntryReader();

    void stream(const DataSink& sink);

private:
    void openDecrypter(uint16_t localFlag, uint16_t localTime, const std::string& password);

    InputCursor m_cursor;
    const EntryRecord& m_record;
    std::optional<EntryWindow> m_window;
    std::unique_ptr<DataSource> m_decrypter;
    std::unique_ptr<DataSource> m_decoder;
    DataSource* m_plain = nullptr;  // what the decoder reads: the stored bytes, decrypted
};

}  // namespace zip
