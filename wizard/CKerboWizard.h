#pragma once

#include "UiService.h"

#include <QDialog>

// The wizard: one modal window of HTML pages. Its OK ("classico") asks for the classic window.
class CKerboWizard : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    explicit CKerboWizard(QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;
};
