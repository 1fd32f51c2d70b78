#pragma once

#include "CEsitoOperazione.h"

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
    static QString DaEccezione(const zip::CZipException& errore, const QString& strVoce, bool bPasswordVuota);
    // For an entry whose compression method Kerbo does not read.
    static QString MetodoSconosciuto(const zip::EntryInfo& info);
    // True when the entry could not be opened for its method.
    static bool MetodoNonLeggibile(const zip::EntryInfo& info);
    // The cause of a failure of the ZIP layer, as the operations report it.
    static CausaFallimento Causa(int nCausaZip);
    // Why the entries of a failed extraction were not written, one a line (at most a few, then
    // how many more).
    static QString Motivi(const CEsitoOperazione& esito);
    // Message 61226, followed by the reasons when there are any.
    static void MostraEstrazioneFallita(const QString& strMotivi);
};
