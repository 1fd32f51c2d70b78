#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    static constexpr size_t saltSize(int strength)
    {
        return strength >= 1 && strength <= 3 ? static_cast<size_t>(4 + 4 * strength) : 0;
    }
    // Salt for a new entry, from the system's random source.
    static std::vector<uint8_t> randomSalt(int strength);
    // For tests: while set, salts come from source instead (calls one at a time); empty puts the
    // system's random source back.
    static void useSaltSource(std::function<void(uint8_t* salt, size_t size)> source);
    // How many times keys were derived in this process: tests count a batch's derivations.
    static uint64_t derivations();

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
