#pragma once

#include "ShellTypes.h"

// KerboExt's identity: its class, its own interface and its type library, and the names it is
// registered under. Hosts include this to ask the library for the class.

inline constexpr CLSID CLSID_KerboShellExt{
    0x6B1D7A52, 0x3C90, 0x4E27, {0x9F, 0x14, 0x2A, 0x8C, 0x5D, 0x0E, 0x7B, 0x31}};
inline constexpr IID IID_IKerboShellExt{0xA47E2C19, 0x5D83, 0x4F60, {0xB1, 0xE2, 0x93, 0xC7, 0xD6, 0xA0, 0x8F, 0x54}};
inline constexpr GUID LIBID_KERBOEXTLib{0xD3F08C47, 0x91A2, 0x4B6E, {0x8C, 0x35, 0x7E, 0x19, 0xA4, 0xB2, 0xF6, 0x50}};

// A dual interface with no members of its own.
class IKerboShellExt : public IDispatch {
protected:
    ~IKerboShellExt() = default;
};

// Besides the help texts, the menu's own host asks for each item's verb command line with
// this type (Unicode), to print what an item would start. File managers never ask for it.
constexpr UINT GCS_VERBLINEW = 0x00001000 | GCS_UNICODE;

// The entry points, as a host finds them in the library.
using DllCanUnloadNowFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
