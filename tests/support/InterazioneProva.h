#pragma once

// The front end of an operation in a test: the questions through the scripted UI service, and
// a record of what the operation showed of its progress.

#include "CInterazioneUi.h"

#include <QStringList>

struct InterazioneProva : CInterazioneUi {
    void Avanzamento(const CStatoLavoro& stato) override
    {
        ++nVolte;
        nUltimiFatti = stato.nFatto;
        nUltimoTotale = stato.nTotale;
        aVoci << stato.strVoce;
        CInterazioneUi::Avanzamento(stato);
    }

    // Every disk asked for is there at once, with no prompt.
    bool CambioDisco(int nDisco, zip::DiskRequest motivo) override
    {
        return bDischiPronti || CInterazioneUi::CambioDisco(nDisco, motivo);
    }

    bool bDischiPronti = false;
    int nVolte = 0;
    qint64 nUltimiFatti = 0;
    qint64 nUltimoTotale = 0;
    QStringList aVoci;  // the entry of each report
};
