#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"
#include "Testi.h"

#include <QList>

// Testing entries: the wait dialog with the entry at hand, the done fraction and "Annulla", the
// document's test of each entry, and the result under Testo::TitoloVerifica:
// Testo::VerificaRiuscita when every entry is sound, otherwise the list of the damaged ones.
class COperazioneVerifica : public COperazione {
public:
    COperazioneVerifica(CKerboDoc& doc, CContestoApplicazione& contesto);

    // aIndici empty: every entry. strIntestazione: the line the list of damaged entries begins with.
    CEsitoOperazione Esegui(QList<int> aIndici, const QString& strIntestazione);
};
