/*
 * Keeps a page on disk filled with the name and sizes of one entry, shows it in the left pane, and
 * passes archive commands to the list of the window. A change of content goes through Riempi,
 * which looks up the page folder and fills the page; outside the constructor, Naviga then loads
 * the file, again if it is already shown. Both command methods return false until ImpostaLista has
 * given the pane a list.
 */
#include "CClassicLeftView.h"

#include "CCartellaPagine.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLVModificaHtml.h"
#include "CSitoProduttore.h"
#include "IdComandi.h"
#include "PrivateRuntime.h"
#include "Shell.h"

#include "Archive.h"
#include "EntryInfo.h"

namespace {
const char* const paginaVoce = "visclassica.htm";
}  // namespace

CClassicLeftView::CClassicLeftView(const QString& strCartellaProgramma, QWidget* pParent)
    : CHtmlCtrl(pParent), m_strCartellaProgramma(strCartellaProgramma)
{
    // Entry names are long paths without spaces: let them break anywhere in the narrow pane.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Riempi({}, {}, {});
}

QString CClassicLeftView::PercorsoPagina() const
{
    // Folder and name are joined as they are, so the stored folder must already end in a
    // separator.
    return m_strCartellaPagine + QLatin1String(paginaVoce);
}

QString CClassicLeftView::Dimensione(std::uint64_t nByte)
{
    // 1536 bytes give "1.5 Kb" and 50 bytes give "0.0 Kb": a small entry can look empty.
    return QString::asprintf("%.1f", static_cast<double>(nByte) / 1024.0) + QStringLiteral(" Kb");
}

bool CClassicLeftView::Riempi(const QString& strNome, const QString& strOriginale, const QString& strCompresso)
{
    // The folder is asked for afresh and stored before PercorsoPagina below reads it.
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("Pages"));
    // An entry name is text, not markup.
    return CLVModificaHtml::RiempiPagina(PercorsoPagina(), {{QStringLiteral("NOME"), strNome.toHtmlEscaped()},
                                                            {QStringLiteral("DIMORI"), strOriginale},
                                                            {QStringLiteral("DIMCOM"), strCompresso}});
}

void CClassicLeftView::MostraVoce(const CKerboDoc& doc, int nIndice)
{
    // An index for which the document has no entry empties the page, so the entry shown before
    // does not linger.
    if (const zip::EntryInfo* pInfo = doc.Voce(nIndice))
        Riempi(QString::fromStdString(pInfo->name), Dimensione(pInfo->uncompressedSize),
               Dimensione(pInfo->compressedSize));
    else
        Riempi({}, {}, {});
    Naviga(PercorsoPagina());
}

void CClassicLeftView::AzzeraPagina()
{
    Riempi({}, {}, {});
    Naviga(PercorsoPagina());
}

void CClassicLeftView::Ricarica()
{
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("Pages"));
    Naviga(PercorsoPagina());
}

bool CClassicLeftView::InstradaNavigazione(const QString& strDestinazione)
{
    // False lets the base class load the target in this pane. The "app:" and web routing of
    // CHtmlCtrl is not consulted.
    if (!strDestinazione.contains(CSitoProduttore::Indirizzo(), Qt::CaseInsensitive))
        return false;
    platform::Shell::current().openPath(CSitoProduttore::PaginaIniziale());
    // This comes back into InstradaNavigazione with the address of the local file.
    Naviga(platform::PrivateRuntime::temporaryFolder() + QStringLiteral("/tmphtm.htm"));
    return true;
}

bool CClassicLeftView::AggiornaComando(int nComando, CStatoComando& stato)
{
    return m_pLista && m_pLista->AggiornaComando(nComando, stato);
}

bool CClassicLeftView::EseguiComando(int nComando)
{
    if (!m_pLista)
        return false;
    switch (nComando) {
    case IdComandi::Estrai:
    case IdComandi::EstraiBarra:
        // Names keep their folders: nothing an earlier command left there is stripped.
        m_pLista->m_strSottocartella.clear();
        break;
    case IdComandi::Verifica:
    case IdComandi::VerificaBarra:
        // The pane stands for the whole archive.
        m_pLista->SelezionaTutto();
        break;
    default:
        break;
    }
    // The list tests whether the command is enabled and its answer is returned. The preparation
    // above is not undone when it refuses.
    return m_pLista->EseguiComando(nComando);
}

void CClassicLeftView::focusInEvent(QFocusEvent* pEvento)
{
    CHtmlCtrl::focusInEvent(pEvento);
    emit focusRicevuto();
}
