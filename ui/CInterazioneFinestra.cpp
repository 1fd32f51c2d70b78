/*
 * Passes progress to the main window when there is one and the total is above zero, then redraws
 * while an operation-in-progress object is alive.
 */
#include "CInterazioneFinestra.h"

#include "CMainFrame.h"
#include "COperazioneInCorso.h"

void CInterazioneFinestra::Avanzamento(qint64 nFatti, qint64 nTotale)
{
    if (m_pFrame && nTotale > 0)
        m_pFrame->MostraAvanzamento(nFatti, nTotale);
    const COperazioneInCorso inCorso;
    Ridisegna();
}
