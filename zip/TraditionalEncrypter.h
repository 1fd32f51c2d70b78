#pragma once

#include "EntryEncrypter.h"
#include "TraditionalCipher.h"

namespace zip {

// The traditional PKWARE cipher for a new entry; the check byte of its header comes from the
// entry's time, known before the data is.
class TraditionalEncrypter : public EntryEncrypter {
public:
    TraditionalEncrypter(const std::string& password, uint8_t checkByte) : m_cipher(password), m_check(checkByte) {}

    std::string header() override;
    void encrypt(uint8_t* data, size_t size) override { m_cipher.encrypt(data, size); }
    std::string trailer() override { return {}; }

private:
    TraditionalCipher m_cipher;
    uint8_t m_check;
};

}  // namespace zip
