#pragma once

#include "ArchiveModes.h"
#include "Testi.h"
#include "UiService.h"

#include <QString>

class CContestoApplicazione;
class CKerboDoc;
class IInterazioneOperazione;

// What every use case of an archive does around the document's operation: opening the archive
// a request names (with the retry question), refusing a change the archive cannot take, and
// speaking to the person. A front end (a window command, a verb line, the wizard, a drop) builds
// the request and starts the use case; the questions, the wait dialog and the progress go
// through the document's IInterazioneOperazione, which the front end gives it.
class COperazione {
public:
    virtual ~COperazione() = default;
    COperazione(const COperazione&) = delete;
    COperazione& operator=(const COperazione&) = delete;

    // A change the open archive cannot take: damaged, read-only (Testo::ZipSolaLettura), a
    // multi-disk or split set (Testo::ZipSuPiuDischi). True when refused, after its message; front
    // ends ask before a dialog that would choose what to change.
    bool RifiutaModifica() const;

protected:
    COperazione(CKerboDoc& doc, CContestoApplicazione& contesto);

    // Opens (readWrite) or creates (create) the archive at strPercorso in the document. On the
    // drive A: a missing directory asks whether to retry with another disk (Testo::RiprovaDirectory);
    // a file of the hard disk whose end record or directory is missing or wrong is read from its
    // entries' own headers, read-only, or said to be no ZIP at all. Any other failure says so
    // (Testo::ZipIlleggibile). True
    // when the document is open on it. Without bDiceFallimento the front end says that last
    // failure its own way.
    bool Apri(const QString& strPercorso, zip::OpenMode modo, bool bDiceFallimento = true);

    CKerboDoc& Documento() const { return m_doc; }
    CContestoApplicazione& Contesto() const { return m_contesto; }
    IInterazioneOperazione& Interazione() const;

    static platform::Answer Messaggio(platform::MessageIcon icona, const QString& strDidascalia,
                                      const QString& strTesto,
                                      platform::MessageButtons pulsanti = platform::MessageButtons::Ok);

private:
    // The recovery, with the wait dialog, after the ordinary open failed: the archive opened on the
    // entries found, said when no window shows it; a file that is no ZIP, or in which nothing
    // could be found, said so.
    bool ApriDanneggiato(const QString& strPercorso, bool bDiceFallimento);

    CKerboDoc& m_doc;
    CContestoApplicazione& m_contesto;
};
