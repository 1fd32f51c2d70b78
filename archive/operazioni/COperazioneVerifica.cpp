#include "COperazioneVerifica.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

COperazioneVerifica::COperazioneVerifica(CKerboDoc& doc, CContestoApplicazione& contesto) : COperazione(doc, contesto)
{
}

CEsitoOperazione COperazioneVerifica::Esegui(QList<int> aIndici, const QString& strIntestazione)
{
    CKerboDoc& doc = Documento();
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
        Messaggio(platform::MessageIcon::Information, Stringa(61238), Stringa(61228));
        return esito;
    }
    QString strRisultato = strIntestazione;
    for (const QString& strNome : esito.Falliti())
        strRisultato += strNome + QStringLiteral("  -  ") + Stringa(61229) + QStringLiteral("\r\n");
    Messaggio(platform::MessageIcon::Error, Stringa(61238), strRisultato);
    return esito;
}
