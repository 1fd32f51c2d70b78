#include "CAvanzamento.h"

#include "IInterazioneOperazione.h"

namespace {

// About thirty times a second: a moving bar for the eye, no measurable cost for the work.
constexpr qint64 intervalloMs = 33;

}  // namespace

CAvanzamento::CAvanzamento(IInterazioneOperazione& interazione, qint64 nTotale, bool bAttivo)
    : m_interazione(interazione), m_nTotale(nTotale), m_bAttivo(bAttivo)
{
    m_ultima.start();
}

void CAvanzamento::Mostra(bool bOra)
{
    if (!bOra && m_ultima.elapsed() < intervalloMs)
        return;
    m_ultima.restart();
    // Without progress the windows are still painted.
    m_interazione.Avanzamento(m_bAttivo ? m_nFatti.load() : 0, m_bAttivo ? m_nTotale : 0);
}
