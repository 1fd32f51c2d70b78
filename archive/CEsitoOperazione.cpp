#include "CEsitoOperazione.h"

QStringList CEsitoOperazione::Falliti() const
{
    QStringList aNomi;
    for (const CFallimento& fallimento : m_aFallimenti)
        aNomi.append(fallimento.strNome);
    return aNomi;
}

QStringList CEsitoOperazione::Falliti(CausaFallimento causa) const
{
    QStringList aNomi;
    for (const CFallimento& fallimento : m_aFallimenti)
        if (fallimento.causa == causa)
            aNomi.append(fallimento.strNome);
    return aNomi;
}

QStringList CEsitoOperazione::FileNonLetti() const
{
    QStringList aNomi;
    for (const CFallimento& fallimento : m_aFallimenti)
        if (fallimento.causa == CausaFallimento::NonAperto || fallimento.causa == CausaFallimento::NonLetto ||
            fallimento.causa == CausaFallimento::NonChiuso || fallimento.causa == CausaFallimento::Saltato)
            aNomi.append(fallimento.strNome);
    return aNomi;
}

void CEsitoOperazione::AggiungiFallimento(const CFallimento& fallimento)
{
    m_bRiuscita = false;
    m_aFallimenti.append(fallimento);
}

void CEsitoOperazione::Interrompi(const CFallimento& fallimento)
{
    // Goes through AggiungiFallimento so that an interrupted operation is also a failed one;
    // m_bInterrotta alone would leave Riuscita() true.
    AggiungiFallimento(fallimento);
    m_bInterrotta = true;
}
