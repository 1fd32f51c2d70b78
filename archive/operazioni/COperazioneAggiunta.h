#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"

#include <QString>
#include <QStringList>

// Adding files and folders to an archive, or merging another archive into it: the archive
// opened or created when the request names one, the refusals of an archive that takes no change,
// the wait dialog with the file at hand, the done fraction and "Annulla" (which leaves the
// archive as it was), the document's add, and the report. Also the choice the window and the
// wizard offer before it: the file dialog with its check box, and the merge question.
class COperazioneAggiunta : public COperazione {
public:
    enum class Rapporto {
        Nessuno,      // the caller says it (a drop, a verb line, a floppy move)
        Completo,     // each file not read (61230, 61231, 61232 under 61233, but for the full-path
                      // rule), the end (61219, or 61218 when the library failed), the list of what was
                      // not added (61342); a failed merge with 61327/61328
        SenzaElenco,  // as Completo, but the list and a failed merge are the caller's (the wizard's page)
    };
    struct Richiesta {
        QString strArchivio;  // opened first (nModo 0) or created (nModo 2); empty: the open one
        int nModo = 0;
        QStringList aFile;  // files and folders, as the add takes them
        bool bMantieniPercorso = false;
        QString strBase;        // with bMantieniPercorso: the names below it
        QStringList aCartelle;  // whole folders, each named after itself; with bMantieniPercorso and
                                // no strBase, by its full path
        QString strAltroZip;    // merged instead
        Rapporto rapporto = Rapporto::Nessuno;
    };
    // What the person chose in the add dialog.
    struct Scelta {
        QStringList aFile;
        QStringList aCartelle;  // added whole, each named after itself
        bool bMantieniPercorso = false;
        QString strAltroZip;  // one archive chosen, and the person wants it merged
    };

    COperazioneAggiunta(CKerboDoc& doc, CContestoApplicazione& contesto);

    // The add dialog, which takes files and folders (61236/61237 asked for a single archive
    // chosen alone); false when cancelled. The folder of the first choice becomes the remembered
    // add folder.
    bool Scegli(Scelta& scelta) const;
    // For a single archive given alone: the merge question 61236/61237.
    static bool VuoleUnire(const QStringList& aFile);

    CEsitoOperazione Esegui(const Richiesta& richiesta);
    // 61342 and the files that could not be read, one a line.
    static QString TestoNonAggiunti(const CEsitoOperazione& esito);

private:
    CEsitoOperazione Aggiungi(const Richiesta& richiesta);
    // A file of its own beside strArchivio for a new archive; empty when none can be made there.
    static QString FileDiLavoro(const QString& strArchivio);
    // The new archive in strLavoro, whole, takes the name strArchivio; otherwise it goes.
    void Concludi(const QString& strLavoro, const QString& strArchivio, CEsitoOperazione& esito);
    void Riferisci(const Richiesta& richiesta, const CEsitoOperazione& esito) const;
    static int TestoDelFallimento(CausaFallimento causa);
};
