/*
 * Runs clicks on "app:" links in a fixed order: task starts and their shortcuts, then "fine", then
 * the links of the current path. Starting a task points m_pCorrente at one of the paths; from then
 * on ResolveLink says what a name means and Esegui carries it out. Once "fine" has dropped the
 * current path, page links do nothing until a task starts again.
 */
#include "CWHtmlCtrl.h"

#include "CWizardClass.h"
#include "UiService.h"

#include <QUrl>

namespace {

struct LinkCompito {
    const char* avvio;
    const char* scorciatoia;  // on "rigacomando.htm"; none for the create task
    CWHtmlCtrl::Compito nCompito;
};

constexpr LinkCompito linkCompiti[] = {
    {"estrai", "comandoestrai", CWHtmlCtrl::Estrai},
    {"crea", nullptr, CWHtmlCtrl::Crea},
    {"sposta", "comandosposta", CWHtmlCtrl::Sposta},
    {"aggiungi", "comandoaggiungi", CWHtmlCtrl::Aggiungi},
};

}  // namespace

CWHtmlCtrl::CWHtmlCtrl(QWidget* pParent) : CHtmlCtrl(pParent)
{
    // Long paths have no blanks: they wrap anywhere instead of widening the page.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void CWHtmlCtrl::MostraPagina(const QString& strPercorso)
{
    Naviga(strPercorso);
    platform::UiService::current().pageShown(Titolo());
}

QString CWHtmlCtrl::PaginaMostrata() const
{
    return source().toLocalFile();
}

void CWHtmlCtrl::OnAppLink(const QString& strNome)
{
    CHtmlCtrl::OnAppLink(strNome);
    for (const LinkCompito& link : linkCompiti) {
        if (strNome == QLatin1String(link.avvio)) {
            IniziaCompito(link.nCompito);
            return;
        }
        if (link.scorciatoia && strNome == QLatin1String(link.scorciatoia)) {
            Scorciatoia(link.nCompito);
            return;
        }
    }
    if (strNome == QLatin1String("fine")) {
        Fine();
        return;
    }
    CPercorsoWizard::Risoluzione risoluzione;
    if (m_pCorrente && m_pCorrente->ResolveLink(strNome, risoluzione))
        Esegui(strNome, risoluzione);
}

void CWHtmlCtrl::IniziaCompito(Compito nCompito)
{
    CPercorsoWizard& percorso = m_aPercorsi[nCompito];
    // GoToIndex does not call PreparePage, so whatever the first page needs has to be done by
    // IniziaTask before the page is loaded.
    percorso.GoToIndex(0);
    if (percorso.Controller())
        percorso.Controller()->IniziaTask();
    m_pCorrente = &percorso;
    MostraPagina(m_strCartella + percorso.GetPageName(0));
}

void CWHtmlCtrl::Scorciatoia(Compito nCompito)
{
    CPercorsoWizard& percorso = m_aPercorsi[nCompito];
    m_pCorrente = &percorso;
    // A task of its own: nothing of an earlier one is carried over.
    if (CWizardClass* pController = percorso.Controller()) {
        // IniziaTask has to come first: it clears the task's state, and run second it could wipe
        // the archive just opened, as it would in CWizardAggiungi.
        pController->IniziaTask();
        pController->ApriDaRigaComando(m_strArchivioRigaComando);
    }
    // Jumps straight to the third page, again without PreparePage; the controller must have filled
    // that page in ApriDaRigaComando.
    percorso.GoToIndex(2);
    MostraPagina(m_strCartella + percorso.GetPageName(2));
}

void CWHtmlCtrl::Fine()
{
    MostraPagina(m_strCartella + QStringLiteral("index.htm"));
    if (m_pCorrente) {
        // The member is cleared before Finish runs, so a link handled during the closing finds no
        // current path; the local copy keeps the path for the call.
        CPercorsoWizard* pPercorso = m_pCorrente;
        m_pCorrente = nullptr;
        pPercorso->Finish();
    }
}

void CWHtmlCtrl::Esegui(const QString& strLink, const CPercorsoWizard::Risoluzione& risoluzione)
{
    switch (risoluzione.nAzione) {
    case CPercorsoWizard::Naviga:
        // A page the controller refuses leaves the pane where it is.
        if (m_pCorrente->GoToUrl(risoluzione.strUrl))
            MostraPagina(risoluzione.strUrl);
        break;
    case CPercorsoWizard::Chiama:
        if (risoluzione.gestore && m_pCorrente->Controller()) {
            // The handler's return value is not used: the page is loaded again whether the command
            // succeeded or not.
            risoluzione.gestore(*m_pCorrente->Controller(), strLink);
            // The handler rewrote the page's file: it is shown again.
            MostraPagina(PaginaMostrata());
        }
        break;
    case CPercorsoWizard::Nessuna:
        break;
    }
}
