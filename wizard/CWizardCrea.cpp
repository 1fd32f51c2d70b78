/*
 * Runs the create task: asks for a name, creates the archive, adds files and closes it. The page
 * table ties each link to its action and each page to its check and fill. CreateArchive sets the
 * path and the document together, and AddFiles needs both. The flag for chosen files decides
 * whether the end page asks about an empty zip and whether the add page lists entries.
 */
#include "CWizardCrea.h"

#include "CAggiuntaWizard.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "FileFilter.h"
#include "Testi.h"
#include "UiService.h"

namespace {

// Balloon heights, one for each key passed to MostraFumetto.
enum : int { AltezzaMancaFile = 100, AltezzaNonCreato = 200, AltezzaMancaFile2 = 200, AltezzaErroreSpam = 200 };

}  // namespace

CWizardCrea::CWizardCrea() : CWizardClass(QStringLiteral("Crea"))
{
    ImpostaPagine({
        {QStringLiteral("creaapri"), [this] { CreateArchive(); }, {}, [this] { RiempiApri(); }},
        {QStringLiteral("creaaggiungi"), [this] { AddFiles(); },
         Richiede([this] { return !m_strArchivio.isEmpty(); }, QStringLiteral("MancaFile"), Testo::CreaMancaFile,
                  AltezzaMancaFile),
         [this] { RiempiAggiungi(); }},
        {QStringLiteral("creafine"),
         {},
         [this] {
             // With files chosen the end page opens at once; otherwise the person must accept an
             // empty zip.
             return m_bFileScelti || Chiedi(platform::MessageIcon::Question, Stringa(Testo::TitoloZipVuoto),
                                            Stringa(Testo::CreaZipVuoto));
         },
         [this] { RiempiFine(); }},
    });
}

CWizardCrea::~CWizardCrea() = default;

// Clearing the path is enough to shut the add page and to make AddFiles refuse, whatever document
// is still held.
void CWizardCrea::IniziaTask()
{
    m_strArchivio.clear();
    m_bFileScelti = false;
}

void CWizardCrea::Finish()
{
    CloseArchive();
}

QString CWizardCrea::ScegliNome() const
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::SaveFile;
    // The filter is written as pairs of label and pattern split by "|" and ended by "||", and is
    // converted for Qt's dialog.
    richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
    richiesta.defaultSuffix = QStringLiteral("zip");
    richiesta.confirmOverwrite = true;
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    // An accepted dialog without a path counts as cancelled, so the caller has only the empty text
    // to test.
    return scelta.accepted && !scelta.paths.isEmpty() ? scelta.paths.first() : QString();
}

void CWizardCrea::CreateArchive()
{
    const QString strPercorso = ScegliNome();
    if (strPercorso.isEmpty())
        return;
    // The archive made before stays the task's until the new one exists: a failed creation
    // leaves the task as it was.
    auto pNuovo = std::make_unique<CKerboDoc>();
    if (!ApriDocumento(*pNuovo, strPercorso, zip::OpenMode::create)) {
        MostraFumetto(QStringLiteral("NonCreato"), Stringa(Testo::CreaNonCreato), AltezzaNonCreato);
        return;
    }
    m_pDoc = std::move(pNuovo);
    // The document is attached directly instead of through SegnaAperto, so a new archive does not
    // enter the recent files here.
    m_pDoc->Attacca(strPercorso);
    m_strArchivio = strPercorso;
}

void CWizardCrea::AddFiles()
{
    if (m_strArchivio.isEmpty() || !m_pDoc) {
        MostraFumetto(QStringLiteral("MancaFile2"), Stringa(Testo::CreaMancaFile2), AltezzaMancaFile2);
        return;
    }
    const CAggiuntaWizard::Risultato risultato = CAggiuntaWizard::AddFiles(*m_pDoc);
    if (risultato.bSuPiuDischi)
        MostraFumetto(QStringLiteral("ErroreSpam"), Stringa(Testo::ZipSuPiuDischi), AltezzaErroreSpam);
    // Records that files were chosen, not that they were added: bRiuscito is not looked at. A
    // later cancelled choice leaves the flag set.
    if (risultato.bScelti)
        m_bFileScelti = true;
}

void CWizardCrea::CloseArchive()
{
    ChiudiArchivio(m_pDoc.get());
}

void CWizardCrea::RiempiApri()
{
    const QString strNome =
        m_strArchivio.isEmpty() ? QString() : QStringLiteral("Attualmente hai scelto ") + Html(m_strArchivio);
    RiempiPagina(QStringLiteral("creaapri.htm"), {{QStringLiteral("NOME"), strNome}});
}

void CWizardCrea::RiempiAggiungi()
{
    // Until files are chosen the list stays blank, where ListaVoci would say that the zip has no
    // files. The end page calls ListaVoci without this condition.
    const bool bLista = m_bFileScelti && m_pDoc && m_pDoc->ZipAperto();
    RiempiPagina(QStringLiteral("creaaggiungi.htm"),
                 {{QStringLiteral("NOME"), Html(m_strArchivio)},
                  {QStringLiteral("ARCHIVIO"), Html(NomeFile(m_strArchivio))},
                  {QStringLiteral("FILES"), bLista ? ListaVoci(m_pDoc.get()) : QString()}});
}

void CWizardCrea::RiempiFine()
{
    RiempiPagina(QStringLiteral("creafine.htm"),
                 {{QStringLiteral("NOME"), Html(m_strArchivio)}, {QStringLiteral("FILES"), ListaVoci(m_pDoc.get())}});
}
