#pragma once

#include "COperazione.h"

#include <QString>

class IModelloDocumento;

// Opening an archive in a window of the classic frame, or creating one after asking for its
// name: the document and its window from the frame, the open (with the retry question) or the
// creation, and the window's title, totals and recent files; a window that gets no archive goes.
class COperazioneApertura : public COperazione {
public:
    // Activates the window that shows strPercorso already, if any.
    static bool ApriArchivio(const QString& strPercorso, IModelloDocumento& modello, CContestoApplicazione& contesto);
    static bool NuovoArchivio(IModelloDocumento& modello, CContestoApplicazione& contesto);
    // The open dialog for an archive, in the remembered open folder, which becomes the chosen
    // archive's; empty when cancelled.
    static QString ScegliArchivio(CContestoApplicazione& contesto);
    // The save dialog for a new archive in strCartella (it asks before replacing a file); empty
    // when cancelled.
    static QString ScegliNuovo(const QString& strCartella);
    // The archive opened or created in a document no window shows (a verb's, the
    // wizard's), as COperazione::Apri does.
    static bool ApriDocumento(CKerboDoc& doc, CContestoApplicazione& contesto, const QString& strPercorso,
                              zip::OpenMode modo = zip::OpenMode::readWrite, bool bDiceFallimento = true);

private:
    using COperazione::COperazione;

    // A new document in a new shown window.
    static CKerboDoc* DocumentoInFinestra(IModelloDocumento& modello);
    // The archive now open in the document, shown in its window.
    void Mostra(const QString& strPercorso, bool bNuovo, IModelloDocumento& modello);
    // The window of a document that got no archive closes.
    void Abbandona();
};
