/*
 * Implements the COM object a file manager loads for its context menu and its info tip. For the
 * menu, Initialize collects the selection and settings, QueryContextMenu turns them into m_menu
 * and inserts the popup, and GetCommandString and InvokeCommand then look up offsets in that same
 * m_menu. For the tip, Load remembers a path and GetInfoTip answers from it; the two routes share
 * no state. Starting an item means running Kerbo's program with the verb line stored in the item.
 */
#include "KerboShellExt.h"

#include "CImpostazioniEstensione.h"
#include "CZipDanneggiato.h"
#include "ComModule.h"
#include "KerboResources.h"
#include "ShellBitmap.h"
#include "ShellExecute.h"
#include "StringTable.h"
#include "TextCopy.h"
#include "VerbLine.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

constexpr int stringaProdotto = 101;  // "Lumvane Kerbo"
// The highest offset for which CMenuKerbo::TestoAiuto has fixed texts.
constexpr UINT offsetMassimo = 6;
const QString testoSuggerimento = QStringLiteral("Lumvane Kerbo ");

// Pairs an interface id with the cast that yields its pointer. The cast must be made per
// interface, since with several base classes each one may lie at a different address in the
// object.
struct VoceInterfaccia {
    const IID* pIid;
    void* (*pInterfaccia)(KerboShellExt* pOggetto);
};

// The interface table: IUnknown is the first entry, so every interface gives one identity.
const VoceInterfaccia tabellaInterfacce[] = {
    {&IID_IKerboShellExt, [](KerboShellExt* p) -> void* { return static_cast<IKerboShellExt*>(p); }},
    {&IID_IDispatch,
     [](KerboShellExt* p) -> void* { return static_cast<IDispatch*>(static_cast<IKerboShellExt*>(p)); }},
    {&IID_IShellExtInit, [](KerboShellExt* p) -> void* { return static_cast<IShellExtInit*>(p); }},
    {&IID_IContextMenu, [](KerboShellExt* p) -> void* { return static_cast<IContextMenu*>(p); }},
    {&IID_IPersistFile, [](KerboShellExt* p) -> void* { return static_cast<IPersistFile*>(p); }},
    {&IID_IQueryInfo, [](KerboShellExt* p) -> void* { return static_cast<IQueryInfo*>(p); }},
};

}  // namespace

KerboShellExt::KerboShellExt()
{
    ComModule::ObjectCreated();
    initKerboResources();
    // Slot i holds resource 201 + i, so BitmapEstrai, 203, is in slot 2. Bitmap() relies on this
    // order.
    for (std::size_t i = 0; i < m_ahBitmap.size(); ++i)
        m_ahBitmap[i] = LoadBitmapResource(CMenuKerbo::BitmapSpuntata + static_cast<int>(i));
}

KerboShellExt::~KerboShellExt()
{
    for (HBITMAP hBitmap : m_ahBitmap)
        DeleteObject(hBitmap);
    // Reported only after the bitmaps are released, as the module may count as unloadable once no
    // object is alive.
    ComModule::ObjectDestroyed();
}

// The result is set to null first, so a caller asking for an unknown interface gets null with
// E_NOINTERFACE. A reference is added only on success, and the caller must give it back with
// Release.
HRESULT KerboShellExt::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == IID_IUnknown) {
        *ppvObject = tabellaInterfacce[0].pInterfaccia(this);
    } else {
        for (const VoceInterfaccia& voce : tabellaInterfacce) {
            if (*voce.pIid == riid)
                *ppvObject = voce.pInterfaccia(this);
        }
    }
    if (!*ppvObject)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG KerboShellExt::AddRef()
{
    return ++m_nRiferimenti;
}

ULONG KerboShellExt::Release()
{
    // The count is kept in a local variable because the member no longer exists after delete this.
    const ULONG nRimasti = --m_nRiferimenti;
    if (nRimasti == 0)
        delete this;
    return nRimasti;
}

HRESULT KerboShellExt::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT KerboShellExt::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT KerboShellExt::GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId)
{
    // The interface has no members, so no name is known.
    if (rgDispId)
        std::fill_n(rgDispId, cNames, -1);
    return DISP_E_UNKNOWNNAME;
}

HRESULT KerboShellExt::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

// Takes the selection as a CF_HDROP list and, if the host names a folder with a file system path,
// the place of action. The checks at the top return before any member changes.
HRESULT KerboShellExt::Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pDataObject, HKEY)
{
    FORMATETC formato{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    if (!pDataObject || FAILED(pDataObject->GetData(&formato, &medium)))
        return E_INVALIDARG;
    if (!medium.hGlobal) {
        // Once GetData has succeeded the medium belongs to this method, so every way out from here
        // on must release it.
        ReleaseStgMedium(&medium);
        return E_INVALIDARG;
    }

    // Cleared first, so a place from an earlier call cannot be applied to a new selection without
    // a folder.
    m_bLuogoDato = false;
    m_strLuogo.clear();
    if (pidlFolder) {
        if (const auto strPercorso = pidlFolder->fileSystemPath()) {
            m_bLuogoDato = true;
            m_strLuogo = *strPercorso;
        }
    }

    const bool bUsaShellExt = CImpostazioniEstensione::LeggiNumero(QStringLiteral("UsaShellExt")) != 0;
    m_bVociSmart = CImpostazioniEstensione::LeggiNumero(QStringLiteral("ShellSmart")) != 0;
    // The selection must be read before ReleaseStgMedium, which gives up the list it comes from.
    const HRESULT hr = bUsaShellExt ? RaccogliSelezione(*medium.hGlobal) : E_INVALIDARG;
    ReleaseStgMedium(&medium);
    return hr;
}

HRESULT KerboShellExt::RaccogliSelezione(const DropFiles& file)
{
    const UINT nElementi = file.fileCount();
    if (nElementi == 0)
        return E_INVALIDARG;
    // "?" separates the fields of the verb line: a place or an item holding one would be read
    // as other paths, so such a selection gets no items at all.
    HRESULT hr = platform::VerbLine::fits(m_strLuogo) ? S_OK : E_INVALIDARG;
    m_aSelezione.clear();
    for (UINT i = 0; i < nElementi; ++i) {
        const QString strElemento = file.file(i);
        // One unsuitable item makes the result a failure for good; later good items do not reset
        // hr.
        if (strElemento.isEmpty() || !platform::VerbLine::fits(strElemento))
            hr = E_INVALIDARG;
        else
            m_aSelezione.append(strElemento);
    }
    // Both counts are needed: a single item that was rejected leaves the list empty, where first()
    // must not be called, and a larger selection with one item left is not a single floppy file.
    m_bSuFloppy = nElementi == 1 && m_aSelezione.size() == 1 && CMenuKerbo::SuFloppy(m_aSelezione.first());
    return hr;
}

// Rebuilds m_menu from the stored selection and inserts it as one popup at indexMenu. The plain
// S_OK exits equal 0, which tells the host that no command ids were used.
HRESULT KerboShellExt::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT, UINT uFlags)
{
    if ((uFlags & CMF_DEFAULTONLY) != 0 || m_aSelezione.isEmpty())
        return S_OK;
    const bool bPrimoCartella = m_aSelezione.size() == 1 && QFileInfo(m_aSelezione.first()).isDir();
    // Only one archive of the hard disk is looked into; a floppy is too slow to read for a menu.
    const bool bDanneggiato = m_aSelezione.size() == 1 && !bPrimoCartella && !m_bSuFloppy &&
                              m_aSelezione.first().endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) &&
                              CZipDanneggiato::Sembra(m_aSelezione.first());
    // An empty place makes CMenuKerbo use the first item's folder. The menu is kept in a member
    // because later calls know their item only by its offset.
    m_menu = CMenuKerbo(m_aSelezione, m_bLuogoDato ? m_strLuogo : QString(), m_bVociSmart, m_bSuFloppy, bPrimoCartella,
                        bDanneggiato);
    if (m_menu.Voci().isEmpty())
        return S_OK;

    HMENU hPopup = CreatePopupMenu();
    for (const CMenuKerbo::Voce& voce : m_menu.Voci())
        InsertMenuW(hPopup, voce.nOffset, MF_BYPOSITION | MF_STRING, idCmdFirst + voce.nOffset,
                    WideText(voce.strTesto));
    const QString strProdotto = StringTable::kerboext().text(stringaProdotto);
    if (!InsertMenuW(hmenu, indexMenu, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup),
                     WideText(strProdotto))) {
        // A popup that was inserted belongs to the parent menu; one that was not is still ours to
        // destroy.
        DestroyMenu(hPopup);
        return S_OK;
    }
    // Only after the insertion, because indexMenu must already be the position of our entry.
    ImpostaImmagini(hmenu, indexMenu, hPopup);
    // Hosts expect the highest offset used plus one. Offsets run from 0 without gaps, so that is
    // the number of items: seven items use 0 to 6 and return 7.
    return static_cast<HRESULT>(m_menu.Voci().size());
}

void KerboShellExt::ImpostaImmagini(HMENU hmenu, UINT indexMenu, HMENU hPopup) const
{
    const HBITMAP hSpuntata = Bitmap(CMenuKerbo::BitmapSpuntata);
    const HBITMAP hKerbo = Bitmap(CMenuKerbo::BitmapKerbo);
    // The pictures are set only when both the check mark and the Kerbo picture are loaded;
    // otherwise the menu stays text only.
    if (!hSpuntata || !hKerbo)
        return;
    for (const CMenuKerbo::Voce& voce : m_menu.Voci())
        SetMenuItemBitmaps(hPopup, voce.nOffset, MF_BYPOSITION, Bitmap(voce.nBitmap), hSpuntata);
    SetMenuItemBitmaps(hmenu, indexMenu, MF_BYPOSITION, hKerbo, hSpuntata);
}

HBITMAP KerboShellExt::Bitmap(int nRisorsa) const
{
    // A resource below 201 gives a negative difference that wraps to a huge unsigned number, so
    // the one comparison with the size rejects it too.
    const auto nIndice = static_cast<std::size_t>(nRisorsa - CMenuKerbo::BitmapSpuntata);
    return nIndice < m_ahBitmap.size() ? m_ahBitmap[nIndice] : nullptr;
}

HRESULT KerboShellExt::InvokeCommand(CMINVOKECOMMANDINFO* pici)
{
    if (!pici)
        return E_INVALIDARG;
    const auto nVerbo = reinterpret_cast<UINT_PTR>(pici->lpVerb);
    // lpVerb holds either an offset or a pointer to a verb's name. Bits above the low 16 mean a
    // pointer, and named verbs are not supported.
    if ((nVerbo >> 16) != 0)
        return E_INVALIDARG;
    m_nComandoScelto = static_cast<UINT>(nVerbo & 0xFFFF);
    // Only an item of the menu last built: offsets it did not show start nothing.
    const CMenuKerbo::Voce* pVoce = m_menu.VoceA(m_nComandoScelto);
    if (!pVoce)
        return E_INVALIDARG;
    const QString strProgramma = CImpostazioniEstensione::LeggiPathExe();
    // With no program path nothing is started, yet the call still returns S_OK.
    if (!strProgramma.isEmpty())
        ShellExecuteProgram(strProgramma, pVoce->strRiga);
    return S_OK;
}

// Offsets 0 to 6 may be asked for their help text even without an item there; a verb line always
// needs a real item. idCmd is compared with the largest UINT before the cast, as a wider value
// would otherwise be cut down to some valid offset.
HRESULT KerboShellExt::GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax)
{
    // Past the fixed offsets only an item the menu shows.
    if (idCmd > offsetMassimo && (idCmd > std::numeric_limits<UINT>::max() || !m_menu.VoceA(static_cast<UINT>(idCmd))))
        return E_INVALIDARG;
    const UINT nOffset = static_cast<UINT>(idCmd);
    QString strTesto;
    if (uType == GCS_HELPTEXTA || uType == GCS_HELPTEXTW) {
        // An offset without a help text gives an empty string and S_OK, not an error.
        strTesto = m_menu.TestoAiuto(nOffset).value_or(QString());
    } else if (uType == GCS_VERBLINEW) {
        const CMenuKerbo::Voce* pVoce = m_menu.VoceA(nOffset);
        if (!pVoce)
            return E_INVALIDARG;
        strTesto = pVoce->strRiga;
    } else {
        return E_INVALIDARG;
    }
    // GCS_UNICODE in the type decides what pszName really points to: with it a buffer of wide
    // characters, in spite of the parameter's type.
    if (uType & GCS_UNICODE)
        CopyTextW(strTesto, reinterpret_cast<LPWSTR>(pszName), cchMax);
    else
        CopyTextA(strTesto, pszName, cchMax);
    return S_OK;
}

HRESULT KerboShellExt::GetClassID(CLSID*)
{
    return E_NOTIMPL;
}

HRESULT KerboShellExt::IsDirty()
{
    return E_NOTIMPL;
}

// Remembers the path for GetInfoTip if it contains ".zip" in upper or lower case, and otherwise
// forgets the earlier one. The file is not opened, and the result is S_OK either way.
HRESULT KerboShellExt::Load(LPCOLESTR pszFileName, DWORD)
{
    const QString strFile = pszFileName ? QString::fromUtf16(pszFileName) : QString();
    if (strFile.toLower().contains(QStringLiteral(".zip")))
        m_strFileSuggerimento = strFile;
    else
        m_strFileSuggerimento.clear();
    return S_OK;
}

HRESULT KerboShellExt::Save(LPCOLESTR, BOOL)
{
    return E_NOTIMPL;
}

HRESULT KerboShellExt::SaveCompleted(LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT KerboShellExt::GetCurFile(LPOLESTR*)
{
    return E_NOTIMPL;
}

// The tip is the same text for every file; the path from Load only decides whether there is one.
// The string is allocated with CoTaskMemAlloc because, by COM's rules, the caller frees it.
HRESULT KerboShellExt::GetInfoTip(DWORD, LPWSTR* ppwszTip)
{
    if (!ppwszTip)
        return E_POINTER;
    *ppwszTip = nullptr;
    if (m_strFileSuggerimento.isEmpty())
        return E_FAIL;
    // One more for the terminating zero: the 14 characters of the text need room for 15.
    const auto nCaratteri = static_cast<std::size_t>(testoSuggerimento.size()) + 1;
    auto* pTesto = static_cast<LPWSTR>(CoTaskMemAlloc(nCaratteri * sizeof(WCHAR)));
    if (!pTesto)
        return E_OUTOFMEMORY;
    CopyTextW(testoSuggerimento, pTesto, static_cast<UINT>(nCaratteri));
    *ppwszTip = pTesto;
    return S_OK;
}

HRESULT KerboShellExt::GetInfoFlags(DWORD*)
{
    return E_NOTIMPL;
}
