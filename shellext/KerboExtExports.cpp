// The library's four entry points, the only names it exports.

#include "ComModule.h"
#include "FileManagerHooks.h"
#include "IKerboShellExt.h"
#include "KerboShellExtFactory.h"
#include "Registry.h"
#include "RegistryScript.h"
#include "TypeLibrary.h"

#include <new>

// C linkage keeps the names unmangled for a host's symbol lookup, and default visibility exports
// them even when the library is built with hidden symbols.
#define KERBOEXT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QString Programma()
{
    return ComModule::ModuleFolder() + QStringLiteral("/kerboext");
}

}  // namespace

KERBOEXT_EXPORT HRESULT DllCanUnloadNow()
{
    return ComModule::CanUnload() ? S_OK : S_FALSE;
}

KERBOEXT_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_KerboShellExt)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* pFabbrica = new (std::nothrow) KerboShellExtFactory;
    if (!pFabbrica)
        return E_OUTOFMEMORY;
    const HRESULT hr = pFabbrica->QueryInterface(riid, ppv);
    // Gives up this function's own reference. After a successful QueryInterface the caller's
    // reference keeps the factory alive; after a failed one nothing does, so the same line serves
    // both outcomes.
    pFabbrica->Release();
    return hr;
}

KERBOEXT_EXPORT HRESULT DllRegisterServer()
{
    platform::Registry& registro = platform::Registry::shared();
    const QString strModulo = ComModule::ModulePath();
    // Goes first: when the type library fails, neither keys nor hooks have been written yet.
    if (!TypeLibrary::Register(registro, strModulo))
        return SELFREG_E_TYPELIB;
    const bool bChiavi = RegistryScript(strModulo).Register(registro);
    // The hooks go in even when a key failed, and the other way round: each is of use alone.
    const bool bAgganci = FileManagerHooks(Programma()).Install();
    return bChiavi && bAgganci ? S_OK : SELFREG_E_CLASS;
}

KERBOEXT_EXPORT HRESULT DllUnregisterServer()
{
    platform::Registry& registro = platform::Registry::shared();
    // All three removals run before any result is looked at, so one failure doesn't leave the
    // others undone. A type library failure takes precedence in the returned code.
    const bool bLibreria = TypeLibrary::Unregister(registro);
    const bool bChiavi = RegistryScript(ComModule::ModulePath()).Unregister(registro);
    const bool bAgganci = FileManagerHooks(Programma()).Remove();
    if (!bLibreria)
        return SELFREG_E_TYPELIB;
    return bChiavi && bAgganci ? S_OK : SELFREG_E_CLASS;
}
