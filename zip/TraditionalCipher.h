#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zip {

// The traditional PKWARE stream cipher. It is weak, but it is what every ZIP tool reads.
class TraditionalCipher {
public:
    explicit TraditionalCipher(const std::string& password);

    void decrypt(uint8_t* data, size_t size);
    void encrypt(uint8_t* data, size_t size);

    // The 12-byte header that starts encrypted data: 11 random bytes and the check byte.
    void makeHeader(uint8_t checkByte, uint8_t header[12]);
    // Decrypts a header read from the archive; true when its last byte matches checkByte.
    bool acceptHeader(uint8_t header[12], uint8_t checkByte);

private:
    void updateKeys(uint8_t plain);
    uint8_t keyStreamByte() const;

    uint32_t m_keys[3];
};

}  // namespace zip
