#include "CComandoAggiungi.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CFileDialogEx.h"
#include "CKerboDoc.h"
#include "IVistaLista.h"
#include "StringTable.h"
#include "UiService.h"

#include <QFileInfo>
#include <QSet>

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

}  // namespace

CComandoAggiungi::CComandoAggiungi(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

void CComandoAggiungi::Esegui()
{
    if (!m_doc.ZipAperto() || m_doc.RifiutaMultiDisco())
        return;
    QStringList aPercorsi;
    bool bMantieniPercorso = false;
    if (!ScegliFile(aPercorsi, bMantieniPercorso))
        return;
    if (VuoleUnire(aPercorsi))
        Unisci(aPercorsi.first());
    else
        Aggiungi(aPercorsi, bMantieniPercorso);
    AggiornaVista();
}

bool CComandoAggiungi::ScegliFile(QStringList& aPercorsi, bool& bMantieniPercorso)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    CFileDialogEx dialogo(QStringLiteral("Selezionare i Files da aggiungere :"),
                          QStringLiteral("Tutti i Files (*.*)|*.*||"), contesto.m_strDirAggiungi);
    m_vista.AccettaDrop(false);
    const bool bScelti = dialogo.DoModal();
    m_vista.AccettaDrop(true);
    if (!bScelti)
        return false;
    aPercorsi = dialogo.Percorsi();
    bMantieniPercorso = dialogo.m_nSalvaPercorso == 1;
    contesto.m_strDirAggiungi = QFileInfo(aPercorsi.first()).absolutePath();
    return true;
}

bool CComandoAggiungi::VuoleUnire(const QStringList& aPercorsi) const
{
    if (aPercorsi.size() != 1 || aPercorsi.first().right(4).compare(QStringLiteral(".zip"), Qt::CaseInsensitive) != 0)
        return false;
    return platform::UiService::current().messageBox(platform::MessageIcon::Question, Stringa(61237), Stringa(61236),
                                                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

void CComandoAggiungi::Unisci(const QString& strAltroZip)
{
    // A read-only archive takes nothing, merged or added.
    if (m_doc.RifiutaSolaLettura())
        return;
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const int nPrimaVoce = m_doc.NumeroFile();
    contesto.MostraAttesa();
    if (!m_doc.UnisciZip(strAltroZip).Riuscita()) {
        contesto.NascondiAttesa();
        contesto.AzzeraProgresso();
        platform::UiService::current().messageBox(platform::MessageIcon::Error, Stringa(61328), Stringa(61327));
        return;
    }
    contesto.AzzeraProgresso();
    AggiungiCartelleAlbero(nPrimaVoce);
    contesto.NascondiAttesa();
}

void CComandoAggiungi::Aggiungi(const QStringList& aPercorsi, bool bMantieniPercorso)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const int nPrimaVoce = m_doc.NumeroFile();
    contesto.MostraAttesa();
    const CEsitoOperazione esito = m_doc.AggiungiFile(aPercorsi, bMantieniPercorso, QString(), true);
    if (!esito && !esito.FileNonLetti().isEmpty())
        MostraFallimenti(esito.FileNonLetti());
    if (bMantieniPercorso)
        AggiungiCartelleAlbero(nPrimaVoce);
    contesto.NascondiAttesa();
    contesto.AzzeraProgresso();
}

void CComandoAggiungi::MostraFallimenti(const QStringList& aFalliti) const
{
    QString strTesto = Stringa(61342);
    for (const QString& strPercorso : aFalliti)
        strTesto += strPercorso + QLatin1Char('\n');
    platform::UiService::current().messageBox(platform::MessageIcon::Warning, QStringLiteral("Attenzione"), strTesto);
}

void CComandoAggiungi::AggiungiCartelleAlbero(int nPrimaVoce)
{
    // After a failure inside the library the archive is closed and the tree is left alone.
    if (!m_vista.ModoAlbero() || !m_doc.ZipAperto())
        return;
    QSet<QString> aggiunte;
    const int nVoci = m_doc.NumeroFile();
    for (int i = nPrimaVoce; i < nVoci; ++i) {
        if (!m_doc.Voce(i) || m_doc.IsCartella(i))
            continue;
        const QString strNome = m_doc.NomeVoce(i);
        const QString strCartella = strNome.left(strNome.lastIndexOf(QLatin1Char('\\')) + 1);
        if (strCartella.isEmpty() || aggiunte.contains(strCartella))
            continue;
        aggiunte.insert(strCartella);
        m_vista.AggiungiPercorso(strCartella);
    }
    m_vista.AggiornaAlbero();
}

void CComandoAggiungi::AggiornaVista()
{
    m_doc.CalcolaTotali(false);
    m_vista.AzzeraSottocartella();
    m_vista.AggiornaLista();
}
