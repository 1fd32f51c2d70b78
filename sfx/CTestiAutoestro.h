#pragma once

#include "CEstrattore.h"

#include <QString>

// The self-extractor's texts: its own string table, carried in its own small resource, and the
// reports of an extraction that did not go through.
class CTestiAutoestro {
public:
    enum : int {
        TitoloSfoglia = 1,
        NessunaDestinazione = 2,
        Attenzione = 3,
        Estratto = 4,
        TitoloEstratto = 5,
        InfoAutoestro = 6,
        Istruzioni = 7,
        TitoloInfo = 8,
        TitoloIstruzioni = 9,
    };

    static QString Testo(int nNumero);

    // The maker's web site, closing the About text.
    static QString SitoWeb();
    // Why the extraction stopped, what it stopped at and where the files written so far are.
    static QString Errore(const CEstrattore::Esito& esito, const QString& strDestinazione);
    // The extraction went through but left out the entries the ZIP layer refused.
    static QString Rifiutati(const CEstrattore::Esito& esito, const QString& strDestinazione);
};
