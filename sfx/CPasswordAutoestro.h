#pragma once

#include "UiService.h"

// The self-extractor's password question, for an archive whose entries carry the traditional
// encryption: one line, masked. A person answers it in a small input dialog; without a person
// "testo:VALUE" answers it.
class CPasswordAutoestro : public platform::ModalDialog {
public:
    QString caption() const override;
    QString transcriptText() const override;
    bool answerIsSecret() const override { return true; }
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // Empty when the question was cancelled.
    const QString& Password() const { return m_strPassword; }

    // Asks through the UI service; empty when cancelled.
    static QString Chiedi();

private:
    QString m_strPassword;
};
