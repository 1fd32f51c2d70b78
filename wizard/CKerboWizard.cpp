/*
 * Runs the wizard window: it builds the pane, the bar and four task controllers, then joins them
 * through one path of pages for each task. Avvia finds the page folder, shows the first page and
 * fills the paths from fixed tables; from then on links in the pane go through the paths to the
 * controllers, while the bar's links come back here as commands. The page folder is kept here and
 * also in the pane, the paths and the controllers, so a change of style has to reach them all. The
 * window ends through done, whichever way it is closed.
 */
#include "CKerboWizard.h"

#include "CAboutDlg.h"
#include "CCartellaPagine.h"
#include "CGuida.h"
#include "CLVModificaHtml.h"
#include "CLinkPagina.h"
#include "CTastiHtmlCtrl.h"
#include "CTestiHtml.h"
#include "CWHtmlCtrl.h"
#include "CWizScegliSkin.h"
#include "CWizardAggiungi.h"
#include "CWizardCrea.h"
#include "CWizardEstrai.h"
#include "CWizardSposta.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

// Q_INIT_RESOURCE declares the registration function where it is used: the global namespace.
static void RegistraRisorseWizard()
{
    Q_INIT_RESOURCE(wizard);
}

namespace {

// One page of a path: its file, where "indietro" and "avanti" lead, and the link of its own
// that calls the task's controller.
struct PaginaPercorso {
    // An empty indietro marks a first page, with nothing before it; a null link means that the
    // page gets no handler.
    const char* nome;
    const char* indietro;
    const char* avanti;
    const char* link;
};

const QList<PaginaPercorso>& Pagine(CWHtmlCtrl::Compito nCompito)
{
    // The last page names itself as avanti, so going forward from estraifine.htm stays there. The
    // row order gives the page numbers: estraiapri.htm is page 1.
    static const QList<PaginaPercorso> estrai = {
        {"estraiindex.htm", "", "estraiapri.htm", nullptr},
        {"estraiapri.htm", "estraiindex.htm", "estraidove.htm", "estraiapri"},
        {"estraidove.htm", "estraiapri.htm", "estraiestrai.htm", "estraidove"},
        {"estraiestrai.htm", "estraidove.htm", "estraifine.htm", "estraiestrai"},
        {"estraifine.htm", "estraiestrai.htm", "estraifine.htm", "estraiesplora"},
    };
    static const QList<PaginaPercorso> crea = {
        {"creaindex.htm", "", "creaapri.htm", nullptr},
        {"creaapri.htm", "creaindex.htm", "creaaggiungi.htm", "creaapri"},
        {"creaaggiungi.htm", "creaapri.htm", "creafine.htm", "creaaggiungi"},
        {"creafine.htm", "creaaggiungi.htm", "creafine.htm", nullptr},
    };
    static const QList<PaginaPercorso> sposta = {
        {"spostaindex.htm", "", "spostaapri.htm", nullptr},
        {"spostaapri.htm", "spostaindex.htm", "spostasposta.htm", "spostaapri"},
        {"spostasposta.htm", "spostaapri.htm", "spostafine.htm", "spostasposta"},
        {"spostafine.htm", "spostasposta.htm", "spostafine.htm", nullptr},
    };
    static const QList<PaginaPercorso> aggiungi = {
        {"aggiungiindex.htm", "", "aggiungiapri.htm", nullptr},
        {"aggiungiapri.htm", "aggiungiindex.htm", "aggiungiaggiungi.htm", "aggiungiapri"},
        {"aggiungiaggiungi.htm", "aggiungiapri.htm", "aggiungifine.htm", "aggiungiaggiungi"},
        {"aggiungifine.htm", "aggiungiaggiungi.htm", "aggiungifine.htm", nullptr},
    };
    switch (nCompito) {
    case CWHtmlCtrl::Estrai:
        return estrai;
    case CWHtmlCtrl::Crea:
        return crea;
    case CWHtmlCtrl::Sposta:
        return sposta;
    case CWHtmlCtrl::Aggiungi:
        break;
    }
    return aggiungi;
}

}  // namespace

CKerboWizard::CKerboWizard(const QString& strCartellaProgramma, QWidget* pParent)
    : QDialog(pParent), m_strCartellaProgramma(strCartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                              : strCartellaProgramma),
      m_pEstrai(std::make_unique<CWizardEstrai>()), m_pCrea(std::make_unique<CWizardCrea>()),
      m_pSposta(std::make_unique<CWizardSposta>()), m_pAggiungi(std::make_unique<CWizardAggiungi>())
{
    // The comparison is made after the default is filled in, so a given folder and the
    // application's own both end in exactly one added or existing slash.
    if (!m_strCartellaProgramma.endsWith(QLatin1Char('/')))
        m_strCartellaProgramma += QLatin1Char('/');
    setWindowTitle(caption());
    setFixedSize(CTestiHtml::Rettangolo(*this, 0, 0, 327, 252).size());

    m_pPannello = new CWHtmlCtrl(this);
    m_pPannello->setObjectName(QString::number(IDC_PANNELLO));
    m_pPannello->setGeometry(CTestiHtml::Rettangolo(*this, 4, 4, 319, 209));
    m_pPannello->setFrameShape(QFrame::StyledPanel);

    m_pBarra = new CTastiHtmlCtrl(this);
    m_pBarra->setObjectName(QString::number(IDC_BARRA));
    m_pBarra->setGeometry(CTestiHtml::Rettangolo(*this, 4, 216, 319, 33));
    connect(m_pBarra, &CTastiHtmlCtrl::comando, this, &CKerboWizard::Comando);
    connect(m_pBarra, &CTastiHtmlCtrl::cambioStile, this, &CKerboWizard::CambiaStile);

    for (CWizardClass* pController : Controller())
        pController->ImpostaFinestra(this);
}

// Defined here, where the controller classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
CKerboWizard::~CKerboWizard() = default;

// The order must match CWHtmlCtrl::Compito, because CostruisciPercorsi uses the task as an index:
// Sposta is 2 and gets the third controller.
QList<CWizardClass*> CKerboWizard::Controller() const
{
    return {m_pEstrai.get(), m_pCrea.get(), m_pSposta.get(), m_pAggiungi.get()};
}

// To choose the first page this must be called before Avvia, which looks at the flag once. The
// flag, not the text, decides, so even an empty path opens the command-line page.
void CKerboWizard::ImpostaArchivioRigaComando(const QString& strPercorso)
{
    m_bArchivioRigaComando = true;
    m_strArchivioRigaComando = strPercorso;
    m_pPannello->ImpostaArchivioRigaComando(strPercorso);
}

void CKerboWizard::Avvia()
{
    // Both execInteractive and openForLinks come through here; a second start would rebuild the
    // paths and jump back to the first page.
    if (m_bAvviato)
        return;
    m_bAvviato = true;
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("wizhtm"));
    // The pane needs its folder before the bar is shown, because the bar takes its own page from
    // the pane's folder.
    m_pPannello->SetFolder(m_strCartellaPagine);
    m_pBarra->ImpostaPannello(m_pPannello);
    m_pBarra->MostraBarra();
    if (m_bArchivioRigaComando) {
        // The marks are filled in before the page is shown, or the pane would show it without the
        // archive's name.
        RiempiRigaComando();
        m_pPannello->MostraPagina(m_strCartellaPagine + QStringLiteral("rigacomando.htm"));
    } else {
        m_pPannello->MostraPagina(m_strCartellaPagine + QStringLiteral("index.htm"));
    }
    CostruisciPercorsi();
    // The paths got the folder when they were built; this call is what gives it to the
    // controllers.
    ImpostaCartella(m_strCartellaPagine);
}

void CKerboWizard::CostruisciPercorsi()
{
    const QList<CWizardClass*> aController = Controller();
    for (const CWHtmlCtrl::Compito nCompito :
         {CWHtmlCtrl::Estrai, CWHtmlCtrl::Crea, CWHtmlCtrl::Sposta, CWHtmlCtrl::Aggiungi}) {
        CPercorsoWizard& percorso = m_pPannello->Percorso(nCompito);
        // A new path replaces the old one, so that page numbers start from 0 again.
        percorso = CPercorsoWizard(m_strCartellaPagine, aController.at(nCompito));
        int nIndice = 0;
        for (const PaginaPercorso& pagina : Pagine(nCompito)) {
            // The page's own number is kept because AddPage returns the next one, and the link
            // below belongs to the page just added. If a page is refused, the -1 returned is no
            // valid count, so the pages after it are refused too.
            const int nPagina = nIndice;
            nIndice = percorso.AddPage(nPagina, QString::fromLatin1(pagina.nome), QString::fromLatin1(pagina.indietro),
                                       QString::fromLatin1(pagina.avanti));
            if (pagina.link)
                percorso.AddLinkHandler(nPagina, QString::fromLatin1(pagina.link), &CPercorsoWizard::ChiamaController);
        }
    }
}

void CKerboWizard::ImpostaCartella(const QString& strCartella)
{
    // The folder must end in a slash, since page names are appended to it directly.
    m_strCartellaPagine = strCartella;
    m_pPannello->SetFolder(strCartella);
    for (const CWHtmlCtrl::Compito nCompito :
         {CWHtmlCtrl::Estrai, CWHtmlCtrl::Crea, CWHtmlCtrl::Sposta, CWHtmlCtrl::Aggiungi})
        m_pPannello->Percorso(nCompito).SetFolder(strCartella);
    for (CWizardClass* pController : Controller())
        pController->SetFolder(strCartella);
}

void CKerboWizard::RiempiRigaComando()
{
    // Escaped because the path goes into HTML: "R&D.zip" becomes "R&amp;D.zip". The test for the
    // drive uses the plain path: "A:\dati.zip" gives " disco Fisso", "C:\dati.zip" gives "
    // floppy".
    const QString strPercorso = m_strArchivioRigaComando.toHtmlEscaped();
    // Where the move goes: from drive A: to the fixed disk, from anywhere else to floppies.
    const QString strDove = m_strArchivioRigaComando.contains(QStringLiteral("A:\\")) ? QStringLiteral(" disco Fisso")
                                                                                      : QStringLiteral(" floppy");
    CLVModificaHtml::RiempiPagina(m_strCartellaPagine + QStringLiteral("rigacomando.htm"),
                                  {{QStringLiteral("FILE"), strPercorso},
                                   {QStringLiteral("RFILE"), strPercorso},
                                   {QStringLiteral("AFILE"), strPercorso},
                                   {QStringLiteral("SFILE"), strPercorso},
                                   {QStringLiteral("DOVE"), strDove}});
}

void CKerboWizard::Comando(int nComando)
{
    switch (nComando) {
    case CTastiHtmlCtrl::ID_OK:
        accept();
        break;
    case CTastiHtmlCtrl::ID_ANNULLA:
        reject();
        break;
    case CTastiHtmlCtrl::ID_INFORMAZIONI: {
        CAboutDlg informazioni(m_strCartellaProgramma, this);
        platform::UiService::current().runDialog(informazioni);
        break;
    }
    case CTastiHtmlCtrl::ID_GUIDA:
        CGuida::Apri(m_strCartellaProgramma);
        break;
    default:
        break;
    }
}

void CKerboWizard::CambiaStile()
{
    CWizScegliSkin dialogo(this);
    // The dialog accepts only a choice that differs from the stored one, so choosing the same
    // style again reloads nothing.
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return;
    ImpostaCartella(CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("Wizhtm")));
    // The shown page's title serves as its file name: "estraiapri" becomes "estraiapri.htm", while
    // "Index.HTM" stays as it is.
    QString strPagina = m_pPannello->Titolo();
    if (!strPagina.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        strPagina += QStringLiteral(".htm");
    // The command-line page of the new folder has its own marks to fill, and must have them filled
    // before it may be shown below.
    if (m_bArchivioRigaComando)
        RiempiRigaComando();
    // A title spelled otherwise than the file still finds it.
    m_pPannello->MostraPagina(m_strCartellaPagine + CCartellaPagine::NomeSulDisco(m_strCartellaPagine, strPagina));
}

// Number 168 reads ":/wizard/168.htm"; a number with no resource gives an empty array. Registering
// first makes the resources reachable even when they are linked from a static library.
QByteArray CKerboWizard::RisorsaHtml(int nRisorsa)
{
    RegistraRisorseWizard();
    QFile risorsa(QStringLiteral(":/wizard/%1.htm").arg(nRisorsa));
    return risorsa.open(QIODevice::ReadOnly) ? risorsa.readAll() : QByteArray();
}

QString CKerboWizard::caption() const
{
    return QStringLiteral("Lumvane Kerbo Wizard");
}

QString CKerboWizard::transcriptText() const
{
    return m_pPannello->Titolo();
}

int CKerboWizard::execInteractive()
{
    Avvia();
    return exec();
}

int CKerboWizard::applyAnswer(const platform::DialogAnswer& answer)
{
    // Every answer other than Ok counts as Cancel.
    if (answer.button == platform::Answer::Ok)
        accept();
    else
        reject();
    return result();
}

// Shows the window without an event loop of its own, so the caller gets control back and drives it
// with followLink.
void CKerboWizard::openForLinks()
{
    Avvia();
    show();
}

int CKerboWizard::followLink(const QString& strNome)
{
    // What a person sees between two clicks: a balloon's three seconds run out meanwhile.
    QCoreApplication::processEvents();
    CHtmlCtrl* pRiquadro = m_pPannello;
    QString strDestinazione = CLinkPagina::LinkApp(*m_pPannello->document(), strNome);
    if (strDestinazione.isEmpty()) {
        pRiquadro = m_pBarra;
        strDestinazione = CLinkPagina::LinkApp(*m_pBarra->document(), strNome);
    }
    if (!strDestinazione.isEmpty())
        pRiquadro->setSource(QUrl(strDestinazione));
    // The flag is needed because result() is 0 both for a window still open and for a cancelled
    // one; -1 means still open.
    return m_bFinito ? result() : -1;
}

void CKerboWizard::done(int nRisultato)
{
    // accept and reject both pass here. Set before the base call, so that slots on the dialog's
    // finished signals already see it.
    m_bFinito = true;
    QDialog::done(nRisultato);
}
