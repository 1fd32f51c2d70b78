#pragma once

#include "IInterazioneOperazione.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>

// How far one operation is, counted by whichever thread does the work and shown by the thread
// that started it, never more often than the eye needs; and the person's "Annulla", which the
// showing thread learns and the working threads read.
class CAvanzamento {
public:
    // nTotale: the work to do, in the units Passo counts (bytes, or entries); nomeVoce gives the
    // name of the entry of an index, for the entry the work is at.
    CAvanzamento(IInterazioneOperazione& interazione, qint64 nTotale, std::function<QString(int)> nomeVoce = {});

    // From any thread.
    void Passo(qint64 nFatto = 1) { m_nFatto += nFatto; }
    // The work done and to do, for work that counts them itself.
    void Imposta(qint64 nFatto, qint64 nTotale)
    {
        m_nTotale = nTotale;
        m_nFatto = nFatto;
    }
    void Voce(int nIndice) { m_nVoce = nIndice; }
    bool Annullata() const { return m_bAnnullata; }
    // On the starting thread: shows how far the work is when the last showing is old enough, or
    // always with bOra, and learns whether the person pressed "Annulla".
    void Mostra(bool bOra = false);

    // About thirty times a second: a moving bar for the eye, no measurable cost for the work.
    static constexpr qint64 IntervalloMs = 33;
    // Between two showings the windows are repainted too, about sixty times a second: a paint
    // asked for comes with the next turn of the events, so it waits at most two of these.
    static constexpr qint64 IntervalloRidisegnoMs = IntervalloMs / 2 + 1;

private:
    IInterazioneOperazione& m_interazione;
    std::atomic<qint64> m_nTotale;
    std::function<QString(int)> m_nomeVoce;
    std::atomic<qint64> m_nFatto{0};
    std::atomic<int> m_nVoce{-1};
    std::atomic<bool> m_bAnnullata{false};
    QElapsedTimer m_ultima;
    QElapsedTimer m_ultimoRidisegno;
};
