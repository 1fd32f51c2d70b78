#include "CComandiArchivio.h"

#include "Archive.h"
#include "CCommento.h"
#include "CContestoApplicazione.h"
#include "CFormatoRighe.h"
#include "CKerboDoc.h"
#include "CProprietaDialog.h"
#include "IVistaLista.h"
#include "StringTable.h"
#include "UiService.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

platform::UiService& Ui()
{
    return platform::UiService::current();
}

QString Kb(std::uint64_t nByte)
{
    return QString::asprintf("%.2lf Kb", static_cast<double>(nByte) / 1024.0);
}

}  // namespace

CComandiArchivio::CComandiArchivio(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

// --- Selection ---------------------------------------------------------------------------------

CComandiArchivio::Selezione CComandiArchivio::Raccogli(const QList<CElementoLista>& aRighe) const
{
    Selezione selezione;
    for (const CElementoLista& riga : aRighe)
        if (!riga.IsCartella())
            selezione.aFile.append(riga.m_nIndice);
    for (const CElementoLista& riga : aRighe) {
        if (!riga.IsCartella())
            continue;
        const QString strCartella = m_doc.CartellaCorrente() + riga.m_strNome + QLatin1Char('\\');
        selezione.aCartelle.append(strCartella);
        selezione.aContenuto.append(m_doc.VociSotto(strCartella));
    }
    return selezione;
}

void CComandiArchivio::AggiungiIndici(const QList<int>& aDaSelezione, const QString& strErrore,
                                      QList<int>& aIndici) const
{
    for (int nIndice : aDaSelezione) {
        if (m_doc.Voce(nIndice))
            aIndici.append(nIndice);
        else
            Ui().messageBox(platform::MessageIcon::None, CContestoApplicazione::Didascalia(), strErrore);
    }
}

// --- Delete ------------------------------------------------------------------------------------

void CComandiArchivio::Elimina()
{
    if (Ui().messageBox(platform::MessageIcon::Question, Stringa(61260), Stringa(61259),
                        platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    if (m_doc.RifiutaSolaLettura() || m_doc.RifiutaMultiDisco())
        return;

    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    contesto.MostraAttesa();
    const bool bCartellaCorrente = !aRighe.isEmpty() && aRighe.size() == m_vista.NumeroRighe();
    const Selezione selezione = Raccogli(aRighe);

    QList<int> aIndici;
    AggiungiIndici(selezione.aFile, QStringLiteral("Errore nei file Semplici"), aIndici);
    AggiungiIndici(selezione.aContenuto, QStringLiteral("Errore nelle Dir"), aIndici);

    const bool bFallito = !m_doc.EliminaIndici(aIndici);
    contesto.NascondiAttesa();

    if (bFallito) {
        EliminazioneFallita();
        return;
    }
    Ui().messageBox(platform::MessageIcon::None, Stringa(61217), Stringa(61221));
    m_doc.CalcolaTotali(false);
    AggiornaDopoEliminazione(selezione.aCartelle, bCartellaCorrente);
}

void CComandiArchivio::EliminazioneFallita()
{
    // The document has closed its archive already.
    Ui().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61220));
    m_vista.ChiudiFinestra();
}

void CComandiArchivio::AggiornaDopoEliminazione(const QStringList& aCartelle, bool bCartellaCorrente)
{
    if (!m_vista.ModoAlbero()) {
        m_vista.AzzeraSottocartella();
        m_vista.AggiornaLista();
        return;
    }
    for (const QString& strCartella : aCartelle)
        m_vista.RimuoviPercorso(strCartella);
    // The root is never removed, even when it was emptied.
    if (bCartellaCorrente && !m_doc.CartellaCorrente().isEmpty()) {
        m_vista.RimuoviPercorso(m_doc.CartellaCorrente());
        RimuoviCartelleVuote(m_doc.CartellaCorrente());
    }
    m_vista.AggiornaAlbero();
    m_vista.AggiornaLista();
}

void CComandiArchivio::RimuoviCartelleVuote(const QString& strCartella)
{
    // A parent is empty when no file entry lies anywhere below it; the walk up stops at the
    // first parent that still holds one.
    QStringList aVuote;
    for (qsizetype nFine = strCartella.lastIndexOf(QLatin1Char('\\'), strCartella.size() - 2); nFine > 0;
         nFine = strCartella.lastIndexOf(QLatin1Char('\\'), nFine - 1)) {
        const QString strGenitore = strCartella.left(nFine + 1);
        bool bVuota = true;
        for (int nIndice : m_doc.VociSotto(strGenitore)) {
            if (!m_doc.IsCartella(nIndice)) {
                bVuota = false;
                break;
            }
        }
        if (!bVuota)
            break;
        aVuote.append(strGenitore);
    }
    for (const QString& strVuota : aVuote)
        m_vista.RimuoviPercorso(strVuota);
}

// --- Test --------------------------------------------------------------------------------------

void CComandiArchivio::Verifica()
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    contesto.MostraAttesa();
    const Selezione selezione = Raccogli(aRighe);
    QList<int> aIndici = selezione.aFile + selezione.aContenuto;
    if (aIndici.isEmpty())
        for (int i = 0; i < m_doc.NumeroFile(); ++i)
            aIndici.append(i);

    const CEsitoOperazione esito = m_doc.VerificaVoci(aIndici);
    contesto.NascondiAttesa();
    contesto.AzzeraProgresso();
    const bool bTuttiBuoni = esito.Riuscita();
    QString strRisultato = QStringLiteral("Risultato \n");
    for (const QString& strNome : esito.Falliti())
        strRisultato += strNome + QStringLiteral("  -  ") + Stringa(61229) + QStringLiteral("\r\n");

    if (bTuttiBuoni)
        Ui().messageBox(platform::MessageIcon::Information, Stringa(61238), Stringa(61228));
    else
        Ui().messageBox(platform::MessageIcon::Error, Stringa(61238), strRisultato);
}

// --- Comment -----------------------------------------------------------------------------------

void CComandiArchivio::Commento()
{
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    QString strSoggetto = Stringa(61265);
    int nIndice = -1;
    if (aRighe.size() == 1) {
        // A single folder row stands for the archive, with no subject.
        const CElementoLista& riga = aRighe.constFirst();
        nIndice = riga.m_nIndice;
        strSoggetto = riga.IsCartella() ? QString() : m_doc.NomeVoce(nIndice);
    }
    CCommento dialogo(strSoggetto, nIndice, &m_doc);
    if (Ui().runDialog(dialogo) == QDialog::Accepted)
        m_vista.AggiornaLista();
}

// --- Password ----------------------------------------------------------------------------------

void CComandiArchivio::Password()
{
    m_doc.ChiediPassword();
}

// --- Properties --------------------------------------------------------------------------------

void CComandiArchivio::Proprieta()
{
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    const zip::EntryInfo* pInfo =
        aRighe.size() == 1 && !aRighe.constFirst().IsCartella() ? m_doc.Voce(aRighe.constFirst().m_nIndice) : nullptr;
    const bool bFile = pInfo != nullptr;

    CProprietaDialog::Valori valori;
    if (bFile) {
        valori.strNome = QString::fromStdString(pInfo->name);
        valori.strOriginale = Kb(pInfo->uncompressedSize);
        valori.strCompressa = Kb(pInfo->compressedSize);
        valori.strPercentuale = CFormatoRighe::Percentuale(pInfo->compressedSize, pInfo->uncompressedSize);
        valori.strEtichetta = QStringLiteral("Data Ultima Modifica");
        valori.strValore = CFormatoRighe::Data(pInfo->dosDate, pInfo->dosTime);
    } else {
        valori.strNome = m_doc.Percorso();
        valori.strOriginale = Kb(m_doc.TotaleOriginale());
        valori.strCompressa = Kb(m_doc.TotaleCompresso());
        valori.strPercentuale = CFormatoRighe::Percentuale(m_doc.TotaleCompresso(), m_doc.TotaleOriginale());
        valori.strEtichetta = QStringLiteral("Totale files nello Zip");
        valori.strValore = QString::number(m_doc.NumeroFile());
    }
    CProprietaDialog dialogo(bFile, valori);
    Ui().runDialog(dialogo);
}
