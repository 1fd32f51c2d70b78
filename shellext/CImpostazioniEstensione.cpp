/*
 * Reads settings from the current user's registry: numbers, which fall back to 0 and may be
 * written back, and the program path, which is just read.
 */
#include "CImpostazioniEstensione.h"

#include "Registry.h"

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString chiaveKerbo = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Impostazioni");

}  // namespace

std::int32_t CImpostazioniEstensione::LeggiNumero(const QString& strNome)
{
    Registry& registro = Registry::shared();
    // Leaving here keeps setValue below from writing under a key that does not exist.
    if (!registro.keyExists(RegistryRoot::CurrentUser, chiaveImpostazioni))
        return 0;
    if (const auto valore = registro.value(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome)) {
        if (const auto nNumero = valore->dwordValue())
            return static_cast<std::int32_t>(*nNumero);
    }
    registro.setValue(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome, RegistryValue::dword(0));
    return 0;
}

QString CImpostazioniEstensione::LeggiPathExe()
{
    const auto valore = Registry::shared().value(RegistryRoot::CurrentUser, chiaveKerbo, QStringLiteral("PathExe"));
    return valore ? valore->text() : QString();
}
