/*
 * Produces the bytes around an encrypted entry, with cipher() creating the AES state on first use
 * for all callers.
 */
#include "AesEncrypter.h"

#include <algorithm>

namespace zip {

AesEncrypter::AesEncrypter(const std::string& password, int strength)
    : m_password(password), m_strength(strength), m_salt(AesCipher::randomSalt(strength))
{
}

AesCipher& AesEncrypter::cipher()
{
    if (!m_cipher) {
        m_cipher.emplace(m_strength, m_password, m_salt.data(), m_verifier);
        std::fill(m_password.begin(), m_password.end(), '\0');
    }
    return *m_cipher;
}

std::string AesEncrypter::header()
{
    cipher();
    std::string bytes(m_salt.begin(), m_salt.end());
    bytes.append(reinterpret_cast<const char*>(m_verifier), sizeof m_verifier);
    return bytes;
}

// Call it after the last encrypt, since the code covers only the data seen by then. Without data
// it still derives the keys.
std::string AesEncrypter::trailer()
{
    uint8_t code[AesCipher::authCodeSize];
    cipher().authCode(code);
    return {reinterpret_cast<const char*>(code), sizeof code};
}

}  // namespace zip
