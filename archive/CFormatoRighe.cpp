/*
 * Turns an entry's raw sizes, DOS date and time and attribute bits into the short texts of a list
 * row. Numbers go through Cifre and the fixed-width date through DueCifre, both writing characters
 * straight into place. Percentuale takes its figure from Risparmio, which is negative when the
 * entry grew.
 */
#include "CFormatoRighe.h"

#include <cstdint>
#include <string>

namespace CFormatoRighe {

namespace {

// Digits written backwards into a small buffer, so that a row's text costs one allocation.
QString Cifre(std::uint64_t nValore, bool bNegativo, const char16_t* pCoda)
{
    char16_t aCifre[32];
    qsizetype nPos = 32;
    for (const char16_t* p = pCoda + std::char_traits<char16_t>::length(pCoda); p != pCoda;)
        aCifre[--nPos] = *--p;
    // The loop runs at least once, so that 0 gives "0".
    do {
        aCifre[--nPos] = static_cast<char16_t>(u'0' + nValore % 10);
        nValore /= 10;
    } while (nValore != 0);
    if (bNegativo)
        aCifre[--nPos] = u'-';
    return QString(reinterpret_cast<const QChar*>(aCifre + nPos), 32 - nPos);
}

// Two digits at p: the list formats tens of thousands of rows at once.
void DueCifre(QChar* p, int nValore)
{
    p[0] = QLatin1Char(static_cast<char>('0' + nValore / 10 % 10));
    p[1] = QLatin1Char(static_cast<char>('0' + nValore % 10));
}

}  // namespace

QString Dimensione(std::uint64_t nByte)
{
    return Cifre(nByte, false, u"");
}

QString Data(std::uint16_t nDataDos, std::uint16_t nOraDos)
{
    // The day is the low five bits, the month the next four and the year the top seven, counted
    // from 1980 and so at most 2107. Seconds are stored in steps of two: the time 0x6C3D gives
    // 13:33:58. No range is checked, so a zero date shows day 00 and month 00.
    const int nGiorno = nDataDos & 0x1f;
    const int nMese = (nDataDos >> 5) & 0x0f;
    const int nAnno = 1980 + (nDataDos >> 9);
    const int nOre = nOraDos >> 11;
    const int nMinuti = (nOraDos >> 5) & 0x3f;
    const int nSecondi = (nOraDos & 0x1f) * 2;
    // dd/mm/yyyy, hh:mm:ss
    QString strData(20, Qt::Uninitialized);
    QChar* p = strData.data();
    DueCifre(p, nGiorno);
    p[2] = QLatin1Char('/');
    DueCifre(p + 3, nMese);
    p[5] = QLatin1Char('/');
    DueCifre(p + 6, nAnno / 100);
    DueCifre(p + 8, nAnno % 100);
    p[10] = QLatin1Char(',');
    p[11] = QLatin1Char(' ');
    DueCifre(p + 12, nOre);
    p[14] = QLatin1Char(':');
    DueCifre(p + 15, nMinuti);
    p[17] = QLatin1Char(':');
    DueCifre(p + 18, nSecondi);
    return strData;
}

std::int64_t Risparmio(std::uint64_t nCompresso, std::uint64_t nOriginale)
{
    if (nOriginale == 0)
        return 100;
    // compressed * 100 / original, split so that large (64-bit) sizes do not overflow.
    const std::uint64_t nParte = nCompresso / nOriginale * 100 + nCompresso % nOriginale * 100 / nOriginale;
    // A share this large does not fit the signed result, and INT64_MIN stands for it. An ordinary
    // case: 300 bytes from 200 give 100 + 50 = 150, and so -50.
    if (nParte > static_cast<std::uint64_t>(INT64_MAX))
        return INT64_MIN;
    return 100 - static_cast<std::int64_t>(nParte);
}

QString Percentuale(std::uint64_t nCompresso, std::uint64_t nOriginale)
{
    const std::int64_t nValore = Risparmio(nCompresso, nOriginale);
    const bool bNegativo = nValore < 0;
    // Negated as unsigned, since INT64_MIN has no positive counterpart in std::int64_t.
    return Cifre(bNegativo ? 0 - static_cast<std::uint64_t>(nValore) : static_cast<std::uint64_t>(nValore), bNegativo,
                 u"%");
}

QString Attributi(std::uint32_t nAttributiEsterni)
{
    QString strLettere(4, Qt::Uninitialized);
    QChar* p = strLettere.data();
    p[0] = (nAttributiEsterni & 0x01) ? QLatin1Char('r') : QLatin1Char('-');
    p[1] = (nAttributiEsterni & 0x20) ? QLatin1Char('a') : QLatin1Char('-');
    p[2] = (nAttributiEsterni & 0x02) ? QLatin1Char('h') : QLatin1Char('-');
    p[3] = (nAttributiEsterni & 0x04) ? QLatin1Char('s') : QLatin1Char('-');
    return strLettere;
}

}  // namespace CFormatoRighe
