/*
 * Takes the open archive to the floppy, or from the floppy to a folder, depending on where the
 * document is now. Either way the file is copied as it stands or, where a set of several disks is
 * involved, its entries are extracted to a working folder and added to a new archive. The document
 * is closed around this work, so failure paths restore its path and open it again. Steps that
 * differ between a command and a plain run test m_bComando.
 */
#include "CSpostamentoFloppy.h"

#include "CAttesa.h"
#include "CComandiFileArchivio.h"
#include "CContestoApplicazione.h"
#include "CCopiaFile.h"
#include "CEsitoOperazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "CSiNoTutti.h"
#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "IAggiornaFinestra.h"
#include "IInterazioneOperazione.h"
#include "Testi.h"

#include <QDir>
#include <QFileInfo>

namespace {

platform::UiService& Ui()
{
    return platform::UiService::current();
}

const QString radiceFloppy = QStringLiteral("A:\\");

}  // namespace

CSpostamentoFloppy::CSpostamentoFloppy(CKerboDoc& doc) : m_doc(doc) {}

// This is the constructor that receives a view and a window, and it sets m_bComando; code that
// uses either pointer tests that flag first.
CSpostamentoFloppy::CSpostamentoFloppy(CKerboDoc& doc, IVistaLista& vista, IAggiornaFinestra& finestra)
    : m_doc(doc), m_pVista(&vista), m_pFinestra(&finestra), m_bComando(true)
{
}

bool CSpostamentoFloppy::Esegui()
{
    return m_doc.SuFloppy() ? SuDisco() : SuFloppy();
}

// --- To the floppy -------------------------------------------------------------------------------

bool CSpostamentoFloppy::SuFloppy()
{
    if (!m_doc.ZipAperto())
        return Fallito(Testo::NonSpostatoSuiDischetti, Testo::TitoloErrore);
    const QString strNome = NomeArchivio();
    // Comes before the comparison below, which reads TotaleCompresso.
    m_doc.CalcolaTotali(false);
    // Headers and directory come on top of the compressed data: a file that cannot go on one
    // disk is spread over several all the same.
    if (m_doc.TotaleCompresso() <= nLimiteFloppy && DimensioneFile() <= nSpazioFloppy)
        return CopiaSuFloppy(strNome);
    // Reached when either limit is passed, the entries' compressed total or the size of the file
    // itself.
    return RicostruisciSuFloppy(strNome);
}

// Copies the closed file and opens the copy in its place. Two flags keep two failures apart: a
// copy refused or given up has already been put to the user, so it returns false without another
// message, while a copy that was made but will not open is reported.
bool CSpostamentoFloppy::CopiaSuFloppy(const QString& strNome)
{
    const QString strOrigine = m_doc.Percorso();
    const QString strBersaglio = radiceFloppy + strNome;
    bool bCopiato = false;
    bool bRiaperto = false;
    {
        const CAttesa attesa(m_doc.Interazione());
        m_doc.ChiudiZip(false);
        bCopiato = CopiaSulDischetto(strOrigine, strBersaglio);
        if (bCopiato) {
            // Riapri takes no path, so the document's own path has to be changed before it is
            // called.
            CambiaPercorso(strBersaglio);
            bRiaperto = m_doc.Riapri();
            if (!bRiaperto) {
                m_doc.ChiudiZip(true);
                CambiaPercorso(strOrigine);
            }
        }
        // Either nothing was copied or the copy would not open; in both cases the path is the
        // source's again, so the source is opened. bRiaperto stays false, since it speaks of the
        // copy alone.
        if (!bRiaperto)
            m_doc.Riapri();
    }
    AzzeraProgresso();
    if (!bRiaperto)
        return bCopiato ? Fallito(Testo::NonSpostatoSuiDischetti, Testo::TitoloErrore) : false;
    CContestoApplicazione::Corrente().AggiungiFileRecente(strBersaglio);
    SegnaNuovoPosto();
    MessaggioSpostatoSulFloppy();
    return true;
}

// False means that the user kept the file already there or stopped retrying. No overwrite question
// is asked when source and target are the same file.
bool CSpostamentoFloppy::CopiaSulDischetto(const QString& strOrigine, const QString& strBersaglio)
{
    if (!CCopiaFile::StessoFile(strOrigine, strBersaglio) && platform::FloppyDrive::current().exists(strBersaglio) &&
        CSiNoTutti::Rifiutata(m_doc.Interazione().ChiediSovrascrittura(strBersaglio)))
        return false;
    // There is no limit on the tries: the loop ends with a good copy or with an answer other than
    // Yes.
    while (!CCopiaFile::Copia(strOrigine, strBersaglio))
        if (Ui().messageBox(platform::MessageIcon::Question, Stringa(Testo::TitoloErroreScritturaFloppy),
                            Stringa(Testo::RiprovaCopiaSulFloppy),
                            platform::MessageButtons::YesNo) != platform::Answer::Yes)
            return false;
    return true;
}

// bCompleto tells whether the set was finished, esito how the extracting and adding went. Both
// good means success; a cancel returns without a message; a finished set with unread files names
// them; anything else gets the general failure text.
bool CSpostamentoFloppy::RicostruisciSuFloppy(const QString& strNome)
{
    const QString strOrigine = m_doc.Percorso();
    const QString strBersaglio = radiceFloppy + strNome;
    CEsitoOperazione esito(false);
    bool bCompleto = false;
    {
        const CAttesa attesa(m_doc.Interazione());
        bCompleto = ScriviSetSuFloppy(strNome, strBersaglio, esito);
    }
    AzzeraProgresso();
    if (bCompleto && esito) {
        MessaggioSpostatoSulFloppy();
        // The move already counts as done here: if the set cannot be opened, the call goes back to
        // the source by itself and the result is still true.
        MostraDopoRicostruzione(strOrigine, strBersaglio);
        return true;
    }
    if (esito.Annullata())
        return false;
    if (bCompleto && !esito.FileNonLetti().isEmpty()) {
        FileNonAggiunti(esito, platform::MessageIcon::Warning);
        return false;
    }
    return Fallito(Testo::NonSpostatoSuiDischetti, Testo::TitoloErrore);
}

bool CSpostamentoFloppy::ScriviSetSuFloppy(const QString& strNome, const QString& strBersaglio, CEsitoOperazione& esito)
{
    // Every entry must come out: a set without some of them would be no move.
    const QString strCartella = CartellaDiLavoro(strNome.size() > 4 ? strNome.chopped(4) : strNome);
    // The folder for "foto.zip" is named "foto", the last four characters being cut; a name of
    // four or fewer stays whole. If no folder could be made, EstraiIn returns a failed result, so
    // one check covers both cases.
    const CEsitoOperazione estratti = EstraiIn(strCartella);
    if (!estratti) {
        // Passed on so that the caller can tell a cancel from a failure.
        esito = estratti;
        RiapriSeChiuso();
        return false;
    }
    // The set is opened only if the source closed. The document's path has not been changed here,
    // so after a failure Riapri goes back to the source.
    if (!m_doc.ChiudiZip(false) || m_doc.ApriZip(strBersaglio, zip::OpenMode::createSpanned, 0) != CKerboDoc::Aperto) {
        m_doc.ChiudiZip(true);
        m_doc.Riapri();
        return false;
    }
    // The library writes the entries across the disks, asking for each through the prompts.
    esito = Riaggiungi(estratti, strCartella);
    // The set is complete once its directory is on the last disk: only then is the move done.
    const bool bCompleto = !esito.Interrotta() && m_doc.ChiudiZip(false);
    if (!bCompleto)
        m_doc.ChiudiZip(true);
    // After full success the document is left closed, and MostraDopoRicostruzione decides what to
    // open.
    if (!bCompleto || !esito)
        m_doc.Riapri();
    return bCompleto;
}

void CSpostamentoFloppy::MostraDopoRicostruzione(const QString& strOrigine, const QString& strBersaglio)
{
    // In a plain run the path still names the source, so reopening is enough.
    if (!m_bComando) {
        m_doc.Riapri();
        return;
    }
    // The window shows the set on the floppies, read from the last disk, which is in the drive.
    CContestoApplicazione::Corrente().AggiungiFileRecente(strBersaglio);
    CambiaPercorso(strBersaglio);
    if (m_doc.Riapri()) {
        SegnaNuovoPosto();
        return;
    }
    m_doc.ChiudiZip(true);
    CambiaPercorso(strOrigine);
    m_doc.Riapri();
}

// --- From the floppy -----------------------------------------------------------------------------

bool CSpostamentoFloppy::SuDisco()
{
    if (!m_doc.ZipAperto())
        return Fallito(Testo::NonSpostatoDalFloppy, Testo::TitoloErroreSpostamento);
    const QString strNome = NomeArchivio();
    if (m_bComando && m_doc.ModoDischi() == zip::MultiDisk::none) {
        // Copia gives no result to test here, so a changed path is the sign that the archive has a
        // new place.
        const QString strPrima = m_doc.Percorso();
        CComandiFileArchivio(m_doc, *m_pVista, *m_pFinestra).Copia();
        if (m_doc.Percorso() == strPrima)
            return false;
        SegnaNuovoPosto();
        return true;
    }

    const QString strCartella = CComandiFileArchivio::ScegliCartella(Testo::TitoloCartellaSpostamento);
    if (strCartella.isEmpty())
        return false;
    // Folder and name are joined with nothing between, so the folder must already end in a
    // separator.
    const QString strBersaglio = strCartella + strNome;
    if (QFileInfo::exists(strBersaglio) &&
        CSiNoTutti::Rifiutata(m_doc.Interazione().ChiediSovrascrittura(strBersaglio)))
        return false;
    // An archive on a single disk gets this far only in a plain run, as the command returned
    // above.
    if (m_doc.ModoDischi() == zip::MultiDisk::none)
        return CopiaSuDisco(strBersaglio);
    return RicostruisciSuDisco(strNome, strBersaglio);
}

bool CSpostamentoFloppy::CopiaSuDisco(const QString& strBersaglio)
{
    const QString strOrigine = m_doc.Percorso();
    bool bCopiato = false;
    {
        const CAttesa attesa(m_doc.Interazione());
        m_doc.ChiudiZip(false);
        bCopiato = CCopiaFile::Copia(strOrigine, strBersaglio);
        if (bCopiato)
            CambiaPercorso(strBersaglio);
        // Runs in both cases: it opens the new copy if the path was changed, otherwise the archive
        // on the floppy.
        m_doc.Riapri();
    }
    return bCopiato || Fallito(Testo::NonSpostatoDalFloppy, Testo::TitoloErroreSpostamento);
}

// bCreato tells whether the new archive was opened for writing, aggiunta how filling it went. The
// document stays on the new archive unless it was not created or the add was interrupted.
bool CSpostamentoFloppy::RicostruisciSuDisco(const QString& strNome, const QString& strBersaglio)
{
    const QString strFloppy = m_doc.Percorso();
    CEsitoOperazione aggiunta(false);
    bool bCreato = false;
    {
        const CAttesa attesa(m_doc.Interazione());
        bCreato = RiscriviSuDisco(strNome, strBersaglio, aggiunta);
    }
    AzzeraProgresso();
    // An interrupted add leaves a partial archive, which is removed here. When bCreato is false,
    // RiscriviSuDisco has already dealt with the document.
    if (bCreato && aggiunta.Interrotta())
        TornaSulFloppy(strFloppy, strBersaglio, true);
    if (!bCreato || aggiunta.Interrotta())
        return aggiunta.Annullata() ? false : Fallito(Testo::NonSpostatoDalFloppy, Testo::TitoloErroreSpostamento);
    // From here on the new archive exists and stays open even if some files could not be read, so
    // it is listed as recent before the result is tested.
    CContestoApplicazione::Corrente().AggiungiFileRecente(strBersaglio);
    if (aggiunta) {
        SegnaNuovoPosto();
        Ui().messageBox(platform::MessageIcon::Information, Stringa(Testo::TitoloSpostatoNellaCartella),
                        Stringa(Testo::SpostatoNellaCartella));
        return true;
    }
    if (!aggiunta.FileNonLetti().isEmpty()) {
        FileNonAggiunti(aggiunta, m_bComando ? platform::MessageIcon::Warning : platform::MessageIcon::Error);
        return false;
    }
    return Fallito(Testo::NonSpostatoDalFloppy, Testo::TitoloErroreSpostamento);
}

// Returns whether the new archive was created, not whether every entry went in; that is in esito.
// The extraction needs the floppy set open, so it comes before the document is closed and turned
// to the target.
bool CSpostamentoFloppy::RiscriviSuDisco(const QString& strNome, const QString& strBersaglio, CEsitoOperazione& esito)
{
    // The library asks for each disk as it reads it.
    const QString strCartella = CartellaDiLavoro(strNome);
    const CEsitoOperazione estratti = EstraiIn(strCartella);
    AzzeraProgresso();
    if (!estratti) {
        esito = estratti;
        RiapriSeChiuso();
        return false;
    }
    // Kept before CambiaPercorso overwrites it, as TornaSulFloppy needs it to go back.
    const QString strFloppy = m_doc.Percorso();
    m_doc.ChiudiZip(false);
    CambiaPercorso(strBersaglio);
    if (m_doc.ApriZip(strBersaglio, zip::OpenMode::create, 0) != CKerboDoc::Aperto) {
        // Nothing was made: a file of that name is still the one that was there.
        TornaSulFloppy(strFloppy, strBersaglio, false);
        return false;
    }
    esito = Riaggiungi(estratti, strCartella);
    return true;
}

// The order counts: the target is closed before it is removed, and the floppy's path is restored
// before Riapri, which would otherwise look for the target.
void CSpostamentoFloppy::TornaSulFloppy(const QString& strFloppy, const QString& strBersaglio, bool bTogliBersaglio)
{
    m_doc.ChiudiZip(true);
    // What the failed add left there is no archive of the entries.
    if (bTogliBersaglio)
        QFile::remove(strBersaglio);
    CambiaPercorso(strFloppy);
    m_doc.Riapri();
}

// --- Shared steps --------------------------------------------------------------------------------

QString CSpostamentoFloppy::NomeArchivio() const
{
    const QString& strPercorso = m_doc.Percorso();
    if (platform::FloppyPath::isOnFloppy(strPercorso))
        return platform::FloppyPath::fileName(strPercorso);
    // In "/home/a/foto.zip" the last slash is at 7, so the name starts at 8. Without a slash
    // lastIndexOf gives -1 and the whole text is the name.
    return strPercorso.mid(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

std::uint64_t CSpostamentoFloppy::DimensioneFile() const
{
    // An archive on the floppy fits on one.
    if (platform::FloppyPath::isOnFloppy(m_doc.Percorso()))
        return 0;
    return static_cast<std::uint64_t>(QFileInfo(m_doc.Percorso()).size());
}

// The path changes in this class go through here, so one run uses one of the document's two
// setters throughout.
void CSpostamentoFloppy::CambiaPercorso(const QString& strPercorso)
{
    if (m_bComando)
        m_doc.CambiaPercorso(strPercorso);
    else
        m_doc.ImpostaPercorso(strPercorso);
}

void CSpostamentoFloppy::SegnaNuovoPosto()
{
    // This test also guards m_pFinestra, which a plain run is not given.
    if (!m_bComando || !m_doc.ZipAperto())
        return;
    m_doc.Attacca(m_doc.Percorso());
    m_pFinestra->AggiornaTitolo();
}

// A document that is still open after a failed extraction is left as it is.
void CSpostamentoFloppy::RiapriSeChiuso()
{
    if (m_doc.ZipAperto())
        return;
    m_doc.ChiudiZip(true);
    m_doc.Riapri();
}

void CSpostamentoFloppy::AzzeraProgresso()
{
    if (m_bComando)
        CContestoApplicazione::Corrente().AzzeraProgresso();
}

// An empty folder name, the sign that CartellaDiLavoro failed, becomes a failed result without an
// extraction being tried.
CEsitoOperazione CSpostamentoFloppy::EstraiIn(const QString& strCartella)
{
    return strCartella.isEmpty() ? CEsitoOperazione(false) : m_doc.EstraiTutto(strCartella, false);
}

// The list to add is made from the extraction's own result. The new archive must already be open
// and the working folder still hold the files.
CEsitoOperazione CSpostamentoFloppy::Riaggiungi(const CEsitoOperazione& estratti, const QString& strCartella)
{
    return m_doc.AggiungiFile(CKerboDoc::DaRiaggiungere(estratti), true, strCartella,
                              CContestoApplicazione::Corrente().Compressione());
}

void CSpostamentoFloppy::MessaggioSpostatoSulFloppy()
{
    Ui().messageBox(platform::MessageIcon::Information, Stringa(Testo::TitoloOperazioneEseguita),
                    Stringa(Testo::SpostatoSulDischetto));
}

// Returns false every time, so a caller can show the message and give up in one statement.
bool CSpostamentoFloppy::Fallito(Testo::Id nTesto, Testo::Id nTitolo)
{
    Ui().messageBox(platform::MessageIcon::Warning, Stringa(nTitolo), Stringa(nTesto));
    return false;
}

void CSpostamentoFloppy::FileNonAggiunti(const CEsitoOperazione& esito, platform::MessageIcon icona)
{
    Ui().messageBox(icona, QStringLiteral("Attenzione"), COperazioneAggiunta::TestoNonAggiunti(esito));
}

// Makes an empty working folder and returns its path, or an empty string if that fails. The names
// "", "." and ".." are refused because the path would then be the temporary folder itself or its
// parent, which the removal below would delete with all it holds.
QString CSpostamentoFloppy::CartellaDiLavoro(const QString& strNome)
{
    const QString& strTemporanea = CContestoApplicazione::Corrente().CartellaTemporanea();
    if (strTemporanea.isEmpty() || strNome.isEmpty() || strNome == QLatin1String(".") || strNome == QLatin1String(".."))
        return {};
    const QString strCartella = strTemporanea + QLatin1Char('/') + strNome;
    // What an earlier move of an archive of that name left would go onto the disks too.
    QDir cartella(strCartella);
    // If the old folder cannot be fully removed the name is not used, since leftovers would be
    // mixed with the new entries.
    if (cartella.exists() && !cartella.removeRecursively())
        return {};
    return QDir().mkpath(strCartella) ? strCartella : QString();
}
