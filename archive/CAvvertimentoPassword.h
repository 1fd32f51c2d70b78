#pragma once

#include "UiService.h"

#include <QDialog>

class QCheckBox;

// The note shown after a password is entered: it stays until the program restarts. Its check
// box turns the note off for good. Its texts and setting are CAvvertimentoPasswordSenzaFinestra's.
class CAvvertimentoPassword : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 215 };

    explicit CAvvertimentoPassword(QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

private:
    QCheckBox* m_pCasella = nullptr;
};
