#pragma once

#include "IInterazioneOperazione.h"
#include "Testi.h"
#include "UiService.h"

#include <QDialog>

// The overwrite question: a file name, a question and four answers. Each button stores its
// overwrite mode through the caller's pointer and closes the dialog; Escape answers "No".
class CSiNoTutti : public QDialog, public platform::ModalDialog {
    Q_OBJECT
public:
    enum { IDD = 143 };
    CSiNoTutti(const QString& strNome, const QString& strDomanda, Sovrascrittura* pModo, QWidget* pParent = nullptr);

    // Asks whether the file at strPercorso is to be replaced (Testo::DomandaSovrascrivere);
    // returns the answer.
    static Sovrascrittura ChiediSovrascrittura(const QString& strPercorso);
    // No or NoNessuno: the target stays.
    static bool Rifiutata(Sovrascrittura risposta)
    {
        return risposta == Sovrascrittura::No || risposta == Sovrascrittura::NoNessuno;
    }

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

    void reject() override;

private:
    void Rispondi(Sovrascrittura modo);

    QString m_strNome;
    QString m_strDomanda;
    Sovrascrittura* m_pModo;
};
