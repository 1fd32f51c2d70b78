#pragma once

#include "ComTypes.h"
#include "DropFiles.h"
#include "ItemIdList.h"
#include "ShellMenu.h"

// The shell-extension interfaces, with the members the extension and its hosts use.

using HKEY = void*;
using HWND = void*;
using HANDLE = void*;

// The data object's file list.
constexpr UINT CF_HDROP = 15;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

struct FORMATETC {
    UINT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = 0;
    LONG lindex = -1;
    DWORD tymed = 0;
};

struct STGMEDIUM {
    DWORD tymed = 0;
    HDROP hGlobal = nullptr;  // owned by the medium unless pUnkForRelease is given
    IUnknown* pUnkForRelease = nullptr;
};

void ReleaseStgMedium(STGMEDIUM* pMedium);

class IDataObject : public IUnknown {
public:
    virtual HRESULT GetData(const FORMATETC* pFormat, STGMEDIUM* pMedium) = 0;

protected:
    ~IDataObject() = default;
};

class IShellExtInit : public IUnknown {
public:
    virtual HRESULT Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pDataObject, HKEY hkeyProgID) = 0;

protected:
    ~IShellExtInit() = default;
};

constexpr UINT CMF_NORMAL = 0x00000000;
constexpr UINT CMF_DEFAULTONLY = 0x00000001;

constexpr UINT GCS_VERBA = 0x00000000;
constexpr UINT GCS_HELPTEXTA = 0x00000001;
constexpr UINT GCS_VALIDATEA = 0x00000002;
constexpr UINT GCS_UNICODE = 0x00000004;
constexpr UINT GCS_VERBW = GCS_VERBA | GCS_UNICODE;
constexpr UINT GCS_HELPTEXTW = GCS_HELPTEXTA | GCS_UNICODE;

constexpr int SW_SHOWMINIMIZED = 2;

struct CMINVOKECOMMANDINFO {
    DWORD cbSize = sizeof(CMINVOKECOMMANDINFO);
    DWORD fMask = 0;
    HWND hwnd = nullptr;
    LPCSTR lpVerb = nullptr;  // a command offset in its low word, or a verb name
    LPCSTR lpParameters = nullptr;
    LPCSTR lpDirectory = nullptr;
    int nShow = 0;
    DWORD dwHotKey = 0;
    HANDLE hIcon = nullptr;
};

// A command offset as the verb of CMINVOKECOMMANDINFO.
inline LPCSTR MakeIntVerb(UINT nOffset)
{
    return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(nOffset & 0xFFFF));
}

class IContextMenu : public IUnknown {
public:
    // Returns, as a success code, the number of command numbers used.
    virtual HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) = 0;
    virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* pici) = 0;
    // pszName is a WCHAR buffer when uType has GCS_UNICODE; cchMax counts its characters.
    virtual HRESULT GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName, UINT cchMax) = 0;

protected:
    ~IContextMenu() = default;
};

class IPersistFile : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* pClassID) = 0;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
    virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
    virtual HRESULT SaveCompleted(LPCOLESTR pszFileName) = 0;
    virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;

protected:
    ~IPersistFile() = default;
};

class IQueryInfo : public IUnknown {
public:
    // The tip is allocated with CoTaskMemAlloc; the caller frees it.
    virtual HRESULT GetInfoTip(DWORD dwFlags, LPWSTR* ppwszTip) = 0;
    virtual HRESULT GetInfoFlags(DWORD* pdwFlags) = 0;

protected:
    ~IQueryInfo() = default;
};

// Automation's types stay opaque: the extension's own interface has no members to describe.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};

inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistFile{0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IContextMenu{0x000214E4, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellExtInit{0x000214E8, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IQueryInfo{0x00021500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
