#pragma once

#include "UiService.h"

#include <QDialog>

class QCheckBox;

// Asks whether ".zip" files are to open with Kerbo, with a check box to stop asking. Its texts
// are CConfermaAssociazioneSenzaFinestra's.
class CConfermaAssociazione : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 195 };

    // The answer (Yes or No) is stored through pRisposta; the check box state in pNonMostrare.
    CConfermaAssociazione(platform::Answer* pRisposta, bool* pNonMostrare, QWidget* pParent = nullptr);

    // Asks through the UI service.
    static void Chiedi(platform::Answer* pRisposta, bool* pNonMostrare);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    void Rispondi(platform::Answer risposta);

    platform::Answer* m_pRisposta;
    bool* m_pNonMostrare;
    QCheckBox* m_pCasella = nullptr;
};
