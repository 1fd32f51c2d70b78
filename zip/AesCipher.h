#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct nettle_cipher;
struct hmac_sha1_ctx;

namespace zip {

// WinZip AES encryption: keys derived from the password and a salt by PBKDF2-HMAC-SHA1, the
// data encrypted with AES in counter mode (a little-endian counter from 1) and authenticated by
// HMAC-SHA1 over the encrypted bytes.
class AesCipher {
public:
    static constexpr size_t verifierSize = 2;
    static constexpr size_t authCodeSize = 10;
    // strength 1, 2 or 3: 128, 192 or 256-bit keys. 0 for any other value.
    static size_t saltSize(int strength);
    // Salt for a new entry, from the system's random source.
    static std::vector<uint8_t> randomSalt(int strength);

    // Derives the keys; verifier receives the 2 bytes that tell a wrong password.
    AesCipher(int strength, const std::string& password, const uint8_t* salt, uint8_t verifier[verifierSize]);
    ~AesCipher();
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;

    void encrypt(uint8_t* data, size_t size);
    void decrypt(uint8_t* data, size_t size);
    // The first 10 bytes of the HMAC of everything encrypted or decrypted so far.
    void authCode(uint8_t code[authCodeSize]);

private:
    void crypt(uint8_t* data, size_t size);
    void refill();

    const nettle_cipher* m_cipher;
    std::vector<uint8_t> m_context;
    std::unique_ptr<hmac_sha1_ctx> m_hmac;
    uint64_t m_counter = 0;
    std::vector<uint8_t> m_keyStream;
    size_t m_used = 0;
};

}  // namespace zip
