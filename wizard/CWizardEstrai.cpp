/*
 * Runs the extract task: opens an archive, settles the destination folder, extracts and offers to
 * show the result. Each step opens the way to the next through the page checks: a path leads to
 * the destination page, a destination to the extraction page, and a successful extraction to the
 * end page. The destination is either proposed from the archive's name or chosen by the person,
 * and m_bProposta tells which; this decides whether another archive may replace it. The actions
 * repeat the checks they need, since a link runs without the page's check.
 */
#include "CWizardEstrai.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"
#include "FloppyPath.h"
#include "Shell.h"
#include "Testi.h"
#include "UiService.h"

#include <QFileInfo>

namespace {

// Balloon heights, one for each key passed to MostraFumetto. NonEstratto serves both the end
// page's check and a failed extraction.
enum : int {
    AltezzaMancaFile = 130,
    AltezzaMancaDir = 130,
    AltezzaNonEstratto = 100,
    AltezzaErrApertura = 170,
    AltezzaMancaFile2 = 200,
    AltezzaMancaDir2 = 200,
    AltezzaEstratto = 200
};

}  // namespace

CWizardEstrai::CWizardEstrai() : CWizardClass(QStringLiteral("Estrai"))
{
    // The conditions are run when a page is about to be shown, not here, so they see the current
    // state. "estraiesplora" is a link without a page: it has an action and nothing to fill.
    ImpostaPagine({
        {QStringLiteral("estraiapri"), [this] { OpenArchive({}); }, {}, [this] { RiempiApri(); }},
        {QStringLiteral("estraidove"), [this] { ChooseDestination(); },
         Richiede([this] { return !m_strArchivio.isEmpty(); }, QStringLiteral("MancaFile"), Testo::EstraiMancaFile,
                  AltezzaMancaFile),
         [this] { RiempiDove(); }},
        {QStringLiteral("estraiestrai"), [this] { Extract(); },
         Richiede([this] { return !m_strDestinazione.isEmpty(); }, QStringLiteral("MancaDir"), Testo::EstraiMancaDir,
                  AltezzaMancaDir),
         [this] { RiempiEstrai(); }},
        {QStringLiteral("estraiesplora"), [this] { Explore(); }, {}, {}},
        {QStringLiteral("estraifine"),
         {},
         Richiede([this] { return m_bEstratto; }, QStringLiteral("NonEstratto"), Testo::EstraiNonEstratto,
                  AltezzaNonEstratto),
         [this] { RiempiFine(); }},
    });
}

CWizardEstrai::~CWizardEstrai() = default;

// The proposal flag goes together with the destination, so the next archive opened gets a proposal
// of its own.
void CWizardEstrai::IniziaTask()
{
    m_strArchivio.clear();
    m_strDestinazione.clear();
    m_bProposta = false;
    m_bEstratto = false;
}

void CWizardEstrai::ApriDaRigaComando(const QString& strPercorso)
{
    OpenArchive(strPercorso);
    RiempiDove();
}

void CWizardEstrai::Finish()
{
    // The document goes but the path stays; an Extract after this finds no document and shows the
    // failure balloon.
    m_pDoc.reset();
}

void CWizardEstrai::OpenArchive(const QString& strPercorso)
{
    // The earlier archive is let go before the dialog opens, so cancelling leaves the task with no
    // archive. The add task does the opposite and keeps its own.
    if (!m_strArchivio.isEmpty()) {
        m_pDoc.reset();
        m_strArchivio.clear();
    }
    const QString strScelto = ArchivioScelto(strPercorso);
    if (strScelto.isEmpty())
        return;
    m_strArchivio = strScelto;
    m_pDoc = std::make_unique<CKerboDoc>();
    if (!ApriNelDocumento(*m_pDoc, strScelto, QStringLiteral("ErrApertura"), AltezzaErrApertura)) {
        // Without a path the destination page's check refuses, so a failed opening cannot be
        // carried further.
        m_strArchivio.clear();
        return;
    }
    // A folder chosen stays; one proposed follows the archive.
    if (m_strDestinazione.isEmpty() || m_bProposta) {
        m_strDestinazione = Proposta(strScelto);
        // No folder is proposed for an archive on a floppy; the destination is then empty and the
        // person has to choose one.
        m_bProposta = !m_strDestinazione.isEmpty();
    }
}

// The folder lies beside the archive: "/u/foto.zip" gives "/u/foto". Another ending is kept and
// extended, so "/u/dati.bak" gives "/u/dati.bak (estratto)", which cannot clash with the archive's
// own name. A file called just ".zip" takes the second way too, as cutting 4 characters would
// leave no name.
QString CWizardEstrai::Proposta(const QString& strArchivio)
{
    if (strArchivio.isEmpty() || platform::FloppyPath::isOnFloppy(strArchivio))
        return {};
    const QFileInfo archivio(strArchivio);
    QString strNome = archivio.fileName();
    if (strNome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) && strNome.size() > 4)
        strNome.chop(4);
    else
        strNome += QStringLiteral(" (estratto)");
    return archivio.absolutePath() + QLatin1Char('/') + strNome;
}

// A proposed folder often does not exist yet, so its parent is tried next. With "/u/foto" missing
// and "/u" present the dialog starts in "/u"; when neither exists it starts in the application's
// extraction folder.
QString CWizardEstrai::CartellaIniziale() const
{
    if (!m_strDestinazione.isEmpty()) {
        const QFileInfo destinazione(m_strDestinazione);
        if (destinazione.isDir())
            return m_strDestinazione;
        if (QFileInfo(destinazione.absolutePath()).isDir())
            return destinazione.absolutePath();
    }
    return CContestoApplicazione::Corrente().CartellaEstrazione(0);
}

void CWizardEstrai::ChooseDestination()
{
    if (m_strArchivio.isEmpty()) {
        MostraFumetto(QStringLiteral("MancaFile2"), Stringa(Testo::EstraiMancaFile2), AltezzaMancaFile2);
        return;
    }
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::Folder;
    richiesta.caption = Stringa(Testo::TitoloCartellaEstrazione);
    richiesta.directory = CartellaIniziale();
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    // Cancelling keeps the destination as it was, whether proposed or chosen.
    if (!scelta.accepted || scelta.paths.isEmpty())
        return;
    m_strDestinazione = scelta.paths.first();
    // From now on the folder is the person's choice, and OpenArchive keeps it when another archive
    // is opened.
    m_bProposta = false;
    contesto.AggiornaCartelleEstrazione(m_strDestinazione);
}

void CWizardEstrai::Extract()
{
    if (m_strArchivio.isEmpty()) {
        MostraFumetto(QStringLiteral("MancaFile2"), Stringa(Testo::EstraiMancaFile2), AltezzaMancaFile2);
        return;
    }
    if (m_strDestinazione.isEmpty()) {
        MostraFumetto(QStringLiteral("MancaDir2"), Stringa(Testo::EstraiMancaDir2), AltezzaMancaDir2);
        return;
    }
    // The order of the tests matters: EstraiDocumento uses the document without testing it for
    // null.
    if (m_pDoc && m_pDoc->ZipAperto() && EstraiDocumento()) {
        // The folder proposed is now one the person used.
        if (m_bProposta)
            CContestoApplicazione::Corrente().AggiornaCartelleEstrazione(m_strDestinazione);
        MostraFumetto(QStringLiteral("Estratto"),
                      QStringLiteral("Lo zip ") + m_strArchivio +
                          QStringLiteral("\nè stato correttamente estratto nella cartella\n") + m_strDestinazione,
                      AltezzaEstratto);
        m_bEstratto = true;
        return;
    }
    MostraFumetto(QStringLiteral("NonEstratto"), QStringLiteral("Impossibile estrarre lo zip"), AltezzaNonEstratto);
    // A failed attempt also withdraws an earlier success, and the end page's check refuses again.
    m_bEstratto = false;
}

bool CWizardEstrai::EstraiDocumento()
{
    // The balloons say how it went.
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = m_strDestinazione;
    // The outcome is reduced to success or not, which is all that Extract needs to pick its
    // balloon.
    return COperazioneEstrazione(*m_pDoc, CContestoApplicazione::Corrente()).Esegui(richiesta).Riuscita();
}

void CWizardEstrai::Explore()
{
    if (!m_strDestinazione.isEmpty())
        platform::Shell::current().openPath(m_strDestinazione);
}

void CWizardEstrai::RiempiApri()
{
    const QString strNome =
        m_strArchivio.isEmpty() ? QString() : QStringLiteral("Attualmente hai scelto lo zip ") + Html(m_strArchivio);
    RiempiPagina(QStringLiteral("estraiapri.htm"), {{QStringLiteral("NOME"), strNome}});
}

void CWizardEstrai::RiempiDove()
{
    QString strDove;
    // The proposal is tested first because a proposed folder is also a destination that is not
    // empty; in the other order it would be described as chosen. With neither, the text stays
    // blank.
    if (m_bProposta)
        strDove = QStringLiteral("Ti proponiamo la Cartella ") + Html(m_strDestinazione) +
                  QStringLiteral(", accanto allo Zip; puoi sceglierne un'altra");
    else if (!m_strDestinazione.isEmpty())
        strDove = QStringLiteral("Attualmente hai scelto la Cartella ") + Html(m_strDestinazione);
    RiempiPagina(QStringLiteral("estraidove.htm"), {{QStringLiteral("NOME"), Html(m_strArchivio)},
                                                    {QStringLiteral("ARCHIVIO"), Html(NomeFile(m_strArchivio))},
                                                    {QStringLiteral("DOVE"), strDove}});
}

void CWizardEstrai::RiempiEstrai()
{
    // The same page serves before and after the extraction, and only this message changes. OnLink
    // fills it after Extract has run, so it shows the new outcome.
    const QString strMessaggio = Stringa(m_bEstratto ? Testo::MessaggioEstratto : Testo::MessaggioNonEstratto);
    RiempiPagina(QStringLiteral("estraiestrai.htm"), {{QStringLiteral("NOME"), Html(m_strArchivio)},
                                                      {QStringLiteral("ARCHIVIO"), Html(NomeFile(m_strArchivio))},
                                                      {QStringLiteral("DIR"), Html(m_strDestinazione)},
                                                      {QStringLiteral("CARTELLA"), Html(m_strDestinazione)},
                                                      {QStringLiteral("MESSAGGIO"), Html(strMessaggio)}});
}

void CWizardEstrai::RiempiFine()
{
    RiempiPagina(QStringLiteral("estraifine.htm"), {{QStringLiteral("NOME"), Html(m_strArchivio)},
                                                    {QStringLiteral("DIR"), Html(m_strDestinazione)},
                                                    {QStringLiteral("CARTELLA"), Html(m_strDestinazione)}});
}
