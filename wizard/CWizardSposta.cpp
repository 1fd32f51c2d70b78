#include "CWizardSposta.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CSpostamentoFloppy.h"
#include "TestiWizard.h"

using namespace TestiWizard;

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

CWizardSposta::CWizardSposta() : CWizardClass(QStringLiteral("Sposta")), m_suFloppy(&SuFloppy), m_suDisco(&SuDisco) {}

CWizardSposta::~CWizardSposta() = default;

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

bool CWizardSposta::OnLink(const QString& strLink)
{
    if (strLink == QLatin1String("spostaapri")) {
        OpenArchive({});
        RiempiApri();
    } else if (strLink == QLatin1String("spostasposta")) {
        MoveArchive();
        RiempiSposta();
    }
    return true;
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
    m_pDoc = std::make_unique<CKerboDoc>();
    m_strArchivio.clear();
    const QString strScelto = strPercorso.isEmpty() ? ScegliArchivio() : strPercorso;
    if (strScelto.isEmpty())
        return;
    m_strArchivio = strScelto;
    CContestoApplicazione::Corrente().ImpostaDirApri(CartellaDi(strScelto));
    if (!ApriDocumento(*m_pDoc, strScelto)) {
        MostraFumetto(QStringLiteral("ErroreApertura"), Stringa(ZipIlleggibile), nAltezzaFumetto);
        LasciaDocumento(*m_pDoc);
        m_strArchivio.clear();
        return;
    }
    SegnaAperto(*m_pDoc, strScelto);
}

void CWizardSposta::MoveArchive()
{
    if (!m_pDoc || m_strArchivio.isEmpty()) {
        MostraFumetto(QStringLiteral("MancaFile"), Stringa(SpostaMancaFile), nAltezzaFumetto);
        m_bSpostato = false;
        return;
    }
    const Spostamento& sposta = m_pDoc->SuFloppy() ? m_suDisco : m_suFloppy;
    m_bSpostato = sposta(*m_pDoc);
}

QString CWizardSposta::Unita() const
{
    return m_pDoc && m_pDoc->SuFloppy() ? QStringLiteral("Disco Fisso") : QStringLiteral("Floppy");
}

bool CWizardSposta::PreparePage(const QString& strUrl)
{
    const QString strPagina = NomePagina(strUrl);
    CalcolaCentro();
    if (strPagina == QLatin1String("spostaapri.htm")) {
        RiempiApri();
    } else if (strPagina == QLatin1String("spostasposta.htm")) {
        if (m_strArchivio.isEmpty()) {
            MostraFumetto(QStringLiteral("MancaFile"), Stringa(SpostaMancaFile), nAltezzaFumetto);
            return false;
        }
        RiempiSposta();
    } else if (strPagina == QLatin1String("spostafine.htm")) {
        if (!m_bSpostato) {
            MostraFumetto(QStringLiteral("NonSpostato"), Stringa(SpostaNonSpostato), nAltezzaFumetto);
            return false;
        }
        RiempiFine();
    }
    return true;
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
