#include "CComandoOpzioni.h"

#include "CAvvisoEstensione.h"
#include "CChildFrame.h"
#include "CClassicLeftView.h"
#include "CContestoApplicazione.h"
#include "CIntegrazioneShell.h"
#include "CKerboDoc.h"
#include "CMainFrame.h"
#include "COptions.h"
#include "COpzioniDlg.h"
#include "ProfileStore.h"
#include "UiService.h"

namespace {
const QString sezione = QStringLiteral("Impostazioni");
}  // namespace

CComandoOpzioni::CComandoOpzioni(COptions& opzioni, CMainFrame* pFrame, QString strProgramma)
    : m_opzioni(opzioni), m_pFrame(pFrame), m_strProgramma(std::move(strProgramma))
{
}

bool CComandoOpzioni::Esegui()
{
    // Other code changes settings behind the table (the view type, the mode switches).
    platform::ProfileStore profilo;
    m_opzioni.Carica(profilo, sezione);
    m_opzioni.Backup();
    COpzioniDlg dialogo(m_opzioni, m_pFrame);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted) {
        m_opzioni.Ripristina();
        return false;
    }
    Applica(profilo);
    return true;
}

void CComandoOpzioni::Applica(platform::ProfileStore& profilo)
{
    m_opzioni.Salva(profilo, sezione);
    CAvvisoEstensione::Avvisa(m_opzioni.Valore(QStringLiteral("UsaShellExt")) != 0,
                              m_opzioni.Valore(QStringLiteral("ShellSmart")) != 0);
    if (m_pFrame) {
        m_pFrame->AggiornaSkinPath();
        AggiornaFinestre();
    }
    CIntegrazioneShell integrazione(m_strProgramma);
    if (m_opzioni.Valore(QStringLiteral("AssociaZip")) == 1)
        integrazione.AssociaZip();
    if (m_opzioni.Valore(QStringLiteral("NelSendTo")) == 1)
        integrazione.CreaCollegamentoInviaA();
    else
        integrazione.RimuoviCollegamentoInviaA();
    CContestoApplicazione::Corrente().ImpostaCompressione(m_opzioni.Valore(QStringLiteral("Compressione")));
}

void CComandoOpzioni::AggiornaFinestre()
{
    // The active window last, so that it is the active one again afterwards.
    QList<CChildFrame*> aFinestre = m_pFrame->Finestre();
    if (CChildFrame* pAttiva = m_pFrame->FinestraAttiva()) {
        aFinestre.removeAll(pAttiva);
        aFinestre.append(pAttiva);
    }
    const bool bPiatta = m_opzioni.Valore(QStringLiteral("Visualizzazione")) == 1;
    for (CChildFrame* pFinestra : aFinestre) {
        if (pFinestra->m_bPaginaIniziale)
            continue;
        if (pFinestra->m_bSoloLista != bPiatta)
            RiapriNelNuovoLayout(pFinestra);
        else if (pFinestra->Pannello())
            pFinestra->Pannello()->Ricarica();
    }
}

void CComandoOpzioni::RiapriNelNuovoLayout(CChildFrame* pFinestra)
{
    const CKerboDoc& doc = pFinestra->Documento();
    if (!doc.ZipAperto() || doc.Percorso().isEmpty())
        return;
    const QString strPercorso = doc.Percorso();
    const QString strPassword = doc.Password();
    const bool bIngrandita = pFinestra->isMaximized();
    // Closing writes the archive and takes it off the list of open archives, so that opening
    // it makes a new window instead of activating this one.
    pFinestra->Chiudi();
    if (!m_pFrame->ApriArchivio(strPercorso))
        return;
    CChildFrame* pNuova = m_pFrame->FinestraAttiva();
    if (!pNuova || pNuova->Documento().Percorso() != strPercorso)
        return;
    // The password typed for the archive stays with it.
    pNuova->Documento().ImpostaPassword(strPassword);
    if (bIngrandita)
        pNuova->showMaximized();
}
