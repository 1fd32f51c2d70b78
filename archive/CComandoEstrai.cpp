/*
 * Runs the extract command from dialog to result. The selected rows are taken from the list first,
 * the dialog returns a destination and the choice between all and selected, and rows are then
 * turned into entry indices for COperazioneEstrazione, which does the work. The static row
 * conversion serves the view command too.
 */
#include "CComandoEstrai.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"
#include "IVistaLista.h"
#include "UiService.h"

CComandoEstrai::CComandoEstrai(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

// Both output parameters matter only when this returns true. The path offered first is slot 0,
// while the list of recent folders may contain empty strings for free slots.
bool CComandoEstrai::ChiediDestinazione(QString& strDestinazione, int nSelezionati, bool& bSelezionati) const
{
    const CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    QStringList aRecenti;
    for (const QString& strCartella : contesto.CartelleEstrazione())
        aRecenti << strCartella;
    strDestinazione = contesto.CartellaEstrazione(0);
    CEstrai dialogo(&strDestinazione, aRecenti, nSelezionati);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;
    bSelezionati = dialogo.SoloSelezionati();
    return true;
}

CEsitoOperazione CComandoEstrai::Esegui()
{
    QString strDestinazione;
    QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    bool bSelezionati = false;
    if (!ChiediDestinazione(strDestinazione, static_cast<int>(aRighe.size()), bSelezionati))
        return CEsitoOperazione(false);
    // From here an empty list means the whole archive, whether the person chose that or no row was
    // selected.
    if (!bSelezionati)
        aRighe.clear();
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    // Remembered before the extraction runs, so the folder stays in the recent list even if the
    // extraction fails.
    contesto.AggiornaCartelleEstrazione(strDestinazione);

    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = strDestinazione;
    // Everything extracted is silent when it worked; a selection says where it went.
    richiesta.rapporto = COperazioneEstrazione::Rapporto::Fallimenti;
    if (!aRighe.isEmpty()) {
        richiesta.bSelezione = true;
        IndiciDelleRighe(m_doc, aRighe, richiesta.aFile, richiesta.aContenutoCartelle);
        richiesta.strSottocartella = m_vista.Sottocartella();
        richiesta.rapporto = COperazioneEstrazione::Rapporto::Completo;
    }
    return COperazioneEstrazione(m_doc, contesto).Esegui(richiesta);
}

void CComandoEstrai::IndiciDelleRighe(const CKerboDoc& doc, const QList<CElementoLista>& aRighe, QList<int>& aFile,
                                      QList<int>& aContenutoCartelle)
{
    QStringList aCartelle;
    for (const CElementoLista& riga : aRighe) {
        // A negative index marks a folder row, which has no entry number and is resolved by path.
        // With the current folder "Doc\", the row "Foto" becomes "Doc\Foto\"; the final separator
        // keeps "Doc\Foto2\" from matching.
        if (riga.m_nIndice >= 0)
            aFile << riga.m_nIndice;
        else
            aCartelle << doc.CartellaCorrente() + riga.m_strNome + QLatin1Char('\\');
    }
    for (const QString& strCartella : aCartelle)
        aContenutoCartelle << doc.VociSotto(strCartella);
}
