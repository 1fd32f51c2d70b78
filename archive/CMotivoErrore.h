#pragma once

#include "CEsitoOperazione.h"
#include "Testi.h"

#include <QString>

namespace zip {
class CZipException;
struct EntryInfo;
}  // namespace zip

// Why an entry could not be extracted, in words for the failure messages: a wrong password
// told apart from damaged data, a compression method Kerbo does not read named.
class CMotivoErrore {
public:
    // For a failure of the ZIP layer while strVoce was extracted; empty when the cause says
    // nothing the message does not. bPasswordVuota: no password had been typed.
    // bCifrato: the entry has the traditional encryption, whose check lets one wrong password in 256
    // through, so damaged data may come from a wrong password.
    static QString DaEccezione(const zip::CZipException& errore, const QString& strVoce, bool bPasswordVuota,
                               bool bCifrato = false);
    // For an entry whose compression method Kerbo does not read.
    static QString MetodoSconosciuto(const zip::EntryInfo& info);
    // True when the entry could not be opened for its method.
    static bool MetodoNonLeggibile(const zip::EntryInfo& info);
    // The cause of a failure of the ZIP layer, as the operations report it.
    static CausaFallimento Causa(int nCausaZip);
    // An entry refused because its path passes through a link.
    static QString PercorsoConCollegamento(const QString& strVoce);
    // A file that could not be written, by what the system said (errno).
    static QString ScritturaImpossibile(const QString& strVoce, int nErrore);
    // How many entries of a failed extraction were not written and why, one a line (at most a
    // few, then how many more); empty when none failed.
    static QString Motivi(const CEsitoOperazione& esito);
    static QString Motivo(const CFallimento& fallimento);
    // Message Testo::PrelievoFallito, followed by the failed entries and their reasons.
    static void MostraEstrazioneFallita(const CEsitoOperazione& esito);
    // Testo::ChiusuraFallita: the archive could not be written when it was closed.
    static void MostraChiusuraFallita();
};
