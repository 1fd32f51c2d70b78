#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Why an entry or a file of an operation was not done.
enum class CausaFallimento {
    NomeNonSicuro,         // "..", an absolute name, a drive or a path through a link: it would land outside
    SenzaNome,             // an entry with an empty name: there is nothing to write it as
    MetodoNonLeggibile,    // a compression method or an encryption Kerbo does not read
    PasswordErrata,        // the password is missing or wrong
    Danneggiato,           // the data does not match its size or CRC, or the archive is damaged
    ScritturaImpossibile,  // the file could not be written: no room, no rights, a folder in the way
    NonAperto,             // a file to add could not be opened
    NonLetto,              // ... or read
    NonChiuso,             // ... or closed
    Annullato,             // a disk that was asked for was not given
    Saltato,               // not a file to add (a pipe, a device, a linked folder, a folder that
                           // cannot be read): skipped
    GuastoArchivio,        // any other failure of the archive
};

struct CFallimento {
    QString strNome;  // the entry's name, or the disk path of a file to add
    CausaFallimento causa;
    QString strMotivo;  // in words, for the messages; may be empty
};

// What an operation did: the result the callers test (with the meaning each operation gives
// it), what was done, and what failed and why. An operation that was stopped by a failure of
// the archive says so and names where it stopped.
class CEsitoOperazione {
public:
    CEsitoOperazione() = default;
    explicit CEsitoOperazione(bool bRiuscita) : m_bRiuscita(bRiuscita) {}

    bool Riuscita() const { return m_bRiuscita; }
    explicit operator bool() const { return m_bRiuscita; }
    // A failure of the archive ended the operation before its end.
    bool Interrotta() const { return m_bInterrotta; }
    // Extraction: the paths written; adding: the disk paths added.
    const QStringList& Fatti() const { return m_aFatti; }
    const QList<CFallimento>& Fallimenti() const { return m_aFallimenti; }
    // The names of the failures of one cause, or of all.
    QStringList Falliti() const;
    QStringList Falliti(CausaFallimento causa) const;
    // Adding: the disk paths of the files that could not be opened, read or closed, or that were
    // skipped, in order.
    QStringList FileNonLetti() const;

    void SegnaFallita() { m_bRiuscita = false; }
    void AggiungiFatto(const QString& strFatto) { m_aFatti.append(strFatto); }
    void AggiungiFallimento(const CFallimento& fallimento);
    void Interrompi(const CFallimento& fallimento);

private:
    bool m_bRiuscita = true;
    bool m_bInterrotta = false;
    QStringList m_aFatti;
    QList<CFallimento> m_aFallimenti;
};
