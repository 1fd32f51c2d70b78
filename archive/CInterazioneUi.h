#pragma once

#include "IInterazioneOperazione.h"

// The questions of the operations through the UI service, as every front end asks them, and
// progress that only keeps the windows painted. Front ends with a progress bar of their own
// derive from it.
class CInterazioneUi : public IInterazioneOperazione {
public:
    int ChiediSovrascrittura(const QString& strBersaglio) override;
    bool ChiediPassword(QString& strPassword) override;
    bool CambioDisco(int nDisco, int nCodice) override;
    void Avanzamento(qint64 nFatti, qint64 nTotale) override;

    // The one a document uses until its front end gives it another.
    static CInterazioneUi& Predefinita();

protected:
    // Repaints what needs it and delivers timers, without taking input or another instance's
    // request: nothing may change the archive while an operation runs.
    static void Ridisegna();
};
