/*
 * Lets the person edit the comment of the archive or of one entry and has the document write it,
 * with index -1 choosing the archive for both reading and writing.
 */
#include "COperazioneCommento.h"

#include "CCommento.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

COperazioneCommento::COperazioneCommento(CKerboDoc& doc, CContestoApplicazione& contesto) : COperazione(doc, contesto)
{
}

bool COperazioneCommento::Esegui(int nIndice, const QString& strSoggetto)
{
    CKerboDoc& doc = Documento();
    CCommento dialogo(strSoggetto, nIndice == -1 ? doc.CommentoZip() : doc.CommentoFile(nIndice));
    // The refusal is checked only after the dialog is accepted, so the comment of an archive that
    // takes no change can still be read.
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted || RifiutaModifica())
        return false;
    const bool bScritto =
        nIndice == -1 ? doc.ImpostaCommentoZip(dialogo.Testo()) : doc.ImpostaCommentoFile(nIndice, dialogo.Testo());
    if (!bScritto)
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                  QStringLiteral("Impossibile scrivere il commento nello Zip: il disco è pieno o protetto dalla "
                                 "scrittura. Lo Zip è rimasto com'era."));
    return bScritto;
}
