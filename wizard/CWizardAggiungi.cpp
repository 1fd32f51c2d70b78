/*
 * Runs the add task: opens an archive, adds files to it and closes it at the end. The
 * constructor's page table drives it: a page's link runs OpenArchive or AddFiles and then fills
 * that page, while moving to a page first asks its check whether it may be shown. The actions
 * leave their outcome in the path and in three flags, and the Riempi methods turn these into text.
 * A path is needed before files can be added, and both the page check and AddFiles test for it.
 */
#include "CWizardAggiungi.h"

#include "CAggiuntaWizard.h"
#include "CKerboDoc.h"
#include "Testi.h"

namespace {

// Balloon heights, one for each key passed to MostraFumetto. The missing-archive text has two
// keys, as the page check and the link's action each show it.
enum : int { AltezzaMancaFile = 150, AltezzaErroreApertura = 200, AltezzaMancaFile2 = 100, AltezzaErroreSpam = 100 };

const char* const nonAperto = "Impossibile aprire il file specificato. Se si tratta di uno zip su dischi potrebbe "
                              "non essere il primo disco. Altrimenti il file potrebbe essere corrotto";
const char* const fileNonAggiunti = "Lumvane Kerbo non è riusciuto ad aggiungere i seguenti File :\n";
const char* const erroreAggiunta = "Si è verificato un errore nell'aggiunta dei file. I file scelti potrebbero "
                                   "essere corrotti o inesistenti. Impossibile proseguire.";

}  // namespace

CWizardAggiungi::CWizardAggiungi() : CWizardClass(QStringLiteral("Aggiungi"))
{
    const auto archivioScelto = Richiede([this] { return !m_strArchivio.isEmpty(); }, QStringLiteral("MancaFile"),
                                         Testo::AggiungiMancaFile, AltezzaMancaFile);
    ImpostaPagine({
        {QStringLiteral("aggiungiapri"), [this] { OpenArchive({}); }, {}, [this] { RiempiApri(); }},
        {QStringLiteral("aggiungiaggiungi"), [this] { AddFiles(); },
         [this, archivioScelto] {
             // Entering the page sets the flag to the check's result, so a page that may be shown
             // lists the entries instead of the error of an earlier add.
             m_bAggiuntaRiuscita = archivioScelto();
             return m_bAggiuntaRiuscita;
         },
         [this] { RiempiAggiungi(); }},
        {QStringLiteral("aggiungifine"),
         {},
         [this] {
             // The question is put only when no files were added; answering No keeps the end page
             // from being shown.
             return m_bFileAggiunti || Chiedi(platform::MessageIcon::Question, Stringa(Testo::TitoloAttenzione),
                                              Stringa(Testo::AggiungiNessunFile));
         },
         [this] { RiempiFine(); }},
    });
}

CWizardAggiungi::~CWizardAggiungi() = default;

void CWizardAggiungi::IniziaTask()
{
    m_strArchivio.clear();
    m_bFileAggiunti = false;
}

void CWizardAggiungi::ApriDaRigaComando(const QString& strPercorso)
{
    OpenArchive(strPercorso);
    RiempiAggiungi();
}

void CWizardAggiungi::Finish()
{
    CloseArchive();
}

void CWizardAggiungi::OpenArchive(const QString& strPercorso)
{
    // Set before the choice, and the path and document change only after it: a cancelled dialog
    // leaves the earlier archive in place.
    m_bAperto = true;
    const QString strScelto = ArchivioScelto(strPercorso);
    if (strScelto.isEmpty())
        return;
    m_strArchivio = strScelto;
    m_pDoc = std::make_unique<CKerboDoc>();
    // The path stays until the page says the opening failed.
    m_bAperto = ApriNelDocumento(*m_pDoc, strScelto, QStringLiteral("ErroreApertura"), AltezzaErroreApertura);
}

void CWizardAggiungi::AddFiles()
{
    // Stays true when the person cancels the choice of files, so the page goes on listing the
    // entries instead of showing an error.
    m_bAggiuntaRiuscita = true;
    if (m_strArchivio.isEmpty() || !m_pDoc) {
        MostraFumetto(QStringLiteral("MancaFile2"), Stringa(Testo::AggiungiMancaFile), AltezzaMancaFile2);
        m_bAggiuntaRiuscita = false;
        return;
    }
    const CAggiuntaWizard::Risultato risultato = CAggiuntaWizard::AddFiles(*m_pDoc);
    if (risultato.bSuPiuDischi) {
        MostraFumetto(QStringLiteral("ErroreSpam"), Stringa(Testo::ZipSuPiuDischi), AltezzaErroreSpam);
        m_bAggiuntaRiuscita = false;
        return;
    }
    if (!risultato.bScelti)
        return;
    // From here files were chosen, so both flags hold the outcome of this add, replacing that of
    // an earlier one.
    m_bFileAggiunti = risultato.bRiuscito;
    m_bAggiuntaRiuscita = risultato.bRiuscito;
    m_aNonLetti = risultato.aNonLetti;
}

void CWizardAggiungi::CloseArchive()
{
    ChiudiArchivio(m_pDoc.get());
}

void CWizardAggiungi::RiempiApri()
{
    QString strAperto;
    if (!m_strArchivio.isEmpty() && m_bAperto) {
        strAperto = QStringLiteral("Attualmente hai aperto ") + Html(m_strArchivio);
    } else if (!m_strArchivio.isEmpty()) {
        strAperto = QString::fromUtf8(nonAperto);
        // Forgetting the path only now lets the page report the failure once; after that the add
        // page's check finds no archive.
        m_strArchivio.clear();
    }
    RiempiPagina(QStringLiteral("aggiungiapri.htm"), {{QStringLiteral("APERTO"), strAperto}});
}

QString CWizardAggiungi::TestoFile() const
{
    if (m_bAggiuntaRiuscita)
        return ListaVoci(m_pDoc.get());
    if (m_aNonLetti.isEmpty())
        return QStringLiteral("<p>") + Html(QString::fromUtf8(erroreAggiunta)) + QStringLiteral("</p>");
    // Escaping comes before the line feeds become breaks below; the other way round the break tags
    // would show as text.
    QString strTesto = Html(QString::fromUtf8(fileNonAggiunti));
    for (const QString& strPercorso : m_aNonLetti)
        strTesto += Html(strPercorso) + QLatin1Char('\n');
    // Each name on a line of its own: in a page a line feed alone would run them together.
    return QStringLiteral("<p>") + strTesto.replace(QLatin1Char('\n'), QStringLiteral("<br>\n")) +
           QStringLiteral("</p>");
}

void CWizardAggiungi::RiempiAggiungi()
{
    RiempiPagina(QStringLiteral("aggiungiaggiungi.htm"), {{QStringLiteral("NOME"), Html(m_strArchivio)},
                                                          {QStringLiteral("FILES"), TestoFile()},
                                                          {QStringLiteral("ARCHIVIO"), Html(NomeFile(m_strArchivio))}});
}

void CWizardAggiungi::RiempiFine()
{
    RiempiPagina(QStringLiteral("aggiungifine.htm"),
                 {{QStringLiteral("NOME"), Html(m_strArchivio)}, {QStringLiteral("FILES"), ListaVoci(m_pDoc.get())}});
}
