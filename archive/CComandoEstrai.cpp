#include "CComandoEstrai.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "CMotivoErrore.h"
#include "IVistaLista.h"
#include "UiService.h"

CComandoEstrai::CComandoEstrai(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

bool CComandoEstrai::ChiediDestinazione(QString& strDestinazione) const
{
    const CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    QStringList aRecenti;
    for (const QString& strCartella : contesto.m_strDirEstrai)
        aRecenti << strCartella;
    strDestinazione = contesto.m_strDirEstrai[0];
    CEstrai dialogo(&strDestinazione, aRecenti);
    return platform::UiService::current().runDialog(dialogo) == QDialog::Accepted;
}

CEsitoOperazione CComandoEstrai::Esegui()
{
    QString strDestinazione;
    if (!ChiediDestinazione(strDestinazione))
        return CEsitoOperazione(false);
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    contesto.AggiornaCartelleEstrazione(strDestinazione);

    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    CEsitoOperazione esito;
    contesto.MostraAttesa();
    if (aRighe.isEmpty()) {
        esito = m_doc.EstraiTutto(strDestinazione, false);
        // Silent when it worked; a failure must not look like it.
        if (!esito) {
            contesto.NascondiAttesa();
            contesto.AzzeraProgresso();
            CMotivoErrore::MostraEstrazioneFallita(esito);
            return esito;
        }
    } else {
        QList<int> aFile;
        QList<int> aContenutoCartelle;
        IndiciDelleRighe(m_doc, aRighe, aFile, aContenutoCartelle);
        esito =
            m_doc.EstraiSelezionati(aFile, aContenutoCartelle, strDestinazione, m_vista.Sottocartella(), false, true);
    }
    contesto.NascondiAttesa();
    contesto.AzzeraProgresso();
    return esito;
}

void CComandoEstrai::IndiciDelleRighe(const CKerboDoc& doc, const QList<CElementoLista>& aRighe, QList<int>& aFile,
                                      QList<int>& aContenutoCartelle)
{
    QStringList aCartelle;
    for (const CElementoLista& riga : aRighe) {
        if (riga.m_nIndice >= 0)
            aFile << riga.m_nIndice;
        else
            aCartelle << doc.CartellaCorrente() + riga.m_strNome + QLatin1Char('\\');
    }
    for (const QString& strCartella : aCartelle)
        aContenutoCartelle << doc.VociSotto(strCartella);
}
