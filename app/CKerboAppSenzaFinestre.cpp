/*
 * Runs the program from start to end without a window: it reads the settings, looks for a running
 * instance, decides from the command line what to do and cleans up on exit. InitInstance goes
 * through AvvioComune first, since the decision needs its settings and the result of the search,
 * then picks a one-shot verb, the classic start or the wizard start. These lead to
 * ElaboraRigaComando, which hands an open request to the running instance or handles it here, and
 * keeps the exit status in m_nUscita. ExitInstance relies on m_bIstanzaTrovata to know whose
 * temporary folder it is.
 */
#include "CKerboAppSenzaFinestre.h"

#include "Archive.h"
#include "CConfermaAssociazioneSenzaFinestra.h"
#include "CLVRegistro.h"
#include "CRegistrazioneShellExt.h"
#include "CommandLineInfo.h"
#include "FloppyPath.h"
#include "FolderTree.h"
#include "InstanceChannel.h"
#include "PrivateRuntime.h"
#include "ProfileStore.h"
#include "Registry.h"
#include "StringTable.h"
#include "UiService.h"
#include "VerbLine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString chiaveKerbo = QStringLiteral("Software\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
const QString chiaveDir = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Dir");
const QString sezioneImpostazioni = QStringLiteral("Impostazioni");
constexpr int stringaTitolo = 128;

// A verb line other than "Apri": its handler runs and the program ends, without a window.
bool RigaDiUnVerbo(const QString& strRiga)
{
    return platform::VerbLine::isVerbLine(strRiga) && platform::VerbLine::field(strRiga, 0) != QStringLiteral("Apri");
}

}  // namespace

// The minimum counts the verb itself as field 0, so "EstraiScegli" with 2 needs the verb and an
// archive. The handlers are pointers to virtual members, so a call through them reaches the
// CKerboApp override when the object is one.
const QList<CKerboAppSenzaFinestre::Verbo>& CKerboAppSenzaFinestre::Verbi()
{
    using App = CKerboAppSenzaFinestre;
    static const QList<Verbo> verbi = {
        {"Estrai", 3, &App::VerboEstrai, true},
        {"EstraiPath", 3, &App::VerboEstraiPath, true},
        {"SmartEstrai", 3, &App::VerboSmartEstrai, true},
        {"SmartEstraiPath", 3, &App::VerboSmartEstraiPath, true},
        {"EstraiScegli", 2, &App::VerboEstraiScegli, false},
        {"EstraiTutti", 3, &App::VerboEstraiTutti, true},
        {"Archivia", 2, &App::VerboArchivia, true},
        {"ArchiviaPath", 2, &App::VerboArchiviaPath, true},
        {"ArchiviaPathInvia", 2, &App::VerboArchiviaPathInvia, true},
        {"Sposta2HD", 0, &App::VerboSposta2HD, false},
        {"Sposta2Floppy", 0, &App::VerboSposta2Floppy, false},
        {"Ripara", 2, &App::VerboRipara, false},
    };
    return verbi;
}

// Needs nothing but the arguments, so it can be asked before an application object exists.
// "Estrai" gives true and "Ripara" false, as their table entries say; an unknown verb falls out of
// the loop to true.
bool CKerboAppSenzaFinestre::RigaSenzaFinestre(const QStringList& aArgomenti)
{
    const QString strRiga = CommandLineInfo::RigaGrezza(aArgomenti);
    if (!RigaDiUnVerbo(strRiga))
        return false;
    const QString strVerbo = platform::VerbLine::field(strRiga, 0);
    for (const Verbo& verbo : Verbi())
        if (strVerbo == QLatin1String(verbo.nome))
            return verbo.bSenzaFinestre;
    return true;
}

CKerboAppSenzaFinestre::CKerboAppSenzaFinestre(QStringList argomenti)
    : m_aArgomenti(std::move(argomenti)), m_pProfilo(std::make_unique<platform::ProfileStore>())
{
    m_opzioni = COptions::Kerbo();
    PreparaCartellaTemporanea();
}

// Defined here, where InstanceClient and ProfileStore are complete types: the header only declares
// them, and unique_ptr needs the full type to delete.
CKerboAppSenzaFinestre::~CKerboAppSenzaFinestre() = default;

void CKerboAppSenzaFinestre::RimuoviAvanziDiInterruzioni() const
{
    // A run killed in the middle of a move to floppies, or of a delete, left copies behind:
    // staging folders in the private folder and a rewritten copy beside a recent archive.
    platform::PrivateRuntime::removeLeftoverScratchFolders();
    for (int i = 0; i < m_fileRecenti.Count(); ++i)
        if (!platform::FloppyPath::isOnFloppy(m_fileRecenti[i]))
            zip::Archive::removeLeftoverCopies(QFile::encodeName(m_fileRecenti[i]).toStdString());
}

void CKerboAppSenzaFinestre::PreparaCartellaTemporanea()
{
    QString strErrore;
    if (platform::PrivateRuntime::prepareBase(&strErrore)) {
        ImpostaCartellaTemporanea(platform::PrivateRuntime::temporaryFolder(),
                                  [] { platform::PrivateRuntime::prepareTemporaryFolder(); });
        platform::PrivateRuntime::prepareRuntimeFolder();
    } else {
        // Without a base folder no preparing function is passed, and the error text is kept for
        // InitInstance to show. A non-empty m_strErroreBase is what marks this start as refused.
        ImpostaCartellaTemporanea(platform::PrivateRuntime::temporaryFolder());
        m_strErroreBase = strErrore;
    }
}

bool CKerboAppSenzaFinestre::InitInstance()
{
    if (!m_strErroreBase.isEmpty()) {
        // Without a private folder there is nowhere safe for temporary files or the hand-over.
        platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                  StringTable::kerbo().text(stringaTitolo), m_strErroreBase);
        m_bIstanzaTrovata = true;  // leaves the refused folder alone at exit
        m_nUscita = UscitaFallita;
        return false;
    }
    std::int32_t nClassico = 0;
    std::int32_t nStartPage = 0;
    AvvioComune(nClassico, nStartPage);

    // 9. The request and the raw line.
    const CommandLineInfo info = CommandLineInfo::Parse(m_aArgomenti);
    m_strRigaComando = CommandLineInfo::RigaGrezza(m_aArgomenti);

    // 10. Decide.
    const bool bPercorsoSemplice = !m_strRigaComando.isEmpty() && !platform::VerbLine::isVerbLine(m_strRigaComando);
    // A plain path counts here only when no instance was found, so with KerboClassico 0 it goes to
    // the wizard. With an instance running it falls through to AvvioClassico at the end, whatever
    // KerboClassico says, and is handed over from there. The "?Apri" form follows KerboClassico in
    // both cases.
    const bool bApriAllAvvio =
        m_strRigaComando.left(5) == QStringLiteral("?Apri") ||
        (bPercorsoSemplice && !m_bIstanzaTrovata && info.m_nShellCommand == CommandLineInfo::FileOpen);
    m_bMostraStartPage = m_strRigaComando.isEmpty() && nStartPage == 1;

    // 11. A verb other than "Apri" takes the classic start, which shows it no window.
    if (RigaDiUnVerbo(m_strRigaComando)) {
        // Set directly because AvvioClassico is bypassed: in CKerboApp that would create the main
        // window.
        m_bClassico = true;
        return EseguiRigaVerbo();
    }
    if (m_strRigaComando.isEmpty() || bApriAllAvvio)
        return nClassico == 1 ? AvvioClassico() : AvvioWizard();
    return AvvioClassico();
}

void CKerboAppSenzaFinestre::AvvioComune(std::int32_t& nClassico, std::int32_t& nStartPage)
{
    // 1. The class library's settings root and its standard settings.
    m_pProfilo->getProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);
    m_fileRecenti.ReadList(*m_pProfilo);
    // Must follow ReadList, because leftover copies are looked for beside the recent files.
    RimuoviAvanziDiInterruzioni();

    // 2. A switch to the wizard under way means the old instance is still closing.
    CLVRegistro impostazioni;
    impostazioni.Open(chiaveImpostazioni, false);
    // The flag works once: it is cleared here and the search is skipped, so m_bIstanzaTrovata
    // stays false, nothing is handed over and the temporary folder is treated as this run's own.
    if (impostazioni.ReadDWORD(QStringLiteral("CambioKerbo"), true, 0) == 1)
        impostazioni.WriteDWORD(QStringLiteral("CambioKerbo"), 0);
    else
        CercaIstanza();

    // 4. Every-start integration and the option table; the file managers' menu once.
    CIntegrazioneShell(QCoreApplication::applicationFilePath()).IntegrazioneAvvio(DomandaAssociazione());
    m_opzioni.Carica(*m_pProfilo, sezioneImpostazioni);
    CRegistrazioneShellExt().RegistraAllAvvio(m_opzioni);

    // 5. The program path and folder.
    {
        CLVRegistro kerbo;
        kerbo.Open(chiaveKerbo, false);
        m_strPercorsoProgramma = kerbo.ReadString(QStringLiteral("PathExe"), false);
        // A path such as "/opt/kerbo/kerbo" gives "/opt/kerbo/". An empty one is handled apart,
        // because the appended slash would make the folder look known.
        m_strCartellaProgramma = m_strPercorsoProgramma.isEmpty()
                                     ? QString()
                                     : QFileInfo(m_strPercorsoProgramma).absolutePath() + QLatin1Char('/');
    }

    // 6. The remembered folders. 7. The messages between instances and views.
    LeggiCartelleRicordate();
    m_nMsgNuovaIstanza = QEvent::registerEventType();
    m_nMsgAggiornaStartPage = QEvent::registerEventType();
    m_nMsgAggiornaSkinPath = QEvent::registerEventType();

    // 8. Read from the key of step 2: on a first start it is missing and everything reads 0.
    nClassico = impostazioni.ReadDWORD(QStringLiteral("KerboClassico"), true, 0);
    ImpostaCompressione(impostazioni.ReadDWORD(QStringLiteral("Compressione"), true, -1));
    nStartPage = impostazioni.ReadDWORD(QStringLiteral("StartPage"), true, 1);
}

CIntegrazioneShell::DomandaAssociazione CKerboAppSenzaFinestre::DomandaAssociazione() const
{
    return CConfermaAssociazioneSenzaFinestra::Chiedi;
}

// The result of ElaboraRigaComando is not needed: a verb line ends the program in any case, and
// its outcome is in m_nUscita.
bool CKerboAppSenzaFinestre::EseguiRigaVerbo()
{
    CIntegrazioneShell(QCoreApplication::applicationFilePath()).RegistraTipoDocumento();
    m_strFormatoShellIDList = QStringLiteral("Shell IDList Array");
    bool bAperto = false;
    ElaboraRigaComando(bAperto);
    LasciaIstanza();
    return false;
}

// With no window, a request that was not handed over meets the ApriArchivio of this class, which
// fails, so a "?Apri" line then ends with status 1.
bool CKerboAppSenzaFinestre::AvvioClassico()
{
    m_bClassico = true;
    bool bAperto = false;
    ElaboraRigaComando(bAperto);
    LasciaIstanza();
    return false;
}

bool CKerboAppSenzaFinestre::AvvioWizard()
{
    m_bClassico = false;
    bool bAperto = false;
    ElaboraRigaComando(bAperto);
    LasciaIstanza();
    return false;
}

// Frees the connection only. m_bIstanzaTrovata keeps its value, because ExitInstance still has to
// know that the temporary folder belongs to the other instance.
void CKerboAppSenzaFinestre::LasciaIstanza()
{
    m_pIstanza.reset();
}

// True lets the caller go on with its start; false ends the run with m_nUscita as its status.
// bAperto becomes true once an archive of the line is taken on here, before it is known whether it
// opens.
bool CKerboAppSenzaFinestre::ElaboraRigaComando(bool& bAperto)
{
    bAperto = false;
    const QString& strRiga = m_strRigaComando;
    if (strRiga.isEmpty())
        return true;

    if (platform::VerbLine::isVerbLine(strRiga)) {
        const int nCampi = platform::VerbLine::fieldCount(strRiga);
        // Assumed wrong until a handler runs. An "Estrai" line with 2 fields is found in the table
        // but needs 3, so its handler is skipped, the sound still plays and the status stays 2.
        m_nUscita = UscitaRigaErrata;
        if (nCampi < 1)
            return false;
        const QString strVerbo = platform::VerbLine::field(strRiga, 0);
        if (strVerbo == QStringLiteral("Apri")) {
            m_nUscita = UscitaRiuscita;
            // Another instance works in another folder, and the recent files outlive this one.
            const QString strApri = platform::VerbLine::make(
                QStringLiteral("Apri"), {platform::FloppyPath::absolute(platform::VerbLine::field(strRiga, 1))});
            if (!InoltraRiga(strApri))
                return false;
            bAperto = true;
            const bool bRisultato = VerboApri(strApri);
            m_nMostra = Mostra::Ripristina;
            if (!bRisultato)
                m_nUscita = UscitaFallita;
            return bRisultato;
        }
        for (const Verbo& verbo : Verbi()) {
            if (strVerbo == QLatin1String(verbo.nome)) {
                if (nCampi >= verbo.nCampiMinimi)
                    m_nUscita = (this->*verbo.gestore)(strRiga) ? UscitaRiuscita : UscitaFallita;
                break;
            }
        }
        SuonoVerbo();
        return false;
    }

    const CommandLineInfo info = CommandLineInfo::Parse(m_aArgomenti);
    if (info.m_nShellCommand == CommandLineInfo::FileOpen) {
        QString strPercorso = strRiga;
        // An opening quote implies a closing one at the end: a quoted "/a b.zip" has 10
        // characters, and the 8 from position 1 are the bare path.
        if (strPercorso.startsWith(QLatin1Char('"')))
            strPercorso = strPercorso.mid(1, strPercorso.size() - 2);
        strPercorso = platform::FloppyPath::absolute(strPercorso);
        if (!InoltraRiga(platform::VerbLine::make(QStringLiteral("Apri"), {strPercorso})))
            return false;
        if (m_bClassico) {
            ApriArchivio(strPercorso);
        } else {
            m_bArchivioRigaComando = true;
            m_strArchivioRigaComando = strPercorso;
        }
        bAperto = true;
        return true;
    }
    // Options alone ask for nothing the program does.
    return true;
}

// In wizard mode nothing is opened yet: the path is stored for the wizard's start to use, and the
// verb counts as done.
bool CKerboAppSenzaFinestre::VerboApri(const QString& strRiga)
{
    const QString strPercorso = platform::VerbLine::field(strRiga, 1);
    if (m_bClassico)
        return ApriArchivio(strPercorso);
    m_bArchivioRigaComando = true;
    m_strArchivioRigaComando = strPercorso;
    return true;
}

bool CKerboAppSenzaFinestre::ApriArchivio(const QString& /*strPercorso*/)
{
    return false;
}

// A connection alone is not enough: the answering window's title must contain the program title,
// otherwise the client is dropped and the start goes on as if nothing were running.
void CKerboAppSenzaFinestre::CercaIstanza()
{
    auto pIstanza = std::make_unique<platform::InstanceClient>();
    // The title only once something answers: the string table is not read for nothing.
    if (pIstanza->connectTo(platform::PrivateRuntime::instanceSocketPath()) &&
        pIstanza->windowTitle().contains(StringTable::kerbo().text(stringaTitolo))) {
        m_pIstanza = std::move(pIstanza);
        m_bIstanzaTrovata = true;
    } else {
        m_pIstanza.reset();
        m_bIstanzaTrovata = false;
    }
}

// True means the caller must handle the line itself: there is no client, the file could not be
// written, or the announcement failed. The client is dropped after one attempt, so a second call
// in the same run returns true at once.
bool CKerboAppSenzaFinestre::InoltraRiga(const QString& strRiga)
{
    if (!m_pIstanza)
        return true;
    const QByteArray riga = strRiga.toUtf8();
    // Written whole and closed before the announcement, so the other side reads a full line.
    QSaveFile file(platform::PrivateRuntime::handOverFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(riga) != riga.size() || !file.commit()) {
        m_pIstanza.reset();
        return true;
    }
    // The length is in UTF-8 bytes, not characters: one "è" counts 2. The receiver drops the
    // request when it reads fewer bytes than announced.
    const bool bInviato = m_pIstanza->postNewInstance(riga.size());
    m_pIstanza->release();
    m_pIstanza.reset();
    // The other instance is gone if it could not take the request: handle it here.
    return !bInviato;
}

void CKerboAppSenzaFinestre::AggiungiFileRecente(const QString& strPercorso)
{
    m_fileRecenti.Add(strPercorso);
}

void CKerboAppSenzaFinestre::RimuoviPrimoFileRecente()
{
    m_fileRecenti.Remove(0);
}

// The list holds 4 entries, so a higher index, which the menu's range of recent file commands can
// produce, gives an empty string instead of reaching past them.
QString CKerboAppSenzaFinestre::FileRecente(int nIndice) const
{
    return nIndice < 4 ? m_fileRecenti[nIndice] : QString();
}

// The extraction folders are the values DirEstrai0 to DirEstrai4; names and count must match
// ScriviCartelleRicordate, or a folder is not found again at the next start.
void CKerboAppSenzaFinestre::LeggiCartelleRicordate()
{
    const platform::Registry::Batch lettura(platform::Registry::shared());
    CLVRegistro dir;
    dir.Open(chiaveDir, true);
    ImpostaDirApri(dir.ReadString(QStringLiteral("DirApri"), true));
    ImpostaDirNuovo(dir.ReadString(QStringLiteral("DirNuovo"), true));
    ImpostaDirAggiungi(dir.ReadString(QStringLiteral("DirAggiungi"), true));
    for (int i = 0; i < 5; ++i)
        ImpostaCartellaEstrazione(i, dir.ReadString(QStringLiteral("DirEstrai%1").arg(i), true));
}

void CKerboAppSenzaFinestre::ScriviCartelleRicordate()
{
    const platform::Registry::Batch scrittura(platform::Registry::shared());
    CLVRegistro dir;
    dir.Open(chiaveDir, true);
    dir.WriteString(QStringLiteral("DirApri"), DirApri());
    dir.WriteString(QStringLiteral("DirNuovo"), DirNuovo());
    dir.WriteString(QStringLiteral("DirAggiungi"), DirAggiungi());
    for (int i = 0; i < 5; ++i)
        dir.WriteString(QStringLiteral("DirEstrai%1").arg(i), CartellaEstrazione(i));
}

int CKerboAppSenzaFinestre::ExitInstance()
{
    // When the private folder was refused, InitInstance stopped before LeggiCartelleRicordate, so
    // writing now would replace the stored folders with ones that were not read.
    if (m_strErroreBase.isEmpty())
        ScriviCartelleRicordate();
    if (m_bIstanzaTrovata) {
        // The temporary folder belongs to the instance found at start.
        m_pIstanza.reset();
    } else {
        SvuotaCartellaTemporanea();
    }
    m_fileRecenti.WriteList(*m_pProfilo);
    return 0;
}

// The listed files go first and the list is then forgotten, so no name stays behind for something
// already deleted; the folder itself goes last.
void CKerboAppSenzaFinestre::SvuotaCartellaTemporanea()
{
    for (const QString& strFile : std::as_const(FileTemporanei()))
        platform::FolderTree::remove(strFile);
    DimenticaFileTemporanei();
    platform::PrivateRuntime::removeTemporaryFolder();
}

void CKerboAppSenzaFinestre::SuonoVerbo()
{
    platform::UiService::current().beep();
}
