#pragma once

#include "UiService.h"

#include <QDialog>

// The overwrite question: a file name, a question and four answers. Each button stores its
// overwrite mode through the caller's pointer and closes the dialog; Escape answers "No".
class CSiNoTutti : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 143 };
    // Overwrite modes, held for the length of one extraction.
    enum { Chiedi = 0, Si = 1, No = 2, SiTutti = 3, NoNessuno = 4 };

    CSiNoTutti(const QString& strNome, const QString& strDomanda, int* pModo, QWidget* pParent = nullptr);

    // Asks whether the file at strPercorso is to be replaced (text 61234); returns the mode.
    static int ChiediSovrascrittura(const QString& strPercorso);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void reject() override;

private:
    void Rispondi(int nModo);

    QString m_strNome;
    QString m_strDomanda;
    int* m_pModo;
};
