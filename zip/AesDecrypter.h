#pragma once

#include "AesCipher.h"
#include "DataSource.h"
#include "EntryInfo.h"
#include "EntryWindow.h"

#include <optional>
#include <string>

namespace zip {

// Decrypts a WinZip AES entry: salt and password verifier in front of the data, the
// authentication code behind it. A wrong password is told by the verifier before anything is
// delivered; damaged data by the authentication code, checked when the data ends.
class AesDecrypter : public DataSource {
public:
    AesDecrypter(EntryWindow& input, const EntryInfo& info, const std::string& password);

    std::span<uint8_t> next() override;

private:
    void checkAuthCode();

    EntryWindow& m_input;
    const EntryInfo& m_info;
    std::optional<AesCipher> m_cipher;
    bool m_bChecked = false;
};

}  // namespace zip
