/*
 * Runs the list's commands on the archive entries behind the selected rows. Raccogli turns rows
 * into entry indexes and folder paths, AggiungiIndici sets aside the entries whose information
 * cannot be read, and an operation object does the work. After a delete the totals are computed
 * again and the view is updated from the folder paths gathered beforehand. The document and the
 * view are held by reference and must outlive this object.
 */
#include "CComandiArchivio.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CFormatoRighe.h"
#include "CKerboDoc.h"
#include "COperazioneCommento.h"
#include "COperazioneEliminazione.h"
#include "COperazioneVerifica.h"
#include "CProprietaDialog.h"
#include "IVistaLista.h"
#include "Testi.h"
#include "UiService.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

platform::UiService& Ui()
{
    return platform::UiService::current();
}

QString Kb(std::uint64_t nByte)
{
    // Divides by 1024, so 1536 bytes read "1.50 Kb".
    return QString::asprintf("%.2lf Kb", static_cast<double>(nByte) / 1024.0);
}

}  // namespace

CComandiArchivio::CComandiArchivio(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

// --- Selection ---------------------------------------------------------------------------------

CComandiArchivio::Selezione CComandiArchivio::Raccogli(const QList<CElementoLista>& aRighe) const
{
    // File rows and folder contents are kept in separate lists so that the callers can give each
    // kind its own error text.
    Selezione selezione;
    for (const CElementoLista& riga : aRighe)
        if (!riga.IsCartella())
            selezione.aFile.append(riga.m_nIndice);
    for (const CElementoLista& riga : aRighe) {
        if (!riga.IsCartella())
            continue;
        // The row holds only the folder's own name, so the current folder goes in front: inside
        // "docs\" the row "img" becomes "docs\img\".
        const QString strCartella = m_doc.CartellaCorrente() + riga.m_strNome + QLatin1Char('\\');
        selezione.aCartelle.append(strCartella);
        selezione.aContenuto.append(m_doc.VociSotto(strCartella));
    }
    return selezione;
}

void CComandiArchivio::AggiungiIndici(const QList<int>& aDaSelezione, const QString& strErrore, QList<int>& aIndici,
                                      QStringList& aErrori) const
{
    for (int nIndice : aDaSelezione) {
        // Each unreadable entry adds its own copy of the message, so three of them lead to three
        // identical texts in aErrori.
        if (m_doc.Voce(nIndice))
            aIndici.append(nIndice);
        else
            aErrori.append(strErrore);
    }
}

// --- Delete ------------------------------------------------------------------------------------

void CComandiArchivio::Elimina()
{
    COperazioneEliminazione eliminazione(m_doc, CContestoApplicazione::Corrente());
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    // Noted before the delete, while the selection and the row count still belong together. It is
    // true when every row is selected; the test for an empty selection keeps an empty list, where
    // 0 equals 0, from counting as such.
    const bool bCartellaCorrente = !aRighe.isEmpty() && aRighe.size() == m_vista.NumeroRighe();
    const Selezione selezione = Raccogli(aRighe);
    QList<int> aIndici;
    QStringList aErrori;
    AggiungiIndici(selezione.aFile, QStringLiteral("Errore nei file Semplici"), aIndici, aErrori);
    AggiungiIndici(selezione.aContenuto, QStringLiteral("Errore nelle Dir"), aIndici, aErrori);
    // The question counts what will go; an entry that cannot be read is said after it.
    if (!eliminazione.ChiediConferma(aIndici))
        return;
    for (const QString& strErrore : std::as_const(aErrori))
        Ui().messageBox(platform::MessageIcon::None, CContestoApplicazione::Didascalia(), strErrore);

    // The person has already confirmed these indexes above, so the operation must not ask again.
    const CEsitoOperazione esito = eliminazione.Esegui(aIndici, COperazioneEliminazione::Conferma::NonChiedere);
    if (esito.Interrotta()) {
        // The document has closed its archive already.
        m_vista.ChiudiFinestra();
        return;
    }
    if (!esito.Riuscita())
        return;
    m_doc.CalcolaTotali(false);
    AggiornaDopoEliminazione(selezione.aCartelle, bCartellaCorrente);
}

bool CComandiArchivio::ChiediTaglio(Taglio& taglio) const
{
    const Selezione selezione = Raccogli(m_vista.RigheSelezionate());
    QStringList aErrori;
    AggiungiIndici(selezione.aFile, QStringLiteral("Errore nei file Semplici"), taglio.aIndici, aErrori);
    AggiungiIndici(selezione.aContenuto, QStringLiteral("Errore nelle Dir"), taglio.aIndici, aErrori);
    // The folder paths are replaced while the indexes above are appended, so the caller should
    // pass a fresh Taglio.
    taglio.aCartelle = selezione.aCartelle;
    // With no readable entry the result is false and the question is not asked.
    return !taglio.aIndici.isEmpty() &&
           COperazioneEliminazione(m_doc, CContestoApplicazione::Corrente()).ChiediTaglio(taglio.aIndici);
}

void CComandiArchivio::EliminaTagliati(const Taglio& taglio)
{
    const CEsitoOperazione esito = COperazioneEliminazione(m_doc, CContestoApplicazione::Corrente())
                                       .Esegui(taglio.aIndici, COperazioneEliminazione::Conferma::NonChiedere,
                                               COperazioneEliminazione::Rapporto::SoloFallimenti);
    if (esito.Interrotta()) {
        m_vista.ChiudiFinestra();
        return;
    }
    if (!esito.Riuscita())
        return;
    m_doc.CalcolaTotali(false);
    // Entries of a folder that were not pasted keep it.
    QStringList aVuote;
    // Looked up after the delete, so VociSotto gives what is left. If two of a folder's three
    // entries were pasted, one remains and the folder keeps its place in the tree.
    for (const QString& strCartella : taglio.aCartelle)
        if (m_doc.VociSotto(strCartella).isEmpty())
            aVuote.append(strCartella);
    // Passing false leaves the current folder in the tree, even when the cut took all its rows.
    AggiornaDopoEliminazione(aVuote, false);
}

void CComandiArchivio::AggiornaDopoEliminazione(const QStringList& aCartelle, bool bCartellaCorrente)
{
    // Without the tree there are no paths to remove from it, so resetting the subfolder and
    // refreshing the list is enough.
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
    // The tree and the list are refreshed once, after all the removals.
    m_vista.AggiornaAlbero();
    m_vista.AggiornaLista();
}

void CComandiArchivio::RimuoviCartelleVuote(const QString& strCartella)
{
    // A parent is empty when no file entry lies anywhere below it; the walk up stops at the
    // first parent that still holds one.
    QStringList aVuote;
    // Starting at size - 2 skips the trailing backslash. For "a\b\c\" the search begins at 4 and
    // finds 3, giving "a\b\", then finds 1, giving "a\", then finds nothing and stops. Because
    // nFine is above 0 inside the loop, nFine - 1 cannot become -1, which lastIndexOf would take
    // as the end of the string.
    for (qsizetype nFine = strCartella.lastIndexOf(QLatin1Char('\\'), strCartella.size() - 2); nFine > 0;
         nFine = strCartella.lastIndexOf(QLatin1Char('\\'), nFine - 1)) {
        const QString strGenitore = strCartella.left(nFine + 1);
        bool bVuota = true;
        for (int nIndice : m_doc.VociSotto(strGenitore)) {
            // Folder entries do not count as content: a parent that holds nothing but other
            // folders is still empty.
            if (!m_doc.IsCartella(nIndice)) {
                bVuota = false;
                break;
            }
        }
        if (!bVuota)
            break;
        aVuote.append(strGenitore);
    }
    // The nearest parent was collected first, so the deepest folder leaves the tree before the
    // ones that contain it.
    for (const QString& strVuota : aVuote)
        m_vista.RimuoviPercorso(strVuota);
}

// --- Test --------------------------------------------------------------------------------------

void CComandiArchivio::Verifica()
{
    const Selezione selezione = Raccogli(m_vista.RigheSelezionate());
    // The indexes go in without the readability filter used by the delete, files first and folder
    // contents after them. With nothing selected the operation gets an empty list.
    COperazioneVerifica(m_doc, CContestoApplicazione::Corrente())
        .Esegui(selezione.aFile + selezione.aContenuto, QStringLiteral("Risultato \n"));
}

// --- Comment -----------------------------------------------------------------------------------

void CComandiArchivio::Commento()
{
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    QString strSoggetto = Stringa(Testo::TuttoLoZip);
    // The index stays -1, with the whole archive as subject, when no row or more than one is
    // selected.
    int nIndice = -1;
    if (aRighe.size() == 1) {
        // A single folder row stands for the archive, with no subject.
        const CElementoLista& riga = aRighe.constFirst();
        nIndice = riga.m_nIndice;
        strSoggetto = riga.IsCartella() ? QString() : m_doc.NomeVoce(nIndice);
    }
    if (COperazioneCommento(m_doc, CContestoApplicazione::Corrente()).Esegui(nIndice, strSoggetto))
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
    // Stays null unless exactly one file row is selected and its information can be read. A folder
    // row, several rows, no row or an unreadable entry therefore show the figures of the whole
    // archive.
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
