#include "CElementoLista.h"

#include "CFormatoRighe.h"

#include <array>

namespace {

// The attribute letters show four bits, so sixteen texts serve every row.
const QString& Lettere(std::uint32_t nAttributi)
{
    static const std::array<QString, 16> aLettere = [] {
        std::array<QString, 16> aTesti;
        for (std::uint32_t nBit = 0; nBit < aTesti.size(); ++nBit)
            aTesti[nBit] = CFormatoRighe::Attributi((nBit & 0x07u) | ((nBit & 0x08u) << 2));
        return aTesti;
    }();
    return aLettere[(nAttributi & 0x07u) | ((nAttributi & 0x20u) >> 2)];
}

}  // namespace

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
    return IsCartella() ? strNessuno : Lettere(m_nAttributi);
}
