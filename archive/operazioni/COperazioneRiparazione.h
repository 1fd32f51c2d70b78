#pragma once

#include "CEsitoOperazione.h"
#include "COperazione.h"

#include <QString>

#include <memory>

// Repairing a damaged archive: its entries read back from their own headers (or as the document
// already holds them, when it opened the archive so), the copy "NOME (riparato).zip" written
// beside it with the wait dialog, the done fraction and "Annulla", never over the original, and
// the report of every entry saved and every entry lost with its reason. A sound archive is said
// to need nothing; a copy already there is replaced only when the person says so; a folder
// that cannot be written asks where the copy goes.
class COperazioneRiparazione : public COperazione {
public:
    struct Richiesta {
        QString strArchivio;
    };

    COperazioneRiparazione(CKerboDoc& doc, CContestoApplicazione& contesto);
    ~COperazioneRiparazione() override;

    // True when the copy was written, or the archive needed none; false when there is nothing a
    // copy could hold, the person declined or cancelled, or the copy could not be written.
    bool Esegui(const Richiesta& richiesta);
    // What the copy saved (done) and what was lost (failures).
    const CEsitoOperazione& Esito() const { return m_esito; }
    // Where the copy was written; empty when none was.
    const QString& Copia() const { return m_strCopia; }

    // "/x/NOME (riparato).zip" for "/x/NOME.zip", whatever the archive's extension (or none).
    static QString NomeRiparato(const QString& strArchivio);

private:
    // The document holding the archive read back from its headers; null (after its message) when
    // the archive is none or nothing can be read of it.
    CKerboDoc* Recupera(const QString& strArchivio);
    // Where the copy goes: beside the archive, or where the person says when that folder cannot
    // be written; empty when the person declined.
    QString Bersaglio(const QString& strArchivio) const;
    void Riferisci(const CKerboDoc& recuperato);

    std::unique_ptr<CKerboDoc> m_pProprio;
    CEsitoOperazione m_esito;
    QString m_strCopia;
};
