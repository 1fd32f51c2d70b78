#pragma once

#include "AesCipher.h"
#include "EntryEncrypter.h"

#include <optional>
#include <string>
#include <vector>

namespace zip {

// WinZip AES for a new entry: a random salt and the password verifier in front of the data,
// the authentication code after it. The salt is drawn when the encrypter is made, the keys are
// derived when it is first used: a batch makes its encrypters in entry order and leaves the
// costly derivation to the worker threads.
class AesEncrypter : public EntryEncrypter {
public:
    AesEncrypter(const std::string& password, int strength);

    std::string header() override;
    void encrypt(uint8_t* data, size_t size) override { cipher().encrypt(data, size); }
    std::string trailer() override;

private:
    AesCipher& cipher();

    std::string m_password;
    int m_strength;
    std::vector<uint8_t> m_salt;
    uint8_t m_verifier[AesCipher::verifierSize] = {};
    std::optional<AesCipher> m_cipher;
};

}  // namespace zip
