/*
 * Takes the user's choice of files and passes it as a request to the same COperazioneAggiunta,
 * which adds or merges it. The returned flags tell how far the run got.
 */
#include "CAggiuntaWizard.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"

CAggiuntaWizard::Risultato CAggiuntaWizard::AddFiles(CKerboDoc& doc)
{
    Risultato risultato;
    if (doc.SuPiuDischi()) {
        risultato.bSuPiuDischi = true;
        return risultato;
    }
    COperazioneAggiunta aggiunta(doc, CContestoApplicazione::Corrente());
    COperazioneAggiunta::Scelta scelta;
    // A cancelled choice leaves all the flags false, which tells it apart from a failed add, where
    // bScelti is true.
    if (!aggiunta.Scegli(scelta))
        return risultato;
    risultato.bScelti = true;
    COperazioneAggiunta::Richiesta richiesta;
    richiesta.aFile = scelta.aFile;
    richiesta.aCartelle = scelta.aCartelle;
    richiesta.bMantieniPercorso = scelta.bMantieniPercorso;
    richiesta.strAltroZip = scelta.strAltroZip;
    richiesta.rapporto = COperazioneAggiunta::Rapporto::SenzaElenco;
    const CEsitoOperazione esito = aggiunta.Esegui(richiesta);
    risultato.bRiuscito = esito.Riuscita();
    risultato.aNonLetti = esito.FileNonLetti();
    return risultato;
}
