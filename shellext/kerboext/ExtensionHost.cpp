/*
 * Loads the extension library, resolves its entry points and forwards calls to them; objects come
 * from the class factory that DllGetClassObject hands out. load() must have returned true before
 * createObject or the registration calls, which use the function pointers without testing them.
 */
#include "ExtensionHost.h"

#include <QCoreApplication>

QString ExtensionHost::defaultLibraryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libKerboExt.so");
}

ExtensionHost::ExtensionHost(const QString& libraryPath) : m_libraryPath(libraryPath) {}

bool ExtensionHost::load()
{
    m_library = std::make_unique<QLibrary>(m_libraryPath);
    if (!m_library->load()) {
        m_error = QStringLiteral("la libreria dell'estensione %1 non si carica").arg(m_libraryPath);
        return false;
    }
    m_getClassObject = reinterpret_cast<DllGetClassObjectFn>(m_library->resolve("DllGetClassObject"));
    m_registerServer = reinterpret_cast<DllRegisterServerFn>(m_library->resolve("DllRegisterServer"));
    m_unregisterServer = reinterpret_cast<DllUnregisterServerFn>(m_library->resolve("DllUnregisterServer"));
    m_canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(m_library->resolve("DllCanUnloadNow"));
    // A library that loads but lacks one entry point is refused here, which is what lets the later
    // calls go without null tests.
    if (!m_getClassObject || !m_registerServer || !m_unregisterServer || !m_canUnloadNow) {
        m_error = QStringLiteral("alla libreria %1 mancano i punti di ingresso dell'estensione").arg(m_libraryPath);
        return false;
    }
    return true;
}

HRESULT ExtensionHost::createObject(REFIID riid, void** ppvObject)
{
    *ppvObject = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = m_getClassObject(CLSID_KerboShellExt, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(nullptr, riid, ppvObject);
    // The factory was needed for this one object, so its reference goes back whether
    // CreateInstance succeeded or failed; hr keeps that result.
    factory->Release();
    return hr;
}

HRESULT ExtensionHost::registerServer()
{
    return m_registerServer();
}

HRESULT ExtensionHost::unregisterServer()
{
    return m_unregisterServer();
}

HRESULT ExtensionHost::canUnloadNow()
{
    return m_canUnloadNow();
}
