/*
 * Encrypts and decrypts in place with a key stream drawn from three keys. Each plain byte is fed
 * back into the keys, so both sides must process the same bytes in the same order, header first.
 * One object therefore serves one entry in one direction.
 */
#include "TraditionalCipher.h"

#include <random>
#include <zlib.h>

namespace zip {

namespace {
const z_crc_t* crcTable()
{
    static const z_crc_t* table = get_crc_table();
    return table;
}
inline uint32_t crcByte(uint32_t crc, uint8_t b)
{
    return crcTable()[(crc ^ b) & 0xff] ^ (crc >> 8);
}
}  // namespace

TraditionalCipher::TraditionalCipher(const std::string& password) : m_keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (char c : password)
        updateKeys(static_cast<uint8_t>(c));
}

// The order matters: each key is computed from the new value of the one before it.
void TraditionalCipher::updateKeys(uint8_t plain)
{
    m_keys[0] = crcByte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1u;
    m_keys[2] = crcByte(m_keys[2], static_cast<uint8_t>(m_keys[1] >> 24));
}

uint8_t TraditionalCipher::keyStreamByte() const
{
    // With m_keys[2] = 0x34567890, t is 0x7892 and the result 0xab. Keeping 16 bits lets the
    // product fit in 32.
    const uint32_t t = (m_keys[2] | 2u) & 0xffffu;
    return static_cast<uint8_t>((t * (t ^ 1u)) >> 8);
}

void TraditionalCipher::decrypt(uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const auto plain = static_cast<uint8_t>(data[i] ^ keyStreamByte());
        // The keys take the plain byte, so it must be recovered first.
        updateKeys(plain);
        data[i] = plain;
    }
}

void TraditionalCipher::encrypt(uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        // Taken before the update, to match the key state decrypt() has at this byte.
        const uint8_t k = keyStreamByte();
        updateKeys(data[i]);
        data[i] = static_cast<uint8_t>(data[i] ^ k);
    }
}

void TraditionalCipher::makeHeader(uint8_t checkByte, uint8_t header[12])
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    // The distribution is over int because the standard does not allow it for 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 11; ++i)
        header[i] = static_cast<uint8_t>(byte(generator));
    header[11] = checkByte;
    encrypt(header, 12);
}

bool TraditionalCipher::acceptHeader(uint8_t header[12], uint8_t checkByte)
{
    decrypt(header, 12);
    return header[11] == checkByte;
}

}  // namespace zip
