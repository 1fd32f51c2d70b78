// The self-extractor asks for no password, so an encrypted entry fails before any cipher runs.
// Its build takes this file in place of the ZIP layer's AES layers, which leaves AES and its
// library out of the stub.
#include "AesLayers.h"

#include "CZipException.h"

namespace zip {

std::unique_ptr<DataSource> AesLayers::decrypter(EntryWindow&, const EntryInfo& info, const std::string&)
{
    raise(ZipCause::badPassword, "password needed for ", info.name);
}

std::unique_ptr<EntryEncrypter> AesLayers::encrypter(const std::string&, int)
{
    raise(ZipCause::unsupported, "no AES in the self-extractor");
}

}  // namespace zip
