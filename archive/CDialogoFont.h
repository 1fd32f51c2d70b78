#pragma once

#include "UiService.h"

#include <QFontDialog>

// The system font dialog with its effects (underline, strike-out), reached through the UI
// service. An answer "testo:" names the font chosen as QFont describes it ("Family,size,...").
class CDialogoFont : public QFontDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    explicit CDialogoFont(const QFont& iniziale, QWidget* pParent = nullptr);

    // The font chosen on OK.
    QFont Scelto() const { return m_scelto; }

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    QFont m_scelto;
};
