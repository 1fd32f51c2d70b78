/*
 * Carries one extraction request through in a fixed order: the archive opened if one is named, the
 * document's extraction, the progress reset, the temporary-files list, the report. One outcome
 * object feeds the list, the report and the caller.
 */
#include "COperazioneEstrazione.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CMotivoErrore.h"
#include "Testi.h"

#include <optional>

COperazioneEstrazione::COperazioneEstrazione(CKerboDoc& doc, CContestoApplicazione& contesto)
    : COperazione(doc, contesto)
{
}

CEsitoOperazione COperazioneEstrazione::Esegui(const Richiesta& richiesta)
{
    CEsitoOperazione esito(false);
    {
        // Lives until the block ends, so the wait dialog is gone before Riferisci shows a message.
        std::optional<CAttesa> attesa;
        if (richiesta.bAttesa)
            attesa.emplace(Interazione());
        // A failed open returns the failed outcome at once, without the steps below.
        if (!richiesta.strArchivio.isEmpty() && !Apri(richiesta.strArchivio, zip::OpenMode::readWrite))
            return esito;
        esito = Estrai(richiesta);
    }
    Contesto().AzzeraProgresso();
    // Done whatever the outcome, so files written before a cancel or a failure are listed too.
    if (richiesta.bTemporanei)
        Contesto().AggiungiFileTemporanei(esito.Fatti());
    Riferisci(richiesta, esito);
    return esito;
}

CEsitoOperazione COperazioneEstrazione::Estrai(const Richiesta& richiesta)
{
    CKerboDoc& doc = Documento();
    if (!richiesta.bSelezione)
        return doc.EstraiTutto(richiesta.strDestinazione, richiesta.bDomande);
    return doc.EstraiSelezionati(richiesta.aFile, richiesta.aContenutoCartelle, richiesta.strDestinazione,
                                 richiesta.strSottocartella, richiesta.bDomande);
}

void COperazioneEstrazione::Riferisci(const Richiesta& richiesta, const CEsitoOperazione& esito) const
{
    // The person who pressed "Annulla" knows; the entries written before it stay.
    if (richiesta.rapporto == Rapporto::Nessuno || esito.Annullata())
        return;
    // An interrupted run counts as failed even when no single entry did.
    if (!esito.Fallimenti().isEmpty() || esito.Interrotta()) {
        CMotivoErrore::MostraEstrazioneFallita(esito);
        return;
    }
    if (richiesta.rapporto == Rapporto::Completo)
        Messaggio(platform::MessageIcon::Information, CContestoApplicazione::Didascalia(),
                  Stringa(Testo::ZipEstratto) + richiesta.strDestinazione);
}
