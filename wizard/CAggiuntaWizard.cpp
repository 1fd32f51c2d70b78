#include "CAggiuntaWizard.h"

#include "CContestoApplicazione.h"
#include "CFileDialogEx.h"
#include "CKerboDoc.h"
#include "TestiWizard.h"
#include "UiService.h"

#include <QFileInfo>

using namespace TestiWizard;

CAggiuntaWizard::Risultato CAggiuntaWizard::AddFiles(CKerboDoc& doc)
{
    Risultato risultato;
    if (doc.SuPiuDischi()) {
        risultato.bSuPiuDischi = true;
        return risultato;
    }
    QStringList aPercorsi;
    bool bMantieniPercorso = false;
    if (!ScegliFile(aPercorsi, bMantieniPercorso))
        return risultato;
    risultato.bScelti = true;
    const CEsitoOperazione esito =
        VuoleUnire(aPercorsi) ? Unisci(doc, aPercorsi.first()) : Aggiungi(doc, aPercorsi, bMantieniPercorso);
    risultato.bRiuscito = esito.Riuscita();
    risultato.aNonLetti = esito.FileNonLetti();
    return risultato;
}

bool CAggiuntaWizard::ScegliFile(QStringList& aPercorsi, bool& bMantieniPercorso)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    CFileDialogEx dialogo(QStringLiteral("Selezionare i Files da aggiungere :"),
                          QStringLiteral("Tutti i Files (*.*)|*.*||"), contesto.m_strDirAggiungi);
    if (!dialogo.DoModal() || dialogo.Percorsi().isEmpty())
        return false;
    aPercorsi = dialogo.Percorsi();
    bMantieniPercorso = dialogo.m_nSalvaPercorso == 1;
    contesto.m_strDirAggiungi = QFileInfo(aPercorsi.first()).absolutePath();
    return true;
}

bool CAggiuntaWizard::VuoleUnire(const QStringList& aPercorsi)
{
    if (aPercorsi.size() != 1 || aPercorsi.first().right(4).compare(QStringLiteral(".zip"), Qt::CaseInsensitive) != 0)
        return false;
    return platform::UiService::current().messageBox(platform::MessageIcon::Question, Stringa(TitoloUnire),
                                                     Stringa(DomandaUnire),
                                                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

CEsitoOperazione CAggiuntaWizard::Unisci(CKerboDoc& doc, const QString& strAltroZip)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    contesto.MostraAttesa();
    const CEsitoOperazione esito = doc.UnisciZip(strAltroZip);
    contesto.NascondiAttesa();
    return esito;
}

CEsitoOperazione CAggiuntaWizard::Aggiungi(CKerboDoc& doc, const QStringList& aPercorsi, bool bMantieniPercorso)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    contesto.MostraAttesa();
    const CEsitoOperazione esito = doc.AggiungiFile(aPercorsi, bMantieniPercorso, QString(), true);
    contesto.NascondiAttesa();
    return esito;
}
