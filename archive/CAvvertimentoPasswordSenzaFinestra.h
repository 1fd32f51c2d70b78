#pragma once

#include "UiService.h"

// The note of CAvvertimentoPassword without a window of its own, for a run where nobody sees
// one: the same caption, text and check box, which turns the note off for good when OK goes
// with it.
class CAvvertimentoPasswordSenzaFinestra : public platform::ModalDialog {
public:
    // The setting AvvertimentoPassword: 1 shows the note; a missing value reads 0.
    static bool DaMostrare();
    // The note's check box, ticked when OK is pressed: the note is not shown again.
    static void NonMostrarePiu();
    static QString Didascalia();
    static QString Testo();
    static QString TestoCasella();

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;
};
