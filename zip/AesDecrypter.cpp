/*
 * Reads the salt and verifier in front of an entry's data, checks the password with them, then
 * decrypts piece by piece in the input's own buffer. The end of the data triggers the comparison
 * of the authentication code.
 */
#include "AesDecrypter.h"

#include "CZipException.h"

#include <cstring>
#include <vector>

namespace zip {

AesDecrypter::AesDecrypter(EntryWindow& input, const EntryInfo& info, const std::string& password)
    : m_input(input), m_info(info)
{
    if (password.empty())
        raise(ZipCause::badPassword, "password needed for ", info.name);
    const size_t saltSize = AesCipher::saltSize(info.aesStrength);
    if (saltSize == 0)
        raise(ZipCause::unsupported, "AES key strength " + std::to_string(info.aesStrength) + ": " + info.name);
    // For strength 3 this asks for at least 16 + 2 + 10 = 28 bytes.
    if (input.left() < saltSize + AesCipher::verifierSize + AesCipher::authCodeSize)
        raise(ZipCause::badArchive, "AES entry too short: ", info.name);
    std::vector<uint8_t> header(saltSize + AesCipher::verifierSize);
    input.readExact(header.data(), header.size());
    // Leaves the authentication code out of what next() delivers, for checkAuthCode to read.
    input.keepBack(AesCipher::authCodeSize);
    uint8_t verifier[AesCipher::verifierSize];
    m_cipher.emplace(info.aesStrength, password, header.data(), verifier);
    // With 2 bytes a wrong password still matches about once in 65536 tries; the authentication
    // code then catches it.
    if (std::memcmp(verifier, header.data() + saltSize, sizeof verifier) != 0)
        raise(ZipCause::badPassword, "wrong password for ", info.name);
}

std::span<uint8_t> AesDecrypter::next()
{
    const std::span<uint8_t> data = m_input.next();
    if (data.empty()) {
        checkAuthCode();
        return data;
    }
    m_cipher->decrypt(data.data(), data.size());
    return data;
}

void AesDecrypter::checkAuthCode()
{
    // The stored code can be read from the input just once, so further calls of next() after the
    // end must not reach it.
    if (m_bChecked)
        return;
    m_bChecked = true;
    uint8_t stored[AesCipher::authCodeSize];
    uint8_t computed[AesCipher::authCodeSize];
    m_input.readExact(stored, sizeof stored);
    m_cipher->authCode(computed);
    if (std::memcmp(stored, computed, sizeof stored) != 0)
        raise(ZipCause::badCrc, "authentication code does not match: ", m_info.name);
}

}  // namespace zip
