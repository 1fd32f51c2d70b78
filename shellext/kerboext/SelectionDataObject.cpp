/*
 * The object starts with one reference, its creator's, and deletes itself when the last is
 * released. GetData() hands out a separate DropFiles per request.
 */
#include "SelectionDataObject.h"

SelectionDataObject::SelectionDataObject(QStringList paths) : m_paths(std::move(paths)) {}

HRESULT SelectionDataObject::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDataObject)
        return E_NOINTERFACE;
    *ppvObject = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

ULONG SelectionDataObject::AddRef()
{
    return ++m_references;
}

ULONG SelectionDataObject::Release()
{
    // Kept in a local because the member is gone after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SelectionDataObject::GetData(const FORMATETC* pFormat, STGMEDIUM* pMedium)
{
    if (!pFormat || !pMedium)
        return E_INVALIDARG;
    // tymed is a set of bits, so a request that accepts other media besides TYMED_HGLOBAL passes
    // too.
    if (pFormat->cfFormat != CF_HDROP || pFormat->dwAspect != DVASPECT_CONTENT || (pFormat->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_FORMATETC;
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = new DropFiles(m_paths);
    pMedium->pUnkForRelease = nullptr;
    return S_OK;
}
