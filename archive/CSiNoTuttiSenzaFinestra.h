#pragma once

#include "IInterazioneOperazione.h"
#include "UiService.h"

// The overwrite question of CSiNoTutti without a window of its own, for a run where nobody sees
// one: the same caption, text and answers. Shown to nobody it answers "No", as Escape does.
class CSiNoTuttiSenzaFinestra : public platform::ModalDialog {
public:
    CSiNoTuttiSenzaFinestra(const QString& strPercorso, Sovrascrittura* pModo);

    // Asks whether the file at strPercorso is to be replaced; returns the answer.
    static Sovrascrittura ChiediSovrascrittura(const QString& strPercorso);

    // What the question shows: the file's path on a line of its own, then text 61234.
    static QString Didascalia();
    static QString Nome(const QString& strPercorso);
    static QString Domanda();
    // The mode an answer chooses: OK and "si" replace, the "all" answers hold for the rest of
    // the operation, anything else (closing too) keeps the file.
    static Sovrascrittura Modo(const platform::DialogAnswer& risposta);

    QString caption() const override;
    QString transcriptText() const override;
    int execInteractive() override;
    int applyAnswer(const platform::DialogAnswer& answer) override;

private:
    QString m_strPercorso;
    Sovrascrittura* m_pModo;
};
