#pragma once

#include <QString>

// What an archive operation needs from the person through the front end that started it (the
// classic window, a verb line, the wizard): the questions it asks and where it shows how far it
// is. Every call comes on the thread that started the operation.
class IInterazioneOperazione {
public:
    virtual ~IInterazioneOperazione() = default;

    // The overwrite question for a target that exists; returns a CSiNoTutti mode (Si, No,
    // SiTutti, NoNessuno).
    virtual int ChiediSovrascrittura(const QString& strBersaglio) = 0;
    // The password dialog; true when it was confirmed (strPassword holds the new password).
    virtual bool ChiediPassword(QString& strPassword) = 0;
    // Another disk of a multi-disk set (the ZIP layer's disk and code); false cancels.
    virtual bool CambioDisco(int nDisco, int nCodice) = 0;
    // How far the running operation is, at most a few dozen times a second and once at its end;
    // the front end keeps its windows painted here.
    virtual void Avanzamento(qint64 nFatti, qint64 nTotale) = 0;
};
