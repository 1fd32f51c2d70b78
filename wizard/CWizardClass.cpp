/*
 * Holds what the wizard's tasks share: finding a page by its name, placing balloons, filling
 * pages, and opening and closing archives. OnLink runs a page's action and then its fill, without
 * asking the page's check; PreparePage asks the check and then fills, without the action. Both
 * walk the table that a task sets with ImpostaPagine. The folder from SetFolder must be in place
 * before pages are matched or filled, as the page files and "coord.ini" are found through it.
 */
#include "CWizardClass.h"

#include "CBalloonTip.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CMotivoErrore.h"
#include "COperazioneApertura.h"
#include "PrivateProfile.h"
#include "Testi.h"
#include "UiService.h"

#include <algorithm>

namespace {

// The profile functions' buffers for the section names and for one section.
constexpr int nDimensioneBuffer = 8192;

// Shown by ListaVoci for a missing document, an empty archive, or one that holds only folders.
const char* const nessunaVoce = "<p align=\"center\">Al momento non ci sono file nello zip</p>";

}  // namespace

CWizardClass::CWizardClass(QString strSezione) : m_strSezione(std::move(strSezione))
{
    // The size is in pixels, so the text keeps its proportion to the balloons' fixed width and
    // heights.
    m_font.setFamily(QStringLiteral("Verdana"));
    m_font.setPixelSize(16);
    m_font.setWeight(QFont::Bold);
}

CWizardClass::~CWizardClass() = default;

void CWizardClass::SetFolder(const QString& strCartella)
{
    m_strCartella = strCartella;
}

// Works by length alone and does not compare the beginnings, so the address must start with the
// folder. With "/w/pages" (8 characters) and "/w/pages/a.htm" (14), 6 are left, less 1 for the
// separator, which gives "a.htm". An address no longer than the folder gives an empty name.
QString CWizardClass::RelativeName(const QString& strUrl) const
{
    if (m_strCartella.isEmpty())
        return {};
    qsizetype nLunghezza = strUrl.size() - m_strCartella.size();
    if (!m_strCartella.endsWith(QLatin1Char('/')))
        --nLunghezza;
    return nLunghezza > 0 ? strUrl.right(nLunghezza) : QString();
}

QString CWizardClass::NomePagina(const QString& strUrl) const
{
    return RelativeName(strUrl).toLower();
}

void CWizardClass::Finish() {}

std::function<bool()> CWizardClass::Richiede(std::function<bool()> condizione, const QString& strChiave,
                                             Testo::Id nTesto, int nAltezza)
{
    // The returned function outlives this call, so it holds its own copies of the key and the
    // condition. The condition is tested at each call and sees the task's state at that moment.
    return [this, condizione = std::move(condizione), strChiave, nTesto, nAltezza] {
        if (condizione())
            return true;
        MostraFumetto(strChiave, Testo::Stringa(nTesto), nAltezza);
        return false;
    };
}

// The name must match in exact case. The action comes before the fill so that the page shows the
// new state. An unknown link does nothing and still returns true.
bool CWizardClass::OnLink(const QString& strLink)
{
    for (const Pagina& pagina : std::as_const(m_aPagine)) {
        if (pagina.strNome != strLink)
            continue;
        if (pagina.azione)
            pagina.azione();
        if (pagina.riempi)
            pagina.riempi();
        break;
    }
    return true;
}

// The address is lowered before the comparison, so the names in the table must be in lower case. A
// page that is not in the table may be shown and is left unfilled.
bool CWizardClass::PreparePage(const QString& strUrl)
{
    const QString strPagina = NomePagina(strUrl);
    CalcolaCentro();
    for (const Pagina& pagina : std::as_const(m_aPagine)) {
        if (strPagina != pagina.strNome + QLatin1String(".htm"))
            continue;
        if (pagina.pronta && !pagina.pronta())
            return false;
        if (pagina.riempi)
            pagina.riempi();
        break;
    }
    return true;
}

void CWizardClass::ApriDaRigaComando(const QString&) {}

QPoint CWizardClass::GetBalloonOffset(const QString& strSezione, const QString& strChiave) const
{
    using platform::PrivateProfile;
    // No separator is added here or in RiempiPagina, so the folder must end with "/".
    const QString strFile = m_strCartella + QStringLiteral("coord.ini");
    const QStringList aSezioni = PrivateProfile::sectionNames(strFile, nDimensioneBuffer);
    const auto itSezione = std::find_if(aSezioni.begin(), aSezioni.end(), [&strSezione](const QString& strNome) {
        return strNome.compare(strSezione, Qt::CaseInsensitive) == 0;
    });
    if (itSezione == aSezioni.end())
        return {};
    const QStringList aRighe = PrivateProfile::section(strFile, *itSezione, nDimensioneBuffer);
    // A key found is read as a number: with .x at -50 and .y at 20, a centre of 400,300 puts the
    // balloon at 350,320.
    return {PrivateProfile::toInt(PrivateProfile::value(aRighe, strChiave + QStringLiteral(".x"))),
            PrivateProfile::toInt(PrivateProfile::value(aRighe, strChiave + QStringLiteral(".y")))};
}

void CWizardClass::CalcolaCentro()
{
    // The pointer turns null when the window is destroyed; the last centre computed then stays in
    // use.
    if (!m_pFinestra)
        return;
    m_rcFinestra = m_pFinestra->frameGeometry();
    // The right and bottom edges lie just outside the window, as the screen rectangle has them.
    m_ptCentro = {(m_rcFinestra.left() + m_rcFinestra.left() + m_rcFinestra.width()) / 2,
                  (m_rcFinestra.top() + m_rcFinestra.top() + m_rcFinestra.height()) / 2};
}

bool CWizardClass::MostraFumetto(const QString& strChiave, const QString& strTesto, int nAltezza)
{
    // Where the window is now: it may have moved since the page was prepared.
    CalcolaCentro();
    const QPoint ptPunto = m_ptCentro + GetBalloonOffset(m_strSezione, strChiave);
    // The service hears only of a balloon that was really shown, under a name such as
    // "Aggiungi.MancaFile".
    if (!CBalloonTip::ShowBalloon(m_pFinestra, ptPunto, nLarghezzaFumetto, nAltezza, strTesto, m_font, ColoreFumetto()))
        return false;
    platform::UiService::current().balloonShown(m_strSezione + QLatin1Char('.') + strChiave, strTesto);
    return true;
}

bool CWizardClass::RiempiPagina(const QString& strPagina, const CLVModificaHtml::Valori& aValori) const
{
    return CLVModificaHtml::RiempiPagina(m_strCartella + strPagina, aValori);
}

QString CWizardClass::Html(const QString& strTesto)
{
    return strTesto.toHtmlEscaped();
}

QString CWizardClass::ListaVoci(const CKerboDoc* pDoc)
{
    QString strLista;
    QStringList aNomi;
    QList<int> aIndici;
    // A lone "*" finds every entry, in archive order.
    if (pDoc && pDoc->TrovaFile(QStringLiteral("*"), aNomi, aIndici)) {
        // The two lists run in parallel: the index at position i belongs to the name at position i
        // and tells whether the entry is a folder.
        for (qsizetype i = 0; i < aNomi.size(); ++i)
            if (!pDoc->IsCartella(aIndici.at(i)))
                strLista += QStringLiteral("<p align=\"center\">") + Html(aNomi.at(i)) + QStringLiteral("</p>");
    }
    return strLista.isEmpty() ? QString::fromUtf8(nessunaVoce) : strLista;
}

QString CWizardClass::NomeFile(const QString& strPercorso)
{
    // Without a "/" lastIndexOf gives -1, so the whole text is the file name, and CartellaDi
    // returns an empty folder. "/a/b.zip" splits into "/a/" and "b.zip".
    return strPercorso.mid(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CWizardClass::CartellaDi(const QString& strPercorso)
{
    return strPercorso.left(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CWizardClass::ScegliArchivio()
{
    return COperazioneApertura::ScegliArchivio(CContestoApplicazione::Corrente());
}

QString CWizardClass::ArchivioScelto(const QString& strPercorso)
{
    return strPercorso.isEmpty() ? ScegliArchivio() : strPercorso;
}

bool CWizardClass::ApriNelDocumento(CKerboDoc& doc, const QString& strArchivio, const QString& strChiave, int nAltezza)
{
    // The folder is remembered before the opening is tried, so a failed opening also moves the
    // place where the next dialog starts.
    CContestoApplicazione::Corrente().ImpostaDirApri(CartellaDi(strArchivio));
    if (!ApriDocumento(doc, strArchivio)) {
        MostraFumetto(strChiave, Testo::Stringa(Testo::ZipIlleggibile), nAltezza);
        LasciaDocumento(doc);
        return false;
    }
    SegnaAperto(doc, strArchivio);
    return true;
}

bool CWizardClass::ApriDocumento(CKerboDoc& doc, const QString& strPercorso, zip::OpenMode modo)
{
    // A failure shows in the page's balloon.
    return COperazioneApertura::ApriDocumento(doc, CContestoApplicazione::Corrente(), strPercorso, modo, false);
}

void CWizardClass::SegnaAperto(CKerboDoc& doc, const QString& strPercorso)
{
    CContestoApplicazione::Corrente().AggiungiFileRecente(strPercorso);
    doc.Attacca(strPercorso);
}

void CWizardClass::ChiudiArchivio(CKerboDoc* pDoc)
{
    if (!pDoc)
        return;
    // A failed closing is reported to the person, and the document is marked as not open all the
    // same. A null document means that the task has no archive yet.
    if (pDoc->ZipAperto() && !pDoc->ChiudiZip(false))
        CMotivoErrore::MostraChiusuraFallita();
    pDoc->SegnaAperto(false);
}

void CWizardClass::LasciaDocumento(CKerboDoc& doc)
{
    doc.Chiudi();
}

bool CWizardClass::Chiedi(platform::MessageIcon nIcona, const QString& strDidascalia, const QString& strTesto)
{
    return platform::UiService::current().messageBox(nIcona, strDidascalia, strTesto,
                                                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}
