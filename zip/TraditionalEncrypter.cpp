/*
 * Produces the encrypted header, which must come before encrypt() because it advances the same
 * keys.
 */
#include "TraditionalEncrypter.h"

#include "ZipFormat.h"

namespace zip {

std::string TraditionalEncrypter::header()
{
    uint8_t bytes[format::encryptionHeaderSize];
    m_cipher.makeHeader(m_check, bytes);
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

}  // namespace zip
