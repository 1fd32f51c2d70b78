#include "CElementoLista.h"

#include "CFormatoRighe.h"

#include <array>

std::uint32_t CElementoLista::BitMostrati(std::uint32_t nAttributi)
{
    return (nAttributi & 0x07u) | ((nAttributi & 0x20u) >> 2);
}

const QString& CElementoLista::Lettere(std::uint32_t nBit)
{
    static const std::array<QString, nCombinazioniBit> aLettere = [] {
        std::array<QString, nCombinazioniBit> aTesti;
        for (std::uint32_t nCombinazione = 0; nCombinazione < aTesti.size(); ++nCombinazione)
            aTesti[nCombinazione] = CFormatoRighe::Attributi((nCombinazione & 0x07u) | ((nCombinazione & 0x08u) << 2));
        return aTesti;
    }();
    return aLettere[nBit];
}

QString CElementoLista::Dimensione() const
{
    return IsCartella() ? QString() : CFormatoRighe::Dimensione(m_nDimensione);
}

QString CElementoLista::Data() const
{
    return IsCartella() ? QString() : CFormatoRighe::Data(m_nDataDos, m_nOraDos);
}

QString CElementoLista::Percentuale() const
{
    return IsCartella() ? QString() : CFormatoRighe::Percentuale(m_nCompresso, m_nDimensione);
}

const QString& CElementoLista::Attributi() const
{
    static const QString strNessuno;
    return IsCartella() ? strNessuno : Lettere(BitMostrati(m_nAttributi));
}
