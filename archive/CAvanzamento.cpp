#include "CAvanzamento.h"

#include <algorithm>
#include <utility>

namespace {

// About thirty times a second: a moving bar for the eye, no measurable cost for the work.
constexpr qint64 intervalloMs = 33;

}  // namespace

CAvanzamento::CAvanzamento(IInterazioneOperazione& interazione, qint64 nTotale, std::function<QString(int)> nomeVoce)
    : m_interazione(interazione), m_nTotale(nTotale), m_nomeVoce(std::move(nomeVoce))
{
}

void CAvanzamento::Mostra(bool bOra)
{
    // The first showing comes at once.
    if (!bOra && m_ultima.isValid() && m_ultima.elapsed() < intervalloMs)
        return;
    m_ultima.start();
    const int nVoce = m_nVoce;
    const qint64 nTotale = m_nTotale;
    m_interazione.Avanzamento(
        {std::min(m_nFatto.load(), nTotale), nTotale, nVoce >= 0 && m_nomeVoce ? m_nomeVoce(nVoce) : QString()});
    if (m_interazione.Annullata())
        m_bAnnullata = true;
}
