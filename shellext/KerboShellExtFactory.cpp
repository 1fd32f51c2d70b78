/*
 * Hands out KerboShellExt objects through IClassFactory. The factory starts with one reference,
 * held by whoever created it, and deletes itself when the last is released, reporting its birth
 * and end to ComModule.
 */
#include "KerboShellExtFactory.h"

#include "ComModule.h"
#include "KerboShellExt.h"

#include <new>

KerboShellExtFactory::KerboShellExtFactory()
{
    ComModule::ObjectCreated();
}

KerboShellExtFactory::~KerboShellExtFactory()
{
    ComModule::ObjectDestroyed();
}

HRESULT KerboShellExtFactory::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG KerboShellExtFactory::AddRef()
{
    return ++m_nRiferimenti;
}

ULONG KerboShellExtFactory::Release()
{
    // The count is taken once from the atomic decrement: after the delete the member no longer
    // exists to be read.
    const ULONG nRimasti = --m_nRiferimenti;
    if (nRimasti == 0)
        delete this;
    return nRimasti;
}

HRESULT KerboShellExtFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    auto* pOggetto = new (std::nothrow) KerboShellExt;
    if (!pOggetto)
        return E_OUTOFMEMORY;
    const HRESULT hr = pOggetto->QueryInterface(riid, ppvObject);
    // Gives up the creation reference: after success only the caller's remains, after a refused
    // riid the object goes away.
    pOggetto->Release();
    return hr;
}

HRESULT KerboShellExtFactory::LockServer(BOOL fLock)
{
    if (fLock)
        ComModule::Lock();
    else
        ComModule::Unlock();
    return S_OK;
}
