#pragma once

#include <QString>
#include <QStringList>

// The real kerbo binary, run unattended as the file manager runs it: answers from a list,
// every dialog shown read back from the transcript.
struct EsecuzioneKerbo {
    int nUscita = -1;  // -1: it crashed or had to be killed
    QStringList aTrascrizione;

    // The transcript lines of one kind ("messaggio", "dialogo", ...), with line breaks back.
    QStringList Righe(const QString& strTipo) const;
};

EsecuzioneKerbo EseguiKerbo(const QString& strProgramma, const QStringList& aArgomenti,
                            const QStringList& aRisposte = {}, int nAttesaMs = 60000);
