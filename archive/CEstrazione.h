#pragma once

#include "CAvanzamento.h"
#include "CEsitoOperazione.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class CDestinazioneFloppy;
class CKerboDoc;

namespace zip {
struct EntryInfo;
}

// One extraction of a document's entries into a folder, with the questions of one person in
// entry order (overwrite, password) and the writing of many entries at once by the ZIP layer's
// workers. The entries that need no question are gathered and written together; before each
// question what is gathered is written, so that the question sees the files as they are and the
// answers and the files come out as if the entries were done one by one.
class CEstrazione {
public:
    struct Voce {
        int nIndice = -1;
        QString strRelativo;   // below the destination, "/" between folders
        QString strBersaglio;  // the full path the overwrite question names
        bool bCartella = false;
    };

    // A destination on the drive A: is written through a staging folder. nByteTotali: the data of
    // the entries to handle (Byte of each), what the progress counts.
    CEstrazione(CKerboDoc& doc, const QString& strDestinazione, Sovrascrittura modo, qint64 nByteTotali);
    ~CEstrazione();

    // What an entry counts for in the progress: its data.
    static qint64 Byte(const CKerboDoc& doc, int nIndice);
    // Entries that count for nothing (skipped before they are given) still move the progress.
    void Salta(int nIndice);
    // Handles the entry as the overwrite rule says: asked about, written, or skipped.
    void Aggiungi(const Voce& voce);
    // A folder entry: made without a question (an empty folder is part of what the archive
    // holds), and counted for nothing.
    void AggiungiCartella(const Voce& voce);
    // An entry refused before any question (an unsafe or empty name): a failure unless "No, Nessuno".
    // Encrypted, it still asks for the missing password, as the first encrypted entry met does.
    void Rifiuta(int nIndice);
    // Writes what is left and returns what was done; Fatti() lists every path written.
    CEsitoOperazione Concludi();

    // A failure of the archive or the person's "Annulla" ended the extraction.
    bool Interrotta();
    Sovrascrittura Modo() const { return m_modo; }

private:
    void Metti(const Voce& voce, bool bConta);
    // Asks for a missing password once what is gathered is written; false when that failed.
    bool PasswordPer(const zip::EntryInfo& info);
    void Scrivi();
    // What is gathered is a few small entries, written on this thread without a wait.
    bool LavoroBreve() const;
    bool Esiste(const QString& strBersaglio) const;
    // A written entry that still has to reach the floppy: false when the disk refused it.
    bool Posa(const Voce& voce);
    // The entry failed as the ZIP layer raised it.
    void Fallisci(int nIndice, const std::exception_ptr& errore);

    CKerboDoc& m_doc;
    std::unique_ptr<CDestinazioneFloppy> m_pFloppy;
    std::string m_strDestinazione;  // where the ZIP layer writes
    Sovrascrittura m_modo;
    CAvanzamento m_avanzamento;
    CEsitoOperazione m_esito;
    QList<Voce> m_aInAttesa;
    QList<bool> m_aConta;  // the pending entry's outcome counts for the result
    QSet<QString> m_aBersagliInAttesa;
    bool m_bPasswordChiesta = false;
    bool m_bPasswordRifiutata = false;
};
