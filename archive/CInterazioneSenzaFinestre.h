#pragma once

#include "IInterazioneOperazione.h"

// The questions and the wait of an operation in a run that shows no window, where nobody sits at
// a screen (a verb line of the file manager without a person, or without a display): the
// questions go to the UI service as questions without a window of their own, and the wait dialog
// is only counted, with the work done, so that an answer without a person still presses its
// "Annulla" at its point. CInterazioneUi shows the same to a person.
class CInterazioneSenzaFinestre : public IInterazioneOperazione {
public:
    CInterazioneSenzaFinestre() = default;
    ~CInterazioneSenzaFinestre() override = default;
    CInterazioneSenzaFinestre(const CInterazioneSenzaFinestre&) = delete;
    CInterazioneSenzaFinestre& operator=(const CInterazioneSenzaFinestre&) = delete;

    Sovrascrittura ChiediSovrascrittura(const QString& strBersaglio) override;
    bool ChiediPassword(QString& strPassword) override;
    bool CambioDisco(int nDisco, zip::DiskRequest richiesta) override;
    void IniziaAttesa() override;
    void FineAttesa() override;
    void Avanzamento(const CStatoLavoro& stato) override;
    bool Annullata() override;

    // The one a document uses until its front end gives it another, unless the program installed
    // another (CKerboDoc::ImpostaInterazionePredefinita).
    static CInterazioneSenzaFinestre& Predefinita();

protected:
    // A wait dialog is held (by one CAttesa or more).
    bool AttesaInCorso() const { return m_nAttese > 0; }

private:
    int m_nAttese = 0;
    CStatoLavoro m_stato;  // the last reported while the wait lasts
    bool m_bAnnullata = false;
};
