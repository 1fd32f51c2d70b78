#pragma once

#include "CInterazioneUi.h"

class CMainFrame;

// The questions of the classic window's operations, their wait dialog over the main window, and
// their progress on the main window's progress bar too.
class CInterazioneFinestra : public CInterazioneUi {
public:
    explicit CInterazioneFinestra(CMainFrame* pFrame);

    void Avanzamento(const CStatoLavoro& stato) override;

private:
    CMainFrame* m_pFrame;
};
