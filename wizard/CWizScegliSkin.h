#pragma once

#include "UiService.h"

#include <QDialog>

class QRadioButton;

// The page-style dialog: one of three styles, kept in the setting Skin (1, 2 or 3). OK with
// the stored style closes it as cancelled; another style is stored and closes it with OK.
class CWizScegliSkin : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 214, IDC_LUMVANE = 1054, IDC_ARDESIA = 1056, IDC_BROWN = 1057 };

    explicit CWizScegliSkin(QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void OnOK();
    // The style the buttons choose: 1, 2 or 3, -1 when none is selected.
    int Scelta() const;
    QRadioButton* Pulsante(int nId) const;

    static int LeggiSkin();

private:
    QRadioButton* m_pLumvane = nullptr;
    QRadioButton* m_pArdesia = nullptr;
    QRadioButton* m_pBrown = nullptr;
};
