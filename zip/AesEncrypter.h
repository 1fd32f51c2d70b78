#pragma once

#include "AesCipher.h"
#include "EntryEncrypter.h"

#include <optional>
#include <vector>

namespace zip {

// WinZip AES for a new entry: a random salt and the password verifier in front of the data,
// the authentication code after it.
class AesEncrypter : public EntryEncrypter {
public:
    AesEncrypter(const std::string& password, int strength);

    std::string header() override;
    void encrypt(uint8_t* data, size_t size) override { m_cipher->encrypt(data, size); }
    std::string trailer() override;

private:
    std::vector<uint8_t> m_salt;
    uint8_t m_verifier[AesCipher::verifierSize];
    std::optional<AesCipher> m_cipher;
};

}  // namespace zip
