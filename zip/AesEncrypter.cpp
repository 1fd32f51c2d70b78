/*
 * Draws a fresh salt, derives the keys from it and supplies the bytes that frame the encrypted
 * data. trailer() must follow the last encrypt(), because it closes the HMAC.
 */
#include "AesEncrypter.h"

namespace zip {

AesEncrypter::AesEncrypter(const std::string& password, int strength) : m_salt(AesCipher::randomSalt(strength))
{
    m_cipher.emplace(strength, password, m_salt.data(), m_verifier);
}

std::string AesEncrypter::header()
{
    std::string bytes(m_salt.begin(), m_salt.end());
    bytes.append(reinterpret_cast<const char*>(m_verifier), sizeof m_verifier);
    return bytes;
}

std::string AesEncrypter::trailer()
{
    uint8_t code[AesCipher::authCodeSize];
    m_cipher->authCode(code);
    return {reinterpret_cast<const char*>(code), sizeof code};
}

}  // namespace zip
