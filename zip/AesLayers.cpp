/*
 * Creates the decrypting and encrypting AES layers; the caller owns them and sees only their base
 * classes, so it needs no AES header.
 */
#include "AesLayers.h"

#include "AesDecrypter.h"
#include "AesEncrypter.h"

namespace zip {

std::unique_ptr<DataSource> AesLayers::decrypter(EntryWindow& input, const EntryInfo& info, const std::string& password)
{
    return std::make_unique<AesDecrypter>(input, info, password);
}

std::unique_ptr<EntryEncrypter> AesLayers::encrypter(const std::string& password, int strength)
{
    return std::make_unique<AesEncrypter>(password, strength);
}

}  // namespace zip
