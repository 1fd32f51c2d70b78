#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"

#include <QString>

// Putting an entry edited with its program back into the archive: the question "Il file NOME è
// stato modificato. Vuoi aggiornarlo nello Zip?", on "Sì" the refusals of an archive that takes
// no change, the wait dialog with the done fraction and "Annulla" (which leaves the archive as
// it was), the document's replacement of the entry in place, and the report of a failure.
class COperazioneAggiornamento : public COperazione {
public:
    struct Richiesta {
        int nIndice = -1;  // the entry the copy was made of; -1 when it is no longer in the archive
        QString strCopia;  // the edited copy
    };

    COperazioneAggiornamento(CKerboDoc& doc, CContestoApplicazione& contesto);

    // True when the entry now holds the copy.
    bool Esegui(const Richiesta& richiesta);
    const CEsitoOperazione& Esito() const { return m_esito; }

private:
    CEsitoOperazione m_esito;
};
