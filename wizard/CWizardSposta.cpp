/*
 * Drives the three pages of the move task. OpenArchive loads the chosen archive into a fresh
 * document, MoveArchive hands that document to one of two move functions, and the path and result
 * flag they leave are what the page conditions test. The Riempi methods turn the same state into
 * page text.
 */
#include "CWizardSposta.h"

#include "CKerboDoc.h"
#include "CSpostamentoFloppy.h"
#include "Testi.h"

namespace {

constexpr int nAltezzaFumetto = 130;

bool SuFloppy(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuFloppy();
}

bool SuDisco(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuDisco();
}

}  // namespace

// Both directions start with moves built on CSpostamentoFloppy, so the task works before
// ImpostaSpostamenti is called. The page lambdas read the members when they run and so see the
// current state.
CWizardSposta::CWizardSposta() : CWizardClass(QStringLiteral("Sposta")), m_suFloppy(&SuFloppy), m_suDisco(&SuDisco)
{
    ImpostaPagine({
        {QStringLiteral("spostaapri"), [this] { OpenArchive({}); }, {}, [this] { RiempiApri(); }},
        {QStringLiteral("spostasposta"), [this] { MoveArchive(); },
         Richiede([this] { return !m_strArchivio.isEmpty(); }, QStringLiteral("MancaFile"), Testo::SpostaMancaFile,
                  nAltezzaFumetto),
         [this] { RiempiSposta(); }},
        {QStringLiteral("spostafine"),
         {},
         Richiede([this] { return m_bSpostato; }, QStringLiteral("NonSpostato"), Testo::SpostaNonSpostato,
                  nAltezzaFumetto),
         [this] { RiempiFine(); }},
    });
}

CWizardSposta::~CWizardSposta() = default;

// Replaces both moves together. Both must be callable: MoveArchive does not test them, and calling
// an empty std::function throws.
void CWizardSposta::ImpostaSpostamenti(Spostamento suFloppy, Spostamento suDisco)
{
    m_suFloppy = std::move(suFloppy);
    m_suDisco = std::move(suDisco);
}

void CWizardSposta::IniziaTask()
{
    m_strArchivio.clear();
    m_bSpostato = false;
}

void CWizardSposta::ApriDaRigaComando(const QString& strPercorso)
{
    OpenArchive(strPercorso);
    RiempiSposta();
}

void CWizardSposta::Finish()
{
    m_pDoc.reset();
}

void CWizardSposta::OpenArchive(const QString& strPercorso)
{
    // The old document and path go before the choice is made, so an empty choice leaves nothing
    // selected.
    m_pDoc = std::make_unique<CKerboDoc>();
    m_strArchivio.clear();
    const QString strScelto = ArchivioScelto(strPercorso);
    if (strScelto.isEmpty())
        return;
    m_strArchivio = strScelto;
    // A failed open drops the path again, so MoveArchive refuses it.
    if (!ApriNelDocumento(*m_pDoc, strScelto, QStringLiteral("ErroreApertura"), nAltezzaFumetto))
        m_strArchivio.clear();
}

void CWizardSposta::MoveArchive()
{
    if (!m_pDoc || m_strArchivio.isEmpty()) {
        MostraFumetto(QStringLiteral("MancaFile"), Stringa(Testo::SpostaMancaFile), nAltezzaFumetto);
        m_bSpostato = false;
        return;
    }
    // The document's place picks the direction: from a floppy to the hard disk, from elsewhere
    // onto floppies. Unita makes the same test to name the target.
    const Spostamento& sposta = m_pDoc->SuFloppy() ? m_suDisco : m_suFloppy;
    m_bSpostato = sposta(*m_pDoc);
}

QString CWizardSposta::Unita() const
{
    return m_pDoc && m_pDoc->SuFloppy() ? QStringLiteral("Disco Fisso") : QStringLiteral("Floppy");
}

void CWizardSposta::RiempiApri()
{
    const QString strNome = m_strArchivio.isEmpty()
                                ? QString()
                                : QStringLiteral("Attualmente hai selezionato il file ") + Html(m_strArchivio);
    RiempiPagina(QStringLiteral("spostaapri.htm"), {{QStringLiteral("NOME"), strNome}});
}

void CWizardSposta::RiempiSposta()
{
    RiempiPagina(QStringLiteral("spostasposta.htm"), {{QStringLiteral("NOME"), Html(m_strArchivio)},
                                                      {QStringLiteral("ARCHIVIO"), Html(NomeFile(m_strArchivio))},
                                                      {QStringLiteral("DRIVE"), Unita()}});
}

void CWizardSposta::RiempiFine()
{
    RiempiPagina(QStringLiteral("spostafine.htm"),
                 {{QStringLiteral("NOME"), Html(m_strArchivio)}, {QStringLiteral("DRIVE"), Unita()}});
}
