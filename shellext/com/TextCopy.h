#pragma once

#include "ComTypes.h"

#include <QString>

// Copies a text into a caller's buffer of cchMax characters, cut to fit with its terminating
// zero as lstrcpyn cuts it, but never inside a character: UTF-8 (the ANSI code page here)
// keeps whole sequences, UTF-16 whole surrogate pairs. A buffer of 0 characters gets nothing.
void CopyTextA(const QString& strTesto, LPSTR pszBuffer, UINT cchMax);
void CopyTextW(const QString& strTesto, LPWSTR pszBuffer, UINT cchMax);

// The text as the shell's own strings carry it, for the length of the QString.
inline LPCWSTR WideText(const QString& strTesto)
{
    return reinterpret_cast<LPCWSTR>(strTesto.utf16());
}
