#pragma once

#include "UiService.h"

#include <QDialog>

class LVProgressBar;
class QLineEdit;

// The self-extractor's one dialog: the destination (the suggested folder read from the own
// file, editable), a folder browser, the progress bar, and the buttons that extract, explain
// and end. Its destination string is refreshed into the field and taken back from it at the
// moments the buttons say, not on every keystroke.
class CAutoestroDlg : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 102 };

    // strEseguibile: the self-extracting file itself; empty when its path is unknown.
    explicit CAutoestroDlg(const QString& strEseguibile, QWidget* pParent = nullptr);

    QString caption() const override;
    // The destination field.
    QString transcriptText() const override;
    int execInteractive() override;
    // "percorso:" types the folder into the field and presses "Estrai", "ok" presses it as is;
    // the dialog takes the next answer while it stays open. Anything else presses "Esci".
    int applyAnswer(const platform::DialogAnswer& answer) override;

    // "Estrai", the default button.
    void accept() override;

    // The buttons as a person presses them.
    void OnBrowse();
    void OnEstrai();
    void OnAbout();
    void OnGuida();

    QString Destinazione() const { return m_strDestinazione; }
    QString CartellaSuggerita() const { return m_strCartellaSuggerita; }

private:
    void CostruisciControlli();
    void LeggiCartellaSuggerita();
    void AggiornaCampo();
    void MostraAvanzamento(int nPosizione, int nTotale);

    QString m_strEseguibile;
    QString m_strDestinazione;
    QString m_strCartellaSuggerita;
    QLineEdit* m_pCampo = nullptr;
    LVProgressBar* m_pProgresso = nullptr;
};
