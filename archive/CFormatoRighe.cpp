#include "CFormatoRighe.h"

#include <cstdint>

namespace CFormatoRighe {

QString Dimensione(std::uint64_t nByte)
{
    return QString::number(nByte);
}

QString Data(std::uint16_t nDataDos, std::uint16_t nOraDos)
{
    const int nGiorno = nDataDos & 0x1f;
    const int nMese = (nDataDos >> 5) & 0x0f;
    const int nAnno = 1980 + (nDataDos >> 9);
    const int nOre = nOraDos >> 11;
    const int nMinuti = (nOraDos >> 5) & 0x3f;
    const int nSecondi = (nOraDos & 0x1f) * 2;
    return QStringLiteral("%1/%2/%3, %4:%5:%6")
        .arg(nGiorno, 2, 10, QLatin1Char('0'))
        .arg(nMese, 2, 10, QLatin1Char('0'))
        .arg(nAnno, 4, 10, QLatin1Char('0'))
        .arg(nOre, 2, 10, QLatin1Char('0'))
        .arg(nMinuti, 2, 10, QLatin1Char('0'))
        .arg(nSecondi, 2, 10, QLatin1Char('0'));
}

std::int64_t Risparmio(std::uint64_t nCompresso, std::uint64_t nOriginale)
{
    if (nOriginale == 0)
        return 100;
    // compressed * 100 / original, split so that large (64-bit) sizes do not overflow.
    const std::uint64_t nParte = nCompresso / nOriginale * 100 + nCompresso % nOriginale * 100 / nOriginale;
    if (nParte > static_cast<std::uint64_t>(INT64_MAX))
        return INT64_MIN;
    return 100 - static_cast<std::int64_t>(nParte);
}

QString Percentuale(std::uint64_t nCompresso, std::uint64_t nOriginale)
{
    return QString::number(Risparmio(nCompresso, nOriginale)) + QLatin1Char('%');
}

QString Attributi(std::uint32_t nAttributiEsterni)
{
    QString strLettere;
    strLettere += (nAttributiEsterni & 0x01) ? QLatin1Char('r') : QLatin1Char('-');
    strLettere += (nAttributiEsterni & 0x20) ? QLatin1Char('a') : QLatin1Char('-');
    strLettere += (nAttributiEsterni & 0x02) ? QLatin1Char('h') : QLatin1Char('-');
    strLettere += (nAttributiEsterni & 0x04) ? QLatin1Char('s') : QLatin1Char('-');
    return strLettere;
}

}  // namespace CFormatoRighe
