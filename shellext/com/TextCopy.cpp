/*
 * Both functions cut the text to cchMax - 1 units, step back when the cut would split a character,
 * then copy and terminate. The zero test comes first because cchMax - 1 is unsigned and would
 * wrap.
 */
#include "TextCopy.h"

#include <algorithm>
#include <cstring>

void CopyTextA(const QString& strTesto, LPSTR pszBuffer, UINT cchMax)
{
    if (!pszBuffer || cchMax == 0)
        return;
    const QByteArray testo = strTesto.toUtf8();
    auto nLunghezza = std::min<qsizetype>(testo.size(), cchMax - 1);
    // Back to the start of a sequence: continuation bytes are 10xxxxxx.
    while (nLunghezza > 0 && nLunghezza < testo.size() &&
           (static_cast<unsigned char>(testo.at(nLunghezza)) & 0xC0) == 0x80)
        --nLunghezza;
    std::memcpy(pszBuffer, testo.constData(), static_cast<std::size_t>(nLunghezza));
    pszBuffer[nLunghezza] = '\0';
}

void CopyTextW(const QString& strTesto, LPWSTR pszBuffer, UINT cchMax)
{
    if (!pszBuffer || cchMax == 0)
        return;
    auto nLunghezza = std::min<qsizetype>(strTesto.size(), cchMax - 1);
    // A high surrogate in last place has lost its partner: a letter plus a pair with cchMax 3 goes
    // from 2 units to 1.
    if (nLunghezza > 0 && nLunghezza < strTesto.size() && strTesto.at(nLunghezza - 1).isHighSurrogate())
        --nLunghezza;
    std::copy_n(WideText(strTesto), nLunghezza, pszBuffer);
    pszBuffer[nLunghezza] = u'\0';
}
