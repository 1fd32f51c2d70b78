#pragma once

#include "Encryption.h"

#include <QString>

// How entries added with a password are encrypted: the setting `CifraturaAES` under
// "Impostazioni". 1 asks for AES-256; 0 or a missing value keeps the traditional cipher, which
// the oldest tools read too.
class CCifratura {
public:
    static const QString& NomeImpostazione();
    static zip::Encryption Scelta();
};
