#pragma once

#include "CMenuKerbo.h"
#include "IKerboShellExt.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>

// KerboExt's one class: the context-menu handler of files and folders, the drop-menu handler
// of folders and drives, and the info-tip handler of ".zip" files. It does no archive work:
// every item starts Kerbo with a verb command line. Each object serves one menu or one tip.
class KerboShellExt final : public IKerboShellExt,
                            public IShellExtInit,
                            public IContextMenu,
                            public IPersistFile,
                            public IQueryInfo {
public:
    KerboShellExt();
    KerboShellExt(const KerboShellExt&) = delete;
    KerboShellExt& operator=(const KerboShellExt&) = delete;

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch, over a type library that describes no members.
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IShellExtInit
    HRESULT Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pDataObject, HKEY hkeyProgID) override;

    // IContextMenu
    HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override;
    HRESULT InvokeCommand(CMINVOKECOMMANDINFO* pici) override;
    HRESULT GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName, UINT cchMax) override;

    // IPersistFile
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) override;
    HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) override;
    HRESULT SaveCompleted(LPCOLESTR pszFileName) override;
    HRESULT GetCurFile(LPOLESTR* ppszFileName) override;

    // IQueryInfo
    HRESULT GetInfoTip(DWORD dwFlags, LPWSTR* ppwszTip) override;
    HRESULT GetInfoFlags(DWORD* pdwFlags) override;

private:
    ~KerboShellExt();

    // Collects the items of the file list into the selection; E_INVALIDARG when one cannot be read.
    HRESULT RaccogliSelezione(const DropFiles& file);
    HBITMAP Bitmap(int nRisorsa) const;
    void ImpostaImmagini(HMENU hmenu, UINT indexMenu, HMENU hPopup) const;

    std::atomic<ULONG> m_nRiferimenti{1};

    QStringList m_aSelezione;
    bool m_bLuogoDato = false;
    QString m_strLuogo;
    bool m_bVociSmart = false;
    bool m_bSuFloppy = false;
    CMenuKerbo m_menu;  // the menu last built: its case, proposed name and items
    UINT m_nComandoScelto = 0;
    QString m_strFileSuggerimento;
    std::array<HBITMAP, 5> m_ahBitmap{};  // resources 201 to 205
};
