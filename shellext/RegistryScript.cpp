/*
 * Holds the registration as one ordered table, built in the constructor, which Register walks
 * forwards and Unregister backwards. Each entry carries its path, its values and two flags that
 * decide what happens to a key already there. A failure ends the walk without undoing the steps
 * before it, so a false result can leave the table partly applied.
 */
#include "RegistryScript.h"

#include "IKerboShellExt.h"
#include "Registry.h"

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString descrizioneClasse = QStringLiteral("KerboShellExt Class");
const QString progId = QStringLiteral("KerboExt.KerboShellExt.1");
const QString progIdIndipendente = QStringLiteral("KerboExt.KerboShellExt");

}  // namespace

RegistryScript::RegistryScript(const QString& strModulo)
{
    const QString strClsid = GuidText(CLSID_KerboShellExt);
    const QString strChiaveClasse = QStringLiteral("CLSID\\") + strClsid;
    const QList<QPair<QString, QString>> predefinitoClsid{{QString(), strClsid}};
    // Handler entries are replaced on registration and removed on unregistration; their default
    // value is the class identifier, which leads the host to the class key.
    auto gestore = [&](const char* percorso) { return Key{QLatin1String(percorso), predefinitoClsid, true, false}; };
    // A parent stands before its sub-keys. The class key is replaced, so it is deleted with
    // everything below it; placed after InprocServer32 it would wipe out the server path just
    // written. The .zip entry alone is kept: its value is written over whatever is there, and
    // Unregister passes it by.
    m_keys = {
        {progId, {{QString(), descrizioneClasse}}},
        {progId + QStringLiteral("\\CLSID"), predefinitoClsid},
        {progIdIndipendente, {{QString(), descrizioneClasse}}},
        {progIdIndipendente + QStringLiteral("\\CLSID"), predefinitoClsid},
        {progIdIndipendente + QStringLiteral("\\CurVer"), {{QString(), progId}}},
        {strChiaveClasse, {{QString(), descrizioneClasse}}, true},
        {strChiaveClasse + QStringLiteral("\\ProgID"), {{QString(), progId}}},
        {strChiaveClasse + QStringLiteral("\\VersionIndependentProgID"), {{QString(), progIdIndipendente}}},
        {strChiaveClasse + QStringLiteral("\\Programmable"), {}, true},
        {strChiaveClasse + QStringLiteral("\\InprocServer32"),
         {{QString(), strModulo}, {QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")}}},
        {strChiaveClasse + QStringLiteral("\\TypeLib"), {{QString(), GuidText(LIBID_KERBOEXTLib)}}},
        gestore("*\\ShellEx\\ContextMenuHandlers\\KerboShellExt"),
        gestore("AllFilesystemObjects\\ShellEx\\ContextMenuHandlers\\KerboShellExt"),
        {QStringLiteral(".zip\\shellex\\") + GuidText(IID_IQueryInfo), predefinitoClsid, false, true},
        gestore("Directory\\shellex\\DragDropHandlers\\KerboShellExt"),
        gestore("Folder\\shellex\\DragDropHandlers\\KerboShellExt"),
        gestore("Drive\\shellex\\DragDropHandlers\\KerboShellExt"),
    };
}

bool RegistryScript::Register(Registry& registro) const
{
    for (const Key& chiave : m_keys) {
        if (chiave.replaced && registro.keyExists(RegistryRoot::ClassesRoot, chiave.path) &&
            !registro.deleteKey(RegistryRoot::ClassesRoot, chiave.path))
            return false;
        // The key is created on its own because an entry may have no values: for Programmable the
        // loop below writes nothing and the key itself is the whole record.
        if (!registro.createKey(RegistryRoot::ClassesRoot, chiave.path))
            return false;
        for (const auto& [strNome, strTesto] : chiave.values) {
            if (!registro.setValue(RegistryRoot::ClassesRoot, chiave.path, strNome, RegistryValue::string(strTesto)))
                return false;
        }
    }
    return true;
}

bool RegistryScript::Unregister(Registry& registro) const
{
    // Sub-keys before their parents; a key already gone with its parent is no failure.
    for (auto it = m_keys.crbegin(); it != m_keys.crend(); ++it) {
        if (it->kept || !registro.keyExists(RegistryRoot::ClassesRoot, it->path))
            continue;
        if (!registro.deleteKey(RegistryRoot::ClassesRoot, it->path))
            return false;
    }
    return true;
}
