#pragma once

#include "CInterazioneUi.h"

class CMainFrame;

// The questions of the classic window's operations, and their progress on the main window's
// progress bar.
class CInterazioneFinestra : public CInterazioneUi {
public:
    explicit CInterazioneFinestra(CMainFrame* pFrame) : m_pFrame(pFrame) {}

    void Avanzamento(qint64 nFatti, qint64 nTotale) override;

private:
    CMainFrame* m_pFrame;
};
