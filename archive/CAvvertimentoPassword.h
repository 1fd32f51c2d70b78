#pragma once

#include "UiService.h"

#include <QDialog>

class QCheckBox;

// The note shown after a password is entered: it stays until the program restarts. Its check
// box turns the note off for good.
class CAvvertimentoPassword : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 215 };

    explicit CAvvertimentoPassword(QWidget* pParent = nullptr);

    // The setting AvvertimentoPassword: 1 shows the note; a missing value reads 0.
    static bool DaMostrare();

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void accept() override;

    static QString Testo();

private:
    QCheckBox* m_pCasella = nullptr;
};
