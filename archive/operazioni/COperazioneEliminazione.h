#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"

#include <QList>

// Deleting entries: the confirmation question (61259/61260) unless the front end does without, the refusals of an archive that
// takes no change, the wait dialog with the done fraction of the copy and "Annulla" (which leaves
// the archive as it was), the document's delete by index, and the report (61221 under 61217, or
// 61220 when the library failed and closed the archive).
class COperazioneEliminazione : public COperazione {
public:
    COperazioneEliminazione(CKerboDoc& doc, CContestoApplicazione& contesto);

    // NonChiedere: asked already (ChiediConferma), or not to ask (the find dialog deletes what it
    // found without asking).
    enum class Conferma { Chiedi, NonChiedere };

    // The question 61259/61260; true for "Sì".
    bool ChiediConferma() const;
    // aIndici: exactly the entries to delete. Nothing is done when the person says no.
    CEsitoOperazione Esegui(const QList<int>& aIndici, Conferma conferma = Conferma::Chiedi);
};
