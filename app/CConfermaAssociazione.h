#pragma once

#include "UiService.h"

#include <QDialog>

class QCheckBox;

// Asks whether ".zip" files are to open with Kerbo, with a check box to stop asking.
class CConfermaAssociazione : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 195 };

    // The answer (Yes or No) is stored through pRisposta; the check box state in pNonMostrare.
    CConfermaAssociazione(platform::Answer* pRisposta, bool* pNonMostrare, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    static QString Testo();

private:
    void Rispondi(platform::Answer risposta);

    platform::Answer* m_pRisposta;
    bool* m_pNonMostrare;
    QCheckBox* m_pCasella = nullptr;
};
