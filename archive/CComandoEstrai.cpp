#include "CComandoEstrai.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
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

bool CComandoEstrai::Esegui()
{
    QString strDestinazione;
    if (!ChiediDestinazione(strDestinazione))
        return false;
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    contesto.AggiornaCartelleEstrazione(strDestinazione);

    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    bool bRiuscito = false;
    if (aRighe.isEmpty()) {
        contesto.ImpostaProgresso(m_doc.NumeroFile());
        contesto.MostraAttesa();
        bRiuscito = m_doc.EstraiTutto(strDestinazione, false);
    } else {
        QList<int> aFile;
        QList<int> aContenutoCartelle;
        IndiciDelleRighe(m_doc, aRighe, aFile, aContenutoCartelle);
        contesto.ImpostaProgresso(static_cast<int>(aFile.size() + aContenutoCartelle.size()));
        contesto.MostraAttesa();
        bRiuscito = m_doc.EstraiSelezionati(aFile, aContenutoCartelle, strDestinazione, m_vista.Sottocartella(),
                                            false, true);
    }
    contesto.NascondiAttesa();
    contesto.AzzeraProgresso();
    return bRiuscito;
}

void CComandoEstrai::IndiciDelleRighe(const CKerboDoc& doc, const QList<CElementoLista>& aRighe, QList<int>& aFile,
                                      QList<int>& aContenutoCartelle)
{
    QStringList aCartelle;
    for (const CElementoLista& riga : aRighe) {
        if (riga.m_nIndice >= 0)
            aFile << riga.m_nIndice;
        else
            aCartelle << doc.m_strCartellaCorrente + riga.m_strNome + QLatin1Char('\\');
    }
    if (aCartelle.isEmpty() || !doc.m_pZip)
        return;
    zip::EntryInfo info;
    const int nFile = doc.NumeroFile();
    for (const QString& strCartella : aCartelle)
        for (int i = 0; i < nFile; ++i)
            if (doc.m_pZip->entryInfo(i, info) && QString::fromStdString(info.name).startsWith(strCartella))
                aContenutoCartelle << i;
}
