#pragma once

#include "DataSource.h"
#include "EntryEncrypter.h"
#include "EntryInfo.h"
#include "EntryWindow.h"

#include <memory>
#include <string>

namespace zip {

// Where the AES layers are made, in one place, so that a build that asks for no password (the
// self-extractor) can leave AES and its library out.
class AesLayers {
public:
    static std::unique_ptr<DataSource> decrypter(EntryWindow& input, const EntryInfo& info,
                                                 const std::string& password);
    static std::unique_ptr<EntryEncrypter> encrypter(const std::string& password, int strength);
};

}  // namespace zip
