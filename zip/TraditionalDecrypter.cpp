/*
 * Decrypts an entry as it is read. The constructor takes the header off the input, which also
 * brings the keys to the state the data needs.
 */
#include "TraditionalDecrypter.h"

#include "CZipException.h"
#include "ZipFormat.h"

namespace zip {

TraditionalDecrypter::TraditionalDecrypter(EntryWindow& input, const EntryInfo& info, const std::string& password,
                                           uint8_t checkByte)
    : m_input(input), m_cipher(password)
{
    if (password.empty())
        raise(ZipCause::badPassword, "password needed for ", info.name);
    if (input.left() < format::encryptionHeaderSize)
        raise(ZipCause::badArchive, "encrypted entry too short: ", info.name);
    uint8_t header[format::encryptionHeaderSize];
    input.readExact(header, sizeof header);
    if (!m_cipher.acceptHeader(header, checkByte))
        raise(ZipCause::badPassword, "wrong password for ", info.name);
}

std::span<uint8_t> TraditionalDecrypter::next()
{
    const std::span<uint8_t> data = m_input.next();
    // Works in the input's own buffer. The keys depend on the bytes before, so blocks must pass
    // here once and in order.
    m_cipher.decrypt(data.data(), data.size());
    return data;
}

}  // namespace zip
