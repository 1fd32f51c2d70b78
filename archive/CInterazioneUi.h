#pragma once

#include "IInterazioneOperazione.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CAttendere;

// The questions of the operations through the UI service, as every front end asks them, the wait
// dialog (over the front end's window) and progress that keeps the windows painted and shows in
// the wait dialog. Front ends with a progress bar of their own derive from it.
class CInterazioneUi : public IInterazioneOperazione {
public:
    // pFinestra: the window the wait dialog goes over; null for the one active then.
    explicit CInterazioneUi(QWidget* pFinestra = nullptr);
    ~CInterazioneUi() override;
    CInterazioneUi(const CInterazioneUi&) = delete;
    CInterazioneUi& operator=(const CInterazioneUi&) = delete;

    Sovrascrittura ChiediSovrascrittura(const QString& strBersaglio) override;
    bool ChiediPassword(QString& strPassword) override;
    bool CambioDisco(int nDisco, zip::DiskRequest richiesta) override;
    void IniziaAttesa() override;
    void FineAttesa() override;
    void Avanzamento(const CStatoLavoro& stato) override;
    bool Annullata() override;

    // The wait dialog while it shows, else null.
    CAttendere* Attesa() const { return m_pAttesa.get(); }

    // The one a document uses until its front end gives it another.
    static CInterazioneUi& Predefinita();

protected:
    // Repaints what needs it and delivers timers, without another instance's request: nothing
    // may change the archive while an operation runs. Input goes only to the wait dialog, which
    // the rest of the program is closed to; without it, no input is taken at all.
    void Ridisegna();

private:
    QPointer<QWidget> m_pFinestra;
    std::unique_ptr<CAttendere> m_pAttesa;
    int m_nAttese = 0;
};
