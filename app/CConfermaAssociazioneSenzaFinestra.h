#pragma once

#include "UiService.h"

// The association question of CConfermaAssociazione without a window of its own, for a run where
// nobody sees one: the same caption, text, answers and check box. Shown to nobody it answers
// "No", as closing the dialog does.
class CConfermaAssociazioneSenzaFinestra : public platform::ModalDialog {
public:
    // The answer (Yes or No) is stored through pRisposta; the check box state in pNonMostrare.
    CConfermaAssociazioneSenzaFinestra(platform::Answer* pRisposta, bool* pNonMostrare);

    // Asks through the UI service.
    static void Chiedi(platform::Answer* pRisposta, bool* pNonMostrare);

    static QString Didascalia();
    static QString Testo();
    static QString TestoCasella();

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    platform::Answer* m_pRisposta;
    bool* m_pNonMostrare;
};
