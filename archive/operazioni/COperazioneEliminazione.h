#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"
#include "Testi.h"

#include <QList>
#include <QString>

// Deleting entries: the confirmation question, which says how many entries go (naming the one
// when it is one), unless the front end does without; the refusals of an archive that takes no
// change, the wait dialog with the done fraction of the copy and "Annulla" (which leaves the
// archive as it was), the document's delete by index, and the report (Testo::EliminazioneRiuscita,
// or Testo::EliminazioneFallita when the library failed and closed the archive).
class COperazioneEliminazione : public COperazione {
public:
    COperazioneEliminazione(CKerboDoc& doc, CContestoApplicazione& contesto);

    // NonChiedere: asked already (ChiediConferma), or not to ask (the find dialog deletes what it
    // found without asking).
    enum class Conferma { Chiedi, NonChiedere };
    // Completo: the report as above. SoloFallimenti: a failure only (what a cut completes on its
    // own, after a paste elsewhere, needs no message when it worked).
    enum class Rapporto { Completo, SoloFallimenti };

    // The question before deleting these entries; true for "Sì".
    bool ChiediConferma(const QList<int>& aIndici) const;
    // The question before cutting them: they leave the archive only once they were pasted.
    bool ChiediTaglio(const QList<int>& aIndici) const;
    // aIndici: exactly the entries to delete. Nothing is done when the person says no.
    CEsitoOperazione Esegui(const QList<int>& aIndici, Conferma conferma = Conferma::Chiedi,
                            Rapporto rapporto = Rapporto::Completo);

    // The entries in words: 'il file "a.txt"', 'questi 3 files', 'tutti i 10 files', '2 files e
    // 1 cartella'.
    QString Quali(const QList<int>& aIndici) const;

private:
    // "I files verranno eliminati :" and its forms for one file or one folder; strVerbo is the
    // past participle's stem ("eliminat", "tagliat").
    QString Didascalia(const QList<int>& aIndici, const QString& strVerbo) const;
};
