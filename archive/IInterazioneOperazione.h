#pragma once

#include "ArchiveModes.h"

#include <QString>

// How far a long operation is: the work done and to do (bytes where the operation knows them,
// else entries; a total of 0 when it cannot tell) and the entry it is at.
struct CStatoLavoro {
    qint64 nFatto = 0;
    qint64 nTotale = 0;
    QString strVoce;
};

// The answer to the overwrite question, and the mode it sets for the rest of one operation:
// Chiedi asks at the next existing target.
enum class Sovrascrittura { Chiedi = 0, Si = 1, No = 2, SiTutti = 3, NoNessuno = 4 };

// What an archive operation needs from the person through the front end that started it (the
// classic window, a verb line, the wizard): the questions it asks, the wait dialog, where it
// shows how far it is, and whether the person asked it to stop. Every call comes on the thread
// that started the operation.
class IInterazioneOperazione {
public:
    virtual ~IInterazioneOperazione() = default;

    // The overwrite question for a target that exists: Si, No, SiTutti or NoNessuno.
    virtual Sovrascrittura ChiediSovrascrittura(const QString& strBersaglio) = 0;
    // The password dialog; true when it was confirmed (strPassword holds the new password).
    virtual bool ChiediPassword(QString& strPassword) = 0;
    // Another disk of a multi-disk set (numbered from 1), for the reason given; false cancels.
    virtual bool CambioDisco(int nDisco, zip::DiskRequest richiesta) = 0;

    // The wait dialog: shown while at least one CAttesa lives, hidden when the last one goes.
    virtual void IniziaAttesa() = 0;
    virtual void FineAttesa() = 0;
    // How far the running operation is, at most a few dozen times a second and once at its end;
    // the front end keeps its windows painted here.
    virtual void Avanzamento(const CStatoLavoro& stato) = 0;
    // True once the person pressed the wait dialog's "Annulla" (or Escape, or its close box): the
    // running operation stops as soon as it can.
    virtual bool Annullata() = 0;
};
