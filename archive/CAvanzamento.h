#pragma once

#include <QElapsedTimer>

#include <atomic>

class IInterazioneOperazione;

// How far one operation is, counted by whichever thread does the work and shown by the thread
// that started it, never more often than the eye needs.
class CAvanzamento {
public:
    CAvanzamento(IInterazioneOperazione& interazione, qint64 nTotale, bool bAttivo);

    // From any thread.
    void Passo(qint64 nPassi = 1) { m_nFatti += nPassi; }
    // On the starting thread: shows the count when the last showing is old enough, or always
    // with bOra.
    void Mostra(bool bOra = false);

private:
    IInterazioneOperazione& m_interazione;
    qint64 m_nTotale;
    bool m_bAttivo;
    std::atomic<qint64> m_nFatti{0};
    QElapsedTimer m_ultima;
};
