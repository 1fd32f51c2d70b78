/*
 * Keeps the ordered pages of one task with their links, and turns a link name on the current page
 * into an action: go to an address or call a handler. ResolveLink only describes the action; the
 * position moves when GoToUrl or GoToIndex is called afterwards. Pages have to be added before
 * their links, because a link is attached by page index. Addresses are the folder and the page
 * name joined as they are, so the folder must already end with its separator.
 */
#include "CPercorsoWizard.h"

#include "CWizardClass.h"

CPercorsoWizard::CPercorsoWizard(const QString& strCartella, CWizardClass* pController)
    : m_strCartella(strCartella), m_pController(pController)
{
}

int CPercorsoWizard::AddPage(int nIndice, const QString& strNome, const QString& strIndietro, const QString& strAvanti)
{
    // With two pages present only index 2 is accepted, and 3 comes back as the index for the next
    // call. This keeps each page's index equal to its place in the list, which AggiungiLink relies
    // on when it subscripts the list.
    if (nIndice != NumeroPagine())
        return -1;
    m_aPagine.append({strNome, nIndice, strIndietro, strAvanti, {}});
    return nIndice + 1;
}

bool CPercorsoWizard::AggiungiLink(int nPagina, wizardLink link)
{
    if (nPagina < 0 || nPagina >= NumeroPagine())
        return false;
    wizardPage& pagina = m_aPagine[nPagina];
    if (pagina.aLink.size() >= wizardPage::nMassimoLink)
        return false;
    pagina.aLink.append(std::move(link));
    return true;
}

bool CPercorsoWizard::AddLinkToPage(int nPagina, const QString& strLink, const QString& strPagina)
{
    return AggiungiLink(nPagina, {strLink, wizardLink::PerNome, strPagina, -1, {}});
}

bool CPercorsoWizard::AddLinkToIndex(int nPagina, const QString& strLink, int nIndice)
{
    return AggiungiLink(nPagina, {strLink, wizardLink::PerIndice, {}, nIndice, {}});
}

bool CPercorsoWizard::AddLinkHandler(int nPagina, const QString& strLink, wizardLink::GestoreLink gestore)
{
    return AggiungiLink(nPagina, {strLink, wizardLink::Gestore, {}, -1, std::move(gestore)});
}

const wizardPage* CPercorsoWizard::Pagina(int nIndice) const
{
    for (const wizardPage& pagina : m_aPagine)
        if (pagina.nIndice == nIndice)
            return &pagina;
    return nullptr;
}

bool CPercorsoWizard::ResolveLink(const QString& strLink, Risoluzione& risoluzione) const
{
    risoluzione = {};
    const wizardPage* pCorrente = Pagina(m_nCorrente);
    if (!pCorrente)
        return false;
    // The two standard names take their targets from the page itself. The loop below runs
    // afterwards, so a link of the page with the same name replaces this result, and among links
    // of equal name the last one wins. A name that matches nothing leaves Nessuna and still
    // returns true.
    if (strLink == QLatin1String("avanti")) {
        risoluzione.nAzione = Naviga;
        risoluzione.strUrl = m_strCartella + pCorrente->strAvanti;
    } else if (strLink == QLatin1String("indietro")) {
        risoluzione.nAzione = Naviga;
        risoluzione.strUrl = m_strCartella + pCorrente->strIndietro;
    }
    for (const wizardLink& link : pCorrente->aLink) {
        if (link.strNome != strLink)
            continue;
        switch (link.nTipo) {
        case wizardLink::PerNome:
            risoluzione.nAzione = Naviga;
            risoluzione.strUrl = m_strCartella + link.strPagina;
            break;
        case wizardLink::PerIndice: {
            const QString strPagina = GetPageName(link.nIndice);
            // An empty name means the index has no page; going on would yield the bare folder as
            // the address.
            if (strPagina.isEmpty())
                return false;
            risoluzione.nAzione = Naviga;
            risoluzione.strUrl = m_strCartella + strPagina;
            break;
        }
        case wizardLink::Gestore:
            risoluzione.nAzione = Chiama;
            risoluzione.gestore = link.gestore;
            break;
        default:
            return false;
        }
    }
    return true;
}

bool CPercorsoWizard::GoToUrl(const QString& strUrl)
{
    for (const wizardPage& pagina : std::as_const(m_aPagine)) {
        if (m_strCartella + pagina.strNome != strUrl)
            continue;
        // The controller is asked before the position changes, so a refusal leaves the current
        // page and its links in force. Having no controller counts as a refusal.
        if (!m_pController || !m_pController->PreparePage(strUrl))
            return false;
        m_nCorrente = pagina.nIndice;
        return true;
    }
    return false;
}

bool CPercorsoWizard::GoToIndex(int nIndice)
{
    if (!Pagina(nIndice))
        return false;
    m_nCorrente = nIndice;
    return true;
}

QString CPercorsoWizard::GetPageName(int nIndice) const
{
    const wizardPage* pPagina = Pagina(nIndice);
    return pPagina ? pPagina->strNome : QString();
}

void CPercorsoWizard::Finish()
{
    if (m_pController)
        m_pController->Finish();
}

bool CPercorsoWizard::ChiamaController(CWizardClass& controller, const QString& strLink)
{
    return controller.OnLink(strLink);
}
