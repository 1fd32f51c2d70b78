/*
 * Asks the profile store at each call and keeps no copy; any value other than 1, such as 2,
 * selects the traditional cipher.
 */
#include "CCifratura.h"

#include "ProfileStore.h"

namespace {
const QString sezione = QStringLiteral("Impostazioni");
}  // namespace

const QString& CCifratura::NomeImpostazione()
{
    static const QString nome = QStringLiteral("CifraturaAES");
    return nome;
}

zip::Encryption CCifratura::Scelta()
{
    return platform::ProfileStore().getProfileInt(sezione, NomeImpostazione(), 0) == 1 ? zip::Encryption::aes256
                                                                                       : zip::Encryption::traditional;
}
