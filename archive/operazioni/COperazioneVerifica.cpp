/*
 * Has the document test the entries and turns the outcome into one message, shown once the wait
 * dialog is gone and the progress reset; a cancelled test returns without one.
 */
#include "COperazioneVerifica.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "Testi.h"

COperazioneVerifica::COperazioneVerifica(CKerboDoc& doc, CContestoApplicazione& contesto) : COperazione(doc, contesto)
{
}

CEsitoOperazione COperazioneVerifica::Esegui(QList<int> aIndici, const QString& strIntestazione)
{
    CKerboDoc& doc = Documento();
    // The list is taken by value so it can be filled here, with 0 to NumeroFile() - 1.
    if (aIndici.isEmpty())
        for (int i = 0; i < doc.NumeroFile(); ++i)
            aIndici.append(i);
    CEsitoOperazione esito(false);
    {
        const CAttesa attesa(Interazione());
        esito = doc.VerificaVoci(aIndici);
    }
    Contesto().AzzeraProgresso();
    if (esito.Annullata())
        return esito;
    if (esito.Riuscita()) {
        Messaggio(platform::MessageIcon::Information, Stringa(Testo::TitoloVerifica), Stringa(Testo::VerificaRiuscita));
        return esito;
    }
    // The names follow directly, so the heading must bring its own line break.
    QString strRisultato = strIntestazione;
    for (const QString& strNome : esito.Falliti())
        strRisultato += strNome + QStringLiteral("  -  ") + Stringa(Testo::FileIlleggibile) + QStringLiteral("\r\n");
    Messaggio(platform::MessageIcon::Error, Stringa(Testo::TitoloVerifica), strRisultato);
    return esito;
}
