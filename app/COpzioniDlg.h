#pragma once

#include "UiService.h"

#include <QDialog>

class COptions;
class COptionsTreeCtrl;

// The options dialog (dialog 152): the option tree and "OK" / "Annulla". It changes the option
// table in place; whoever runs it saves or restores the table by the result.
class COpzioniDlg : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 152, IDC_ALBERO = 1016 };

    explicit COpzioniDlg(COptions& opzioni, QWidget* pParent = nullptr);

    QString caption() const override;
    // Every item as the tree shows it: [x] or [ ] for a check box, (*) or ( ) for a radio
    // button, a dash in front of a dimmed one.
    QString transcriptText() const override;
    int execInteractive() override;
    // "testo:A|B" clicks the pictures of the items shown as A and B, in order, before the
    // button.
    int applyAnswer(const platform::DialogAnswer& answer) override;

    COptionsTreeCtrl* Albero() const { return m_pAlbero; }

protected:
    void keyPressEvent(QKeyEvent* pEvento) override;

private:
    COptions& m_opzioni;
    COptionsTreeCtrl* m_pAlbero = nullptr;
};
