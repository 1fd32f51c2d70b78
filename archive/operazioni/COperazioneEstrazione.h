#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"
#include "Testi.h"

#include <QList>
#include <QString>

// Extracting entries into a folder: the archive opened when the request names one, the wait
// dialog with the entry at hand, the done fraction and "Annulla", the document's extraction, the
// files written put on the temporary-files list when asked, and the report.
class COperazioneEstrazione : public COperazione {
public:
    // What is said at the end.
    enum class Rapporto {
        Nessuno,     // the caller says it (the wizard's balloons, a verb line's exit status)
        Fallimenti,  // a failure, with the entries that failed and why; success says nothing
        Completo,    // a failure as above, success with message Testo::ZipEstratto and the folder
    };
    struct Richiesta {
        QString strArchivio;  // opened first; empty: the archive the document has open
        QString strDestinazione;
        // With bSelezione, the entries chosen, files and the contents of folders, taken below the
        // current folder (a selection may name none); without it every entry, with its stored path.
        bool bSelezione = false;
        QList<int> aFile;
        QList<int> aContenutoCartelle;
        QString strSottocartella;  // below the destination, for a selection
        bool bDomande = true;      // the overwrite question; without it existing files are replaced
        bool bTemporanei = false;  // what is written is removed when Kerbo ends
        bool bAttesa = true;       // without: no wait dialog (a drag under way holds the mouse)
        Rapporto rapporto = Rapporto::Nessuno;
    };

    COperazioneEstrazione(CKerboDoc& doc, CContestoApplicazione& contesto);

    CEsitoOperazione Esegui(const Richiesta& richiesta);

private:
    CEsitoOperazione Estrai(const Richiesta& richiesta);
    void Riferisci(const Richiesta& richiesta, const CEsitoOperazione& esito) const;
};
