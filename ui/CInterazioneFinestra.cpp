/*
 * Passes a job's progress to the main window's bar before the base class gets it, leaving the bar
 * alone while the total is zero.
 */
#include "CInterazioneFinestra.h"

#include "CMainFrame.h"
#include "COperazioneInCorso.h"

CInterazioneFinestra::CInterazioneFinestra(CMainFrame* pFrame) : CInterazioneUi(pFrame), m_pFrame(pFrame) {}

void CInterazioneFinestra::Avanzamento(const CStatoLavoro& stato)
{
    if (m_pFrame && stato.nTotale > 0)
        m_pFrame->MostraAvanzamento(stato.nFatto, stato.nTotale);
    const COperazioneInCorso inCorso;
    CInterazioneUi::Avanzamento(stato);
}
