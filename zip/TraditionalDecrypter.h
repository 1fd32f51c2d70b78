#pragma once

#include "DataSource.h"
#include "EntryRecord.h"
#include "EntryWindow.h"
#include "TraditionalCipher.h"

#include <string>

namespace zip {

// Decrypts an entry written with the traditional PKWARE cipher. The 12-byte header in front of
// the data is checked against the password before anything is delivered.
class TraditionalDecrypter : public DataSource {
public:
    // checkByte: what the header's last byte must decrypt to (from the CRC or, for entries with a
    // data descriptor, from the time). Raises badPassword for a missing or wrong password.
    TraditionalDecrypter(EntryWindow& input, const EntryInfo& info, const std::string& password, uint8_t checkByte);

    std::span<uint8_t> next() override;

private:
    EntryWindow& m_input;
    TraditionalCipher m_cipher;
};

}  // namespace zip
