/*
 * Puts windows around the windowless start-up: it builds the classic main window or runs the
 * wizard as a dialog, and carries out the commands and verbs that ask through dialogs. The base
 * class calls AvvioClassico or AvvioWizard from InitInstance, and both let the base work through
 * the command line, whose open requests come back to ApriArchivio here in classic mode. A later
 * process reaches the running window through the hand-over file read by RiceviNuovaIstanza.
 * Switching modes stores settings and starts a new process instead of exchanging the windows in
 * place.
 */
#include "CKerboApp.h"

#include "CAboutDlg.h"
#include "CAvvisoEstensione.h"
#include "CChildFrame.h"
#include "CComandoOpzioni.h"
#include "CConfermaAssociazione.h"
#include "CEstrai.h"
#include "CGuida.h"
#include "CImpostazioniVista.h"
#include "CIntegrazioneShell.h"
#include "CKerboDoc.h"
#include "CKerboWizard.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "COperazioneRiparazione.h"
#include "CRegistrazioneShellExt.h"
#include "CSpostamentoFloppy.h"
#include "CTrucchi.h"
#include "CWizardSposta.h"
#include "IdComandi.h"
#include "PrivateRuntime.h"
#include "Shell.h"
#include "UiService.h"
#include "VerbLine.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const QString chiaveKerbo = QStringLiteral("Software\\Lumvane\\Kerbo");
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

CKerboApp* g_pApp = nullptr;

// Keeps the slash: "/dati/a.zip" has its last slash at 5, so the first 6 characters, "/dati/",
// come back. With no slash lastIndexOf gives -1 and the result is empty.
QString CartellaDi(const QString& strPercorso)
{
    return strPercorso.left(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

CKerboApp::CKerboApp(QStringList argomenti) : CKerboAppSenzaFinestre(std::move(argomenti))
{
    g_pApp = this;
    // The options' switch puts the menu in place or takes it away at once.
    CAvvisoEstensione::Imposta([](bool bUsaShellExt, bool) {
        // Acts only when the option and the current registration disagree. The lambda captures
        // nothing, so it does not depend on this object's lifetime.
        CRegistrazioneShellExt registrazione;
        if (bUsaShellExt && !registrazione.Registrata())
            registrazione.Registra();
        else if (!bUsaShellExt && registrazione.Registrata())
            registrazione.Deregistra();
    });
}

CKerboApp::~CKerboApp()
{
    CAvvisoEstensione::Imposta({});
    // The reader installed by AvvioClassico captures this object, so it has to be withdrawn before
    // m_opzioni is destroyed.
    CImpostazioniVista::ImpostaLettoreOpzioni({});
    if (g_pApp == this)
        g_pApp = nullptr;
}

CKerboApp* CKerboApp::Istanza()
{
    return g_pApp;
}

CIntegrazioneShell::DomandaAssociazione CKerboApp::DomandaAssociazione() const
{
    return CConfermaAssociazione::Chiedi;
}

// True means the window is up and listening, so the event loop is to run. False covers a window
// that could not be created and a command line that ends the run, such as one handed over to the
// running instance.
bool CKerboApp::AvvioClassico()
{
    m_bClassico = true;
    CGuida::ImpostaCartellaProgramma(m_strCartellaProgramma);
    m_pMainFrame = std::make_unique<CMainFrame>();
    CImpostazioniVista::ImpostaLettoreOpzioni([this](const QString& strChiave) { return m_opzioni.Valore(strChiave); });
    // The frame gets its command handler, recent files and program folder before Crea, so they are
    // in place while the window is being built.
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
    // The frame must exist by now, because an archive named on the line is opened at once through
    // ApriArchivio, which fails without it. After a false the frame is not shown, and ExitInstance
    // destroys it.
    if (!ElaboraRigaComando(bAperto)) {
        LasciaIstanza();
        return false;
    }
    if (m_bMostraStartPage)
        m_pStartPage = m_pMainFrame->ApriStartPage();
    // Ripristina is set by an "Apri" verb line; other starts leave Normale and pass false.
    m_pMainFrame->Mostra(ComandoMostra() == Mostra::Ripristina);
    m_pMainFrame->IniziaAscolto(platform::PrivateRuntime::instanceSocketPath());
    // 9. After the listening starts: a request handed over meanwhile is not lost.
    CTrucchi::Mostra(false, m_pMainFrame.get());
    return true;
}

// The whole dialog runs in here, so this returns false even after success: the main event loop is
// not needed.
bool CKerboApp::AvvioWizard()
{
    m_bClassico = false;
    CGuida::ImpostaCartellaProgramma(m_strCartellaProgramma);
    m_pWizard = std::make_unique<CKerboWizard>(m_strCartellaProgramma);
    m_pWizard->Sposta().ImpostaSpostamenti([this](CKerboDoc& doc) { return SpostaSuFloppy(doc); },
                                           [this](CKerboDoc& doc) { return SpostaSuDisco(doc); });
    bool bAperto = false;
    if (!ElaboraRigaComando(bAperto)) {
        LasciaIstanza();
        return false;
    }
    if (m_bArchivioRigaComando)
        m_pWizard->ImpostaArchivioRigaComando(m_strArchivioRigaComando);
    if (platform::UiService::current().runDialog(*m_pWizard) == CKerboWizard::Accepted)
        CambiaInClassico();
    return false;
}

bool CKerboApp::ApriArchivio(const QString& strPercorso)
{
    if (!m_bClassico || !m_pMainFrame)
        return false;
    return m_pMainFrame->ApriArchivio(strPercorso);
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
    if (platform::VerbLine::field(strRiga, 0) != QStringLiteral("Apri"))
        return;
    ApriArchivio(platform::VerbLine::field(strRiga, 1));
    // The window comes forward even when the archive did not open, since that result is not looked
    // at.
    if (m_pMainFrame)
        m_pMainFrame->PortaInPrimoPiano();
}

// Both values are stored and the key closed before the new process starts, because that process
// reads them in AvvioComune. KerboClassico 0 makes it choose the wizard, and CambioKerbo 1 makes
// it skip the search for a running instance, which could otherwise find this one still closing.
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

// CambioKerbo is left alone here: listening for other instances begins in AvvioClassico, not in
// the wizard's start, so there is no closing listener to avoid.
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
    CKerboAppSenzaFinestre::AggiungiFileRecente(strPercorso);
    // m_pStartPage goes back to null when the start page closes, so a closed page is not
    // refreshed.
    if (m_pMainFrame && m_pStartPage)
        m_pMainFrame->AggiornaStartPage();
}

void CKerboApp::RimuoviPrimoFileRecente()
{
    CKerboAppSenzaFinestre::RimuoviPrimoFileRecente();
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

// The base saves the settings and clears the temporary files while the windows still exist; they
// are destroyed after it.
int CKerboApp::ExitInstance()
{
    const int nUscita = CKerboAppSenzaFinestre::ExitInstance();
    m_pWizard.reset();
    m_pMainFrame.reset();
    return nUscita;
}

void CKerboApp::AzzeraProgresso()
{
    if (m_pMainFrame)
        m_pMainFrame->AzzeraProgresso();
}

bool CKerboApp::AggiornaComando(int nComando, CStatoComando& stato)
{
    if (nComando >= IdComandi::FileRecente1 && nComando <= IdComandi::FileRecente16) {
        // The id's distance from FileRecente1 is the list index. FileRecente gives an empty string
        // from index 4 on, so an id at distance 5 comes out disabled.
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

// The dialog starts from the archive's own folder and receives the address of strDestinazione,
// whose value is read again once it is accepted. Cancelling returns false, which ends the run with
// exit status 1.
bool CKerboApp::VerboEstraiScegli(const QString& strRiga)
{
    const QString strArchivio = platform::VerbLine::field(strRiga, 1);
    QString strDestinazione = CartellaDi(strArchivio);
    QStringList aRecenti;
    for (const QString& strRecente : CartelleEstrazione())
        if (!strRecente.isEmpty())
            aRecenti << strRecente;
    CEstrai dialogo(&strDestinazione, aRecenti);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;

    // Recorded before the extraction starts, so the chosen folder is kept even when the extraction
    // fails.
    AggiornaCartelleEstrazione(strDestinazione);
    CKerboDoc doc;
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strArchivio = strArchivio;
    richiesta.strDestinazione = strDestinazione;
    return EstraiPerVerbo(doc, richiesta).Riuscita();
}

bool CKerboApp::SpostaSuFloppy(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuFloppy();
}

bool CKerboApp::SpostaSuDisco(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuDisco();
}

bool CKerboApp::VerboRipara(const QString& strRiga)
{
    CKerboDoc doc;
    return COperazioneRiparazione(doc, *this).Esegui({platform::VerbLine::field(strRiga, 1)});
}
