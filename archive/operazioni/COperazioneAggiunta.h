#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"
#include "Testi.h"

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
        Nessuno,   // the caller says it (a drop, a verb line, a floppy move)
        Completo,  // each file not read (its reason under Testo::TitoloAggiuntaImpossibile, but for
        // the full-path rule), the end (Testo::AggiuntaRiuscita, or Testo::AggiuntaFallita when
        // the library failed), the list of what was not added (Testo::FileNonAggiunti); a failed
        // merge with Testo::UnioneFallita
        SenzaElenco,  // as Completo, but the list and a failed merge are the caller's (the wizard's page)
    };
    struct Richiesta {
        QString strArchivio;  // opened first or created, as modo says; empty: the open one
        zip::OpenMode modo = zip::OpenMode::readWrite;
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

    // The add dialog, which takes files and folders (Testo::DomandaUnire/Testo::TitoloUnire asked for a single archive
    // chosen alone); false when cancelled. The folder of the first choice becomes the remembered
    // add folder.
    bool Scegli(Scelta& scelta) const;
    // For a single archive given alone: the merge question Testo::DomandaUnire/Testo::TitoloUnire.
    static bool VuoleUnire(const QStringList& aFile);

    CEsitoOperazione Esegui(const Richiesta& richiesta);
    // Testo::FileNonAggiunti and the files that could not be read, one a line.
    static QString TestoNonAggiunti(const CEsitoOperazione& esito);

private:
    CEsitoOperazione Aggiungi(const Richiesta& richiesta);
    // A file of its own beside strArchivio for a new archive; empty when none can be made there.
    static QString FileDiLavoro(const QString& strArchivio);
    // The new archive in strLavoro, whole, takes the name strArchivio; otherwise it goes.
    void Concludi(const QString& strLavoro, const QString& strArchivio, CEsitoOperazione& esito);
    void Riferisci(const Richiesta& richiesta, const CEsitoOperazione& esito) const;
    static Testo::Id TestoDelFallimento(CausaFallimento causa);
};
