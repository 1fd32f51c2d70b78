#pragma once

#include <QString>

class CChildFrame;
class CMainFrame;
class COptions;

namespace platform {
class ProfileStore;
}

// The options command: the table loaded afresh from the settings and shown in the options
// dialog; Cancel puts every value back, OK saves the table and applies it: the start page and
// the side panes reload their pages, archive windows of the other layout come back in the new
// one, the association and the "Send To" shortcut are renewed, the compression level is taken
// over and the file-manager extension is told.
class CComandoOpzioni {
public:
    // strProgramma: Kerbo's full path. pFrame: the classic window, or nullptr.
    CComandoOpzioni(COptions& opzioni, CMainFrame* pFrame, QString strProgramma);

    // True when the dialog ended with OK.
    bool Esegui();

private:
    void Applica(platform::ProfileStore& profilo);
    void AggiornaFinestre();
    void RiapriNelNuovoLayout(CChildFrame* pFinestra);

    COptions& m_opzioni;
    CMainFrame* m_pFrame;
    QString m_strProgramma;
};
