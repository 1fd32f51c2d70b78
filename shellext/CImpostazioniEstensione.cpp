/*
 * Reads Kerbo's settings and program path from the current user's registry for the shell
 * extension. Whether the settings key exists decides how a missing value is read: before Kerbo's
 * first run defaults and the installed location stand in, afterwards a missing value counts as 0
 * or empty.
 */
#include "CImpostazioniEstensione.h"

#include "ComModule.h"
#include "Registry.h"

#include <QFileInfo>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString chiaveKerbo = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Impostazioni");

// The options' defaults of the two settings the extension reads (the options dialog's table).
std::int32_t Predefinito(const QString& strNome)
{
    return strNome == QLatin1String("UsaShellExt") || strNome == QLatin1String("ShellSmart") ? 1 : 0;
}

}  // namespace

bool CImpostazioniEstensione::MaiAvviato()
{
    return !Registry::shared().keyExists(RegistryRoot::CurrentUser, chiaveImpostazioni);
}

std::int32_t CImpostazioniEstensione::LeggiNumero(const QString& strNome)
{
    Registry& registro = Registry::shared();
    // Returns without writing: storing a value here would create the key, and MaiAvviato would be
    // false from then on.
    if (MaiAvviato())
        return Predefinito(strNome);
    if (const auto valore = registro.value(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome)) {
        if (const auto nNumero = valore->dwordValue())
            return static_cast<std::int32_t>(*nNumero);
    }
    // The key exists but holds no usable number, so 0 is stored and returned. "ShellSmart" thus
    // reads as 1 before the first run and as 0 once the key exists without it.
    registro.setValue(RegistryRoot::CurrentUser, chiaveImpostazioni, strNome, RegistryValue::dword(0));
    return 0;
}

QString CImpostazioniEstensione::LeggiPathExe()
{
    const auto valore = Registry::shared().value(RegistryRoot::CurrentUser, chiaveKerbo, QStringLiteral("PathExe"));
    // A stored path wins, even before the first run. Only when there is neither a path nor a
    // settings key is "kerbo" looked for in the module's folder, and it must be executable.
    if (valore || !MaiAvviato())
        return valore ? valore->text() : QString();
    const QString strInstallato = ComModule::ModuleFolder() + QStringLiteral("/kerbo");
    return QFileInfo(strInstallato).isExecutable() ? strInstallato : QString();
}
