#include "CKerboApp.h"

#include "Archive.h"
#include "CAboutDlg.h"
#include "CAttendere.h"
#include "CAvvisoEstensione.h"
#include "CChildFrame.h"
#include "CComandoOpzioni.h"
#include "CGuida.h"
#include "CImpostazioniVista.h"
#include "CIntegrazioneShell.h"
#include "CKerboWizard.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "CRegistrazioneShellExt.h"
#include "CTrucchi.h"
#include "CWizardSposta.h"
#include "CommandLineInfo.h"
#include "FloppyPath.h"
#include "FolderTree.h"
#include "IdComandi.h"
#include "InstanceChannel.h"
#include "PrivateRuntime.h"
#include "ProfileStore.h"
#include "Shell.h"
#include "StringTable.h"
#include "UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

const QString chiaveKerbo = QStringLiteral("Software\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
const QString chiaveDir = QStringLiteral("SOFTWARE\\Lumvane\\Kerbo\\Dir");
const QString sezioneImpostazioni = QStringLiteral("Impostazioni");
constexpr int stringaTitolo = 128;

CKerboApp* g_pApp = nullptr;

}  // namespace

const QList<CKerboApp::Verbo>& CKerboApp::Verbi()
{
    static const QList<Verbo> verbi = {
        {"Estrai", 3, &CKerboApp::VerboEstrai},
        {"EstraiPath", 3, &CKerboApp::VerboEstraiPath},
        {"SmartEstrai", 3, &CKerboApp::VerboSmartEstrai},
        {"SmartEstraiPath", 3, &CKerboApp::VerboSmartEstraiPath},
        {"EstraiScegli", 2, &CKerboApp::VerboEstraiScegli},
        {"EstraiTutti", 3, &CKerboApp::VerboEstraiTutti},
        {"Archivia", 2, &CKerboApp::VerboArchivia},
        {"ArchiviaPath", 2, &CKerboApp::VerboArchiviaPath},
        {"ArchiviaPathInvia", 2, &CKerboApp::VerboArchiviaPathInvia},
        {"Sposta2HD", 0, &CKerboApp::VerboSposta2HD},
        {"Sposta2Floppy", 0, &CKerboApp::VerboSposta2Floppy},
    };
    return verbi;
}

CKerboApp::CKerboApp(QStringList argomenti)
    : m_aArgomenti(std::move(argomenti)), m_pProfilo(std::make_unique<platform::ProfileStore>())
{
    g_pApp = this;
    m_opzioni = COptions::Kerbo();
    PreparaCartellaTemporanea();
}

CKerboApp::~CKerboApp()
{
    CAvvisoEstensione::Imposta({});
    CImpostazioniVista::ImpostaLettoreOpzioni({});
    if (g_pApp == this)
        g_pApp = nullptr;
}

CKerboApp* CKerboApp::Istanza()
{
    return g_pApp;
}

void CKerboApp::RimuoviAvanziDiInterruzioni() const
{
    // A run killed in the middle of a move to floppies, or of a delete, left copies behind:
    // staging folders in the private folder and a rewritten copy beside a recent archive.
    platform::PrivateRuntime::removeLeftoverScratchFolders();
    for (int i = 0; i < m_fileRecenti.Count(); ++i)
        if (!platform::FloppyPath::isOnFloppy(m_fileRecenti[i]))
            zip::Archive::removeLeftoverCopies(QFile::encodeName(m_fileRecenti[i]).toStdString());
}

void CKerboApp::PreparaCartellaTemporanea()
{
    m_strCartellaTemporanea = platform::PrivateRuntime::temporaryFolder();
    QString strErrore;
    if (platform::PrivateRuntime::prepareBase(&strErrore)) {
        platform::PrivateRuntime::prepareTemporaryFolder();
        platform::PrivateRuntime::prepareRuntimeFolder();
    } else {
        m_strErroreBase = strErrore;
    }
}

int CKerboApp::ContaCampi(const QString& strRiga)
{
    auto nCampi = strRiga.count(QLatin1Char('?'));
    if (strRiga.endsWith(QLatin1Char('?')))
        --nCampi;
    return static_cast<int>(nCampi);
}

QString CKerboApp::LeggiCampo(const QString& strRiga, int nCampo)
{
    qsizetype nInizio = -1;
    for (int i = 0; i <= nCampo; ++i) {
        nInizio = strRiga.indexOf(QLatin1Char('?'), nInizio + 1);
        if (nInizio < 0)
            return {};
    }
    const auto nFine = strRiga.indexOf(QLatin1Char('?'), nInizio + 1);
    if (nFine < 0)
        return {};
    return strRiga.mid(nInizio + 1, nFine - nInizio - 1);
}

bool CKerboApp::InitInstance()
{
    if (!m_strErroreBase.isEmpty()) {
        // Without a private folder there is nowhere safe for temporary files or the hand-over.
        platform::UiService::current().messageBox(platform::MessageIcon::Error,
                                                  StringTable::kerbo().text(stringaTitolo), m_strErroreBase);
        m_bIstanzaTrovata = true;  // leaves the refused folder alone at exit
        m_nUscita = UscitaFallita;
        return false;
    }

    // 1. The class library's settings root and its standard settings.
    m_pProfilo->getProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);
    m_fileRecenti.ReadList(*m_pProfilo);
    RimuoviAvanziDiInterruzioni();

    // 2. A switch to the wizard under way means the old instance is still closing.
    CLVRegistro impostazioni;
    impostazioni.Open(chiaveImpostazioni, false);
    if (impostazioni.ReadDWORD(QStringLiteral("CambioKerbo"), true, 0) == 1)
        impostazioni.WriteDWORD(QStringLiteral("CambioKerbo"), 0);
    else
        CercaIstanza();

    // 4. Every-start integration and the option table; the file managers' menu once.
    CIntegrazioneShell(QCoreApplication::applicationFilePath()).IntegrazioneAvvio();
    m_opzioni.Carica(*m_pProfilo, sezioneImpostazioni);
    CRegistrazioneShellExt().RegistraAllAvvio(m_opzioni);
    // The options' switch puts the menu in place or takes it away at once.
    CAvvisoEstensione::Imposta([](bool bUsaShellExt, bool) {
        CRegistrazioneShellExt registrazione;
        if (bUsaShellExt && !registrazione.Registrata())
            registrazione.Registra();
        else if (!bUsaShellExt && registrazione.Registrata())
            registrazione.Deregistra();
    });

    // 5. The program path and folder.
    {
        CLVRegistro kerbo;
        kerbo.Open(chiaveKerbo, false);
        m_strPercorsoProgramma = kerbo.ReadString(QStringLiteral("PathExe"), false);
        m_strCartellaProgramma = m_strPercorsoProgramma.isEmpty()
                                     ? QString()
                                     : QFileInfo(m_strPercorsoProgramma).absolutePath() + QLatin1Char('/');
    }
    CGuida::ImpostaCartellaProgramma(m_strCartellaProgramma);

    // 6. The remembered folders. 7. The messages between instances and views.
    LeggiCartelleRicordate();
    m_nMsgNuovaIstanza = QEvent::registerEventType();
    m_nMsgAggiornaStartPage = QEvent::registerEventType();
    m_nMsgAggiornaSkinPath = QEvent::registerEventType();

    // 8. Read from the key of step 2: on a first start it is missing and everything reads 0.
    const std::int32_t nClassico = impostazioni.ReadDWORD(QStringLiteral("KerboClassico"), true, 0);
    m_nCompressione = impostazioni.ReadDWORD(QStringLiteral("Compressione"), true, -1);
    const std::int32_t nStartPage = impostazioni.ReadDWORD(QStringLiteral("StartPage"), true, 1);
    impostazioni.Close();

    // 9. The request and the raw line.
    const CommandLineInfo info = CommandLineInfo::Parse(m_aArgomenti);
    m_strRigaComando = CommandLineInfo::RigaGrezza(m_aArgomenti);

    // 10. Decide.
    const bool bPercorsoSemplice = !m_strRigaComando.isEmpty() && !m_strRigaComando.startsWith(QLatin1Char('?'));
    const bool bApriAllAvvio =
        m_strRigaComando.left(5) == QStringLiteral("?Apri") ||
        (bPercorsoSemplice && !m_bIstanzaTrovata && info.m_nShellCommand == CommandLineInfo::FileOpen);
    m_bMostraStartPage = m_strRigaComando.isEmpty() && nStartPage == 1;

    // 11.
    if (m_strRigaComando.isEmpty() || bApriAllAvvio)
        return nClassico == 1 ? AvvioClassico() : AvvioWizard();
    return AvvioClassico();
}

bool CKerboApp::AvvioClassico()
{
    m_bClassico = true;
    m_pMainFrame = std::make_unique<CMainFrame>();
    CImpostazioniVista::ImpostaLettoreOpzioni([this](const QString& strChiave) { return m_opzioni.Valore(strChiave); });
    m_pMainFrame->ImpostaGestoreApplicazione(this);
    m_pMainFrame->ImpostaFileRecenti([this](int nIndice) { return FileRecente(nIndice); });
    m_pMainFrame->ImpostaCartellaProgramma(m_strCartellaProgramma);
    if (!m_pMainFrame->Crea()) {
        m_pMainFrame.reset();
        return false;
    }
    connect(m_pMainFrame.get(), &CMainFrame::nuovaIstanza, this, &CKerboApp::RiceviNuovaIstanza);
    connect(m_pMainFrame.get(), &CMainFrame::startPageChiusa, this, [this] { m_pStartPage = nullptr; });
    CIntegrazioneShell(QCoreApplication::applicationFilePath()).RegistraTipoDocumento();
    m_strFormatoShellIDList = QStringLiteral("Shell IDList Array");

    bool bAperto = false;
    if (!ElaboraRigaComando(bAperto)) {
        m_pIstanza.reset();
        return false;
    }
    if (m_bMostraStartPage)
        m_pStartPage = m_pMainFrame->ApriStartPage();
    m_pMainFrame->Mostra(m_nMostra == Mostra::Ripristina);
    m_pMainFrame->IniziaAscolto(platform::PrivateRuntime::instanceSocketPath());
    // 9. After the listening starts: a request handed over meanwhile is not lost.
    CTrucchi::Mostra(false, m_pMainFrame.get());
    return true;
}

bool CKerboApp::AvvioWizard()
{
    m_bClassico = false;
    m_pWizard = std::make_unique<CKerboWizard>(m_strCartellaProgramma);
    m_pWizard->Sposta().ImpostaSpostamenti([this](CKerboDoc& doc) { return SpostaSuFloppy(doc); },
                                           [this](CKerboDoc& doc) { return SpostaSuDisco(doc); });
    bool bAperto = false;
    if (!ElaboraRigaComando(bAperto)) {
        m_pIstanza.reset();
        return false;
    }
    if (m_bArchivioRigaComando)
        m_pWizard->ImpostaArchivioRigaComando(m_strArchivioRigaComando);
    if (platform::UiService::current().runDialog(*m_pWizard) == CKerboWizard::Accepted)
        CambiaInClassico();
    return false;
}

bool CKerboApp::ElaboraRigaComando(bool& bAperto)
{
    bAperto = false;
    const QString& strRiga = m_strRigaComando;
    if (strRiga.isEmpty())
        return true;

    if (strRiga.startsWith(QLatin1Char('?'))) {
        const int nCampi = ContaCampi(strRiga);
        m_nUscita = UscitaRigaErrata;
        if (nCampi < 1)
            return false;
        const QString strVerbo = LeggiCampo(strRiga, 0);
        if (strVerbo == QStringLiteral("Apri")) {
            m_nUscita = UscitaRiuscita;
            // Another instance works in another folder, and the recent files outlive this one.
            const QString strApri =
                QStringLiteral("?Apri?") + platform::FloppyPath::absolute(LeggiCampo(strRiga, 1)) + QLatin1Char('?');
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
        if (strPercorso.startsWith(QLatin1Char('"')))
            strPercorso = strPercorso.mid(1, strPercorso.size() - 2);
        strPercorso = platform::FloppyPath::absolute(strPercorso);
        if (!InoltraRiga(QStringLiteral("?Apri?") + strPercorso + QLatin1Char('?')))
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

bool CKerboApp::VerboApri(const QString& strRiga)
{
    const QString strPercorso = LeggiCampo(strRiga, 1);
    if (m_bClassico)
        return ApriArchivio(strPercorso);
    m_bArchivioRigaComando = true;
    m_strArchivioRigaComando = strPercorso;
    return true;
}

bool CKerboApp::ApriArchivio(const QString& strPercorso)
{
    if (!m_bClassico || !m_pMainFrame)
        return false;
    return m_pMainFrame->ApriArchivio(strPercorso);
}

void CKerboApp::CercaIstanza()
{
    auto pIstanza = std::make_unique<platform::InstanceClient>();
    const QString strTitolo = StringTable::kerbo().text(stringaTitolo);
    if (pIstanza->connectTo(platform::PrivateRuntime::instanceSocketPath()) &&
        pIstanza->windowTitle().contains(strTitolo)) {
        m_pIstanza = std::move(pIstanza);
        m_bIstanzaTrovata = true;
    } else {
        m_pIstanza.reset();
        m_bIstanzaTrovata = false;
    }
}

bool CKerboApp::InoltraRiga(const QString& strRiga)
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
    const bool bInviato = m_pIstanza->postNewInstance(riga.size());
    m_pIstanza->release();
    m_pIstanza.reset();
    // The other instance is gone if it could not take the request: handle it here.
    return !bInviato;
}

void CKerboApp::RiceviNuovaIstanza(qint64 nLunghezza)
{
    QFile file(platform::PrivateRuntime::handOverFilePath());
    if (nLunghezza <= 0 || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray riga = file.read(nLunghezza);
    // A file shorter than announced is no complete request.
    if (riga.size() != nLunghezza)
        return;
    const QString strRiga = QString::fromUtf8(riga);
    if (LeggiCampo(strRiga, 0) != QStringLiteral("Apri"))
        return;
    ApriArchivio(LeggiCampo(strRiga, 1));
    if (m_pMainFrame)
        m_pMainFrame->PortaInPrimoPiano();
}

void CKerboApp::CambiaInWizard()
{
    CLVRegistro impostazioni;
    impostazioni.Open(chiaveImpostazioni, false);
    impostazioni.WriteDWORD(QStringLiteral("KerboClassico"), 0);
    impostazioni.WriteDWORD(QStringLiteral("CambioKerbo"), 1);
    impostazioni.Close();
    platform::Shell::current().startProgram(m_strPercorsoProgramma, {});
    if (m_pMainFrame) {
        m_pMainFrame->ChiudiFinestreArchivio();
        m_pMainFrame->close();
    }
    QCoreApplication::exit(1);
}

void CKerboApp::CambiaInClassico()
{
    CLVRegistro impostazioni;
    impostazioni.Open(chiaveImpostazioni, false);
    impostazioni.WriteDWORD(QStringLiteral("KerboClassico"), 1);
    impostazioni.Close();
    CLVRegistro kerbo;
    kerbo.Open(chiaveKerbo, false);
    platform::Shell::current().startProgram(kerbo.ReadString(QStringLiteral("PathExe"), false), {});
}

void CKerboApp::AggiungiFileRecente(const QString& strPercorso)
{
    m_fileRecenti.Add(strPercorso);
    if (m_pMainFrame && m_pStartPage)
        m_pMainFrame->AggiornaStartPage();
}

void CKerboApp::RimuoviPrimoFileRecente()
{
    m_fileRecenti.Remove(0);
    if (m_pMainFrame && m_pStartPage)
        m_pMainFrame->AggiornaStartPage();
}

IFinestraArchivio* CKerboApp::FinestraAperta(const QString& strPercorso) const
{
    return m_listaFileAperti.Trova(strPercorso);
}

void CKerboApp::AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra)
{
    m_listaFileAperti.Aggiungi(strPercorso, pFinestra);
}

void CKerboApp::RimuoviFileAperto(const QString& strPercorso)
{
    m_listaFileAperti.Rimuovi(strPercorso);
}

QString CKerboApp::FileRecente(int nIndice) const
{
    return nIndice < 4 ? m_fileRecenti[nIndice] : QString();
}

void CKerboApp::LeggiCartelleRicordate()
{
    CLVRegistro dir;
    dir.Open(chiaveDir, true);
    m_strDirApri = dir.ReadString(QStringLiteral("DirApri"), true);
    m_strDirNuovo = dir.ReadString(QStringLiteral("DirNuovo"), true);
    m_strDirAggiungi = dir.ReadString(QStringLiteral("DirAggiungi"), true);
    for (int i = 0; i < 5; ++i)
        m_strDirEstrai[i] = dir.ReadString(QStringLiteral("DirEstrai%1").arg(i), true);
}

void CKerboApp::ScriviCartelleRicordate()
{
    CLVRegistro dir;
    dir.Open(chiaveDir, true);
    dir.WriteString(QStringLiteral("DirApri"), m_strDirApri);
    dir.WriteString(QStringLiteral("DirNuovo"), m_strDirNuovo);
    dir.WriteString(QStringLiteral("DirAggiungi"), m_strDirAggiungi);
    for (int i = 0; i < 5; ++i)
        dir.WriteString(QStringLiteral("DirEstrai%1").arg(i), m_strDirEstrai[i]);
}

int CKerboApp::ExitInstance()
{
    if (m_strErroreBase.isEmpty())
        ScriviCartelleRicordate();
    if (m_bIstanzaTrovata) {
        // The temporary folder belongs to the instance found at start.
        m_pIstanza.reset();
    } else {
        SvuotaCartellaTemporanea();
    }
    m_fileRecenti.WriteList(*m_pProfilo);
    m_aAttese.clear();
    m_pWizard.reset();
    m_pMainFrame.reset();
    return 0;
}

void CKerboApp::SvuotaCartellaTemporanea()
{
    for (const QString& strFile : std::as_const(m_aFileTemporanei))
        platform::FolderTree::remove(strFile);
    m_aFileTemporanei.clear();
    platform::PrivateRuntime::removeTemporaryFolder();
}

void CKerboApp::MostraAttesa()
{
    QWidget* pFinestra = m_pMainFrame ? static_cast<QWidget*>(m_pMainFrame.get()) : m_pWizard.get();
    auto pAttesa = CAttendere::Crea(pFinestra);
    pAttesa->Mostra();
    m_aAttese.push_back(std::move(pAttesa));
}

void CKerboApp::NascondiAttesa()
{
    // Each show has its own dialog; one shown around several operations stays to the end.
    if (!m_aAttese.empty())
        m_aAttese.pop_back();
}

void CKerboApp::AzzeraProgresso()
{
    if (m_pMainFrame)
        m_pMainFrame->AzzeraProgresso();
}

bool CKerboApp::AggiornaComando(int nComando, CStatoComando& stato)
{
    if (nComando >= IdComandi::FileRecente1 && nComando <= IdComandi::FileRecente16) {
        stato.bAbilitato = !FileRecente(nComando - IdComandi::FileRecente1).isEmpty();
        return true;
    }
    switch (nComando) {
    case IdComandi::Wizard:
    case IdComandi::Informazioni:
    case IdComandi::Configura:
    case IdComandi::Trucchi:
    case IdComandi::TrucchiIniziale:
        stato.bAbilitato = true;
        return true;
    default:
        return false;
    }
}

bool CKerboApp::EseguiComando(int nComando)
{
    if (nComando >= IdComandi::FileRecente1 && nComando <= IdComandi::FileRecente16) {
        ApriFileRecente(nComando - IdComandi::FileRecente1);
        return true;
    }
    if (nComando == IdComandi::Informazioni) {
        CAboutDlg informazioni(m_strCartellaProgramma, m_pMainFrame.get());
        platform::UiService::current().runDialog(informazioni);
        return true;
    }
    switch (nComando) {
    case IdComandi::Configura:
        CComandoOpzioni(m_opzioni, m_pMainFrame.get(), QCoreApplication::applicationFilePath()).Esegui();
        return true;
    case IdComandi::Trucchi:
    case IdComandi::TrucchiIniziale:
        CTrucchi::Mostra(true, m_pMainFrame.get());
        return true;
    case IdComandi::Wizard:
        CambiaInWizard();
        return true;
    default:
        return false;
    }
}

void CKerboApp::ApriFileRecente(int nIndice)
{
    const QString strPercorso = FileRecente(nIndice);
    if (strPercorso.isEmpty())
        return;
    // An archive that no longer opens leaves the list, without a word to the start page.
    if (!ApriArchivio(strPercorso))
        m_fileRecenti.Remove(nIndice);
    if (m_pMainFrame)
        m_pMainFrame->AggiornaFileRecenti();
}

void CKerboApp::SuonoVerbo()
{
    platform::UiService::current().beep();
}
