#pragma once

#include "UiService.h"

#include <QDialog>

class QLineEdit;

// Asks for a password twice; the accepted password is written through the caller's pointer.
// Two different entries are refused and the dialog stays open.
class CPassword : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 183 };

    explicit CPassword(QString* pPassword, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    bool answerIsSecret() const override { return true; }
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

private:
    // OK: true when the password was taken and the dialog closed.
    bool Conferma();

    QString* m_pPassword;
    QLineEdit* m_pPasswordCampo = nullptr;
    QLineEdit* m_pConferma = nullptr;
};
