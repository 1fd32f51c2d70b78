#include "COperazioneEliminazione.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

COperazioneEliminazione::COperazioneEliminazione(CKerboDoc& doc, CContestoApplicazione& contesto)
    : COperazione(doc, contesto)
{
}

bool COperazioneEliminazione::ChiediConferma() const
{
    return Messaggio(platform::MessageIcon::Question, Stringa(61260), Stringa(61259),
                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

CEsitoOperazione COperazioneEliminazione::Esegui(const QList<int>& aIndici, Conferma conferma)
{
    if (conferma == Conferma::Chiedi && !ChiediConferma())
        return CEsitoOperazione(false);
    if (RifiutaModifica())
        return CEsitoOperazione(false);
    CEsitoOperazione esito(false);
    {
        const CAttesa attesa(Interazione());
        esito = Documento().EliminaIndici(aIndici);
    }
    Contesto().AzzeraProgresso();
    if (esito.Annullata())
        return esito;
    if (esito.Interrotta())
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61220));
    else
        Messaggio(platform::MessageIcon::None, Stringa(61217), Stringa(61221));
    return esito;
}
