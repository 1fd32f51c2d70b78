/*
 * Records the type library under HKEY_CLASSES_ROOT in two branches: the version key below the
 * LIBID, and the interface key, whose TypeLib sub-key points back to that LIBID and version. The
 * key helpers build the paths for both directions, so Unregister looks where Register wrote.
 */
#include "TypeLibrary.h"

#include "IKerboShellExt.h"
#include "Registry.h"

#include <QFileInfo>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString versione = QStringLiteral("1.0");

QString ChiaveLibreria()
{
    return QStringLiteral("TypeLib\\") + GuidText(LIBID_KERBOEXTLib);
}

QString ChiaveVersione()
{
    return ChiaveLibreria() + QLatin1Char('\\') + versione;
}

QString ChiaveInterfaccia()
{
    return QStringLiteral("Interface\\") + GuidText(IID_IKerboShellExt);
}

bool Scrivi(Registry& registro, const QString& strChiave, const QString& strNome, const QString& strTesto)
{
    return registro.setValue(RegistryRoot::ClassesRoot, strChiave, strNome, RegistryValue::string(strTesto));
}

// A key that is not there counts as removed, so unregistering twice, or after a partial
// registration, still succeeds.
bool Elimina(Registry& registro, const QString& strChiave)
{
    return !registro.keyExists(RegistryRoot::ClassesRoot, strChiave) ||
           registro.deleteKey(RegistryRoot::ClassesRoot, strChiave);
}

}  // namespace

bool TypeLibrary::Register(Registry& registro, const QString& strModulo)
{
    const QString strVersione = ChiaveVersione();
    const QString strInterfaccia = ChiaveInterfaccia();
    // The chain stops at the first value that cannot be written, and those before it stay. HELPDIR
    // gets the folder of the module: "/opt/k/ext.so" gives "/opt/k".
    return Scrivi(registro, strVersione, QString(), QStringLiteral("KerboExt 1.0 Type Library")) &&
           Scrivi(registro, strVersione + QStringLiteral("\\0\\linux"), QString(), strModulo) &&
           Scrivi(registro, strVersione + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("0")) &&
           Scrivi(registro, strVersione + QStringLiteral("\\HELPDIR"), QString(),
                  QFileInfo(strModulo).absolutePath()) &&
           Scrivi(registro, strInterfaccia, QString(), QStringLiteral("IKerboShellExt Interface")) &&
           Scrivi(registro, strInterfaccia + QStringLiteral("\\TypeLib"), QString(), GuidText(LIBID_KERBOEXTLib)) &&
           Scrivi(registro, strInterfaccia + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), versione);
}

bool TypeLibrary::Unregister(Registry& registro)
{
    // The version's key goes first, because the test below asks whether other versions remain
    // under the LIBID. With a 2.0 key still there, the LIBID key stays.
    if (!Elimina(registro, ChiaveVersione()) || !Elimina(registro, ChiaveInterfaccia()))
        return false;
    const QString strLibreria = ChiaveLibreria();
    if (registro.subKeyNames(RegistryRoot::ClassesRoot, strLibreria).isEmpty())
        return Elimina(registro, strLibreria);
    return true;
}
