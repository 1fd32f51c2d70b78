#pragma once

#include "IKerboShellExt.h"

#include <QLibrary>
#include <QString>

#include <memory>

// KerboExt as a file manager holds it: the library loaded from its file, the class reached
// only through the library's entry points. The library stays loaded until the process ends.
class ExtensionHost {
public:
    // libKerboExt.so beside this program.
    static QString defaultLibraryPath();

    explicit ExtensionHost(const QString& libraryPath = defaultLibraryPath());

    // False when the library or one of its entry points is missing; errorString() says why.
    bool load();
    QString errorString() const { return m_error; }

    // A new KerboShellExt, through DllGetClassObject and the class factory.
    HRESULT createObject(REFIID riid, void** ppvObject);
    HRESULT registerServer();
    HRESULT unregisterServer();
    HRESULT canUnloadNow();

private:
    QString m_libraryPath;
    std::unique_ptr<QLibrary> m_library;  // made when loading: Qt keeps every QLibrary until exit
    QString m_error;
    DllGetClassObjectFn m_getClassObject = nullptr;
    DllRegisterServerFn m_registerServer = nullptr;
    DllUnregisterServerFn m_unregisterServer = nullptr;
    DllCanUnloadNowFn m_canUnloadNow = nullptr;
};
