/*
 * Passes counters written by working threads to the interface at a limited rate, and brings a
 * cancellation back through a flag that is never cleared.
 */
#include "CAvanzamento.h"

#include <algorithm>
#include <utility>

CAvanzamento::CAvanzamento(IInterazioneOperazione& interazione, qint64 nTotale, std::function<QString(int)> nomeVoce)
    : m_interazione(interazione), m_nTotale(nTotale), m_nomeVoce(std::move(nomeVoce))
{
}

void CAvanzamento::Mostra(bool bOra)
{
    // The first showing comes at once.
    if (!bOra && m_ultima.isValid() && m_ultima.elapsed() < IntervalloMs) {
        if (m_ultimoRidisegno.elapsed() >= IntervalloRidisegnoMs) {
            m_ultimoRidisegno.start();
            m_interazione.Ridisegna();
        }
        return;
    }
    m_ultima.start();
    m_ultimoRidisegno.start();
    // Read once, so the test and the name lookup use the same index even if a worker moves on in
    // between.
    const int nVoce = m_nVoce;
    const qint64 nTotale = m_nTotale;
    m_interazione.Avanzamento(
        {std::min(m_nFatto.load(), nTotale), nTotale, nVoce >= 0 && m_nomeVoce ? m_nomeVoce(nVoce) : QString()});
    if (m_interazione.Annullata())
        m_bAnnullata = true;
}
