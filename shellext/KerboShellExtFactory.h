#pragma once

#include "ComTypes.h"

#include <atomic>

// The class factory of KerboShellExt: a new object for every request. A factory a host holds
// keeps the library loaded, as an object does.
class KerboShellExtFactory final : public IClassFactory {
public:
    KerboShellExtFactory();
    KerboShellExtFactory(const KerboShellExtFactory&) = delete;
    KerboShellExtFactory& operator=(const KerboShellExtFactory&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

private:
    ~KerboShellExtFactory();

    std::atomic<ULONG> m_nRiferimenti{1};
};
