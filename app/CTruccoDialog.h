#pragma once

#include "UiService.h"

#include <QDialog>

#include <cstdint>

class CStartupTip;
class QComboBox;

// The tip of the day (dialog 149): the tip panel, the choice whether tips show at start,
// "Prossimo" for the next tip and "OK". It works on three numbers of its caller: the next tip,
// the number of tips in the cycle and the show-at-start value.
class CTruccoDialog : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 149, IDC_PANNELLO = 1014, IDC_SCELTA = 1015, IDC_PROSSIMO = 1, IDC_OK = 2 };

    CTruccoDialog(std::int32_t* pProssimo, std::int32_t nTrucchi, std::int32_t* pMostra, QWidget* pParent = nullptr);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // "Prossimo": the panel shows tip number *next, which then moves on, back to 1 past the
    // last tip.
    void ProssimoTrucco();

    CStartupTip* Pannello() const { return m_pPannello; }
    QComboBox* Scelta() const { return m_pScelta; }
    // The tip the panel shows.
    int TruccoMostrato() const { return m_nMostrato; }
    // Waits (a couple of seconds at most) until the window is on the screen, so that a dialog
    // over it is centred on where it is.
    static void AspettaFinestra(QWidget* pFinestra);

protected:
    void done(int nRisultato) override;
    void keyPressEvent(QKeyEvent* pEvento) override;

private:
    std::int32_t* m_pProssimo;
    std::int32_t m_nTrucchi;
    std::int32_t* m_pMostra;
    int m_nMostrato = 0;
    CStartupTip* m_pPannello = nullptr;
    QComboBox* m_pScelta = nullptr;
};
