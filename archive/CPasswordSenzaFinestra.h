#pragma once

#include "UiService.h"

// The password question of CPassword without a window of its own, for a run where nobody sees
// one: the same caption and text, masked in the record. OK takes the answer's text, which a
// person would type twice, and shows the password note when it is due; closing takes nothing.
class CPasswordSenzaFinestra : public platform::ModalDialog {
public:
    explicit CPasswordSenzaFinestra(QString* pPassword);

    static QString Didascalia();
    static QString Testo();

    QString caption() const override;
    QString transcriptText() const override;
    bool answerIsSecret() const override { return true; }
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    QString* m_pPassword;
};
