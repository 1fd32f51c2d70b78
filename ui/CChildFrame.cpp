/*
 * Runs one MDI window holding two panes in a splitter, over a document it owns. An archive window
 * pairs the list with the folder tree or the side pane; the start page shows two panes given to it
 * and leaves the list null. Focus signals and pane switching record the active pane, and the
 * object that answers commands is picked from it. Closing takes two steps: closeEvent detaches the
 * watched copies and closes the document, then the destructor deletes the panes before the
 * document they refer to.
 */
#include "CChildFrame.h"

#include "CClassicLeftView.h"
#include "CComandiFileArchivio.h"
#include "CCopieInModifica.h"
#include "CImmaginiKerbo.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLeftStartPage.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMotivoErrore.h"
#include "CRigaDanno.h"
#include "CStartPage.h"
#include "CVistaDettagli.h"
#include "CVociComandi.h"
#include "IdComandi.h"
#include "Testi.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

CChildFrame::CChildFrame(bool bSoloLista, CMainFrame* pFrame)
    : m_bSoloLista(bSoloLista), m_pFrame(pFrame), m_interazione(pFrame), m_pDoc(std::make_unique<CKerboDoc>())
{
    m_pDoc->ImpostaInterazione(&m_interazione);
    // The document is handed a plain pointer to the copies while the window keeps ownership, so
    // StaccaCopie has to clear that pointer before freeing them.
    m_pCopie = std::make_unique<CCopieInModifica>(*m_pDoc);
    m_pDoc->ImpostaCopieInModifica(m_pCopie.get());
    CreaDivisore();
    // The list is built before its neighbour because both the tree and the side pane are given a
    // pointer to it.
    m_pLista = new CKerboView(*m_pDoc, !bSoloLista, this, pFrame);
    if (bSoloLista) {
        CreaPannello();
        DisponiRiquadri(m_pPannello, m_pLista);
    } else {
        m_pAlbero = new CLeftView(*m_pDoc);
        m_pAlbero->ImpostaLista(m_pLista);
        m_pLista->ImpostaAlbero(m_pAlbero);
        connect(m_pAlbero, &CLeftView::focusRicevuto, this, [this] { ImpostaPaneAttivo(m_pAlbero); });
        DisponiRiquadri(m_pAlbero, m_pLista);
    }
    m_pPaneAttivo = m_pLista;
    // The entry put back shows its new size, date and compression.
    m_pCopie->ImpostaDopoAggiornamento([this] {
        // The callback reaches the list through the window, so it must not run once the panes are
        // gone; the destructor therefore drops the copies first.
        m_pLista->SegnaModificato();
        m_pLista->AggiornaLista();
    });
}

// With no copies and no list, StaccaCopie returns at once and AggiornamentoIniziale does nothing.
// A document is created all the same, because closeEvent and ImpostaTitolo use it without testing
// for null.
CChildFrame::CChildFrame(CMainFrame* pFrame, CLeftStartPage* pSinistra, CStartPage* pDestra)
    : m_bSoloLista(false), m_bPaginaIniziale(true), m_pFrame(pFrame), m_interazione(pFrame),
      m_pDoc(std::make_unique<CKerboDoc>()), m_pSinistraStartPage(pSinistra), m_pDestraStartPage(pDestra)
{
    CreaDivisore();
    DisponiRiquadri(pSinistra, pDestra);
    m_pPaneAttivo = pDestra;
}

// Must run before DisponiRiquadri, which fills the splitter made here. The start page's title
// stands until ImpostaTitolo replaces it.
void CChildFrame::CreaDivisore()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Stringa(Testo::TitoloPaginaIniziale));
    setWindowIcon(CImmaginiKerbo::Archivio());
    // Drops on the panes are theirs; until they take them nothing falls through to the frame.
    setAcceptDrops(true);
    // The window menu's own keys (Ctrl+W, Ctrl+F4) would shadow the main window's commands.
    if (QMenu* pMenuSistema = systemMenu())
        for (QAction* pVoce : pMenuSistema->actions())
            pVoce->setShortcuts({});
    m_pContenuto = new QWidget(this);
    auto* pColonna = new QVBoxLayout(m_pContenuto);
    pColonna->setContentsMargins(0, 0, 0, 0);
    pColonna->setSpacing(0);
    m_pRigaDanno = new CRigaDanno(m_pContenuto);
    m_pDivisore = new QSplitter(Qt::Horizontal, m_pContenuto);
    m_pDivisore->setChildrenCollapsible(false);
    pColonna->addWidget(m_pRigaDanno);
    pColonna->addWidget(m_pDivisore, 1);
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] {
        if (m_pFrame)
            m_pFrame->AggiornaTitolo();
    });
}

// The order of insertion fixes the positions, left at 0 and right at 1, and RiquadroVicino counts
// on there being just these two.
void CChildFrame::DisponiRiquadri(QWidget* pSinistro, QWidget* pDestro)
{
    m_pDivisore->addWidget(pSinistro);
    m_pDivisore->addWidget(pDestro);
    m_pDivisore->setStretchFactor(0, 0);
    // Only the right pane has a stretch factor, so widening the window gives the extra room to the
    // list and leaves the left pane's width alone. The sizes that follow set a starting ratio of
    // one to two.
    m_pDivisore->setStretchFactor(1, 1);
    m_pDivisore->setSizes({200, 400});
    setWidget(m_pContenuto);
    resize(640, 420);
}

// Needs m_pLista in place, since the panel and the click connections below both use it. Without a
// frame the panel gets an empty program folder.
void CChildFrame::CreaPannello()
{
    m_pPannello = new CClassicLeftView(m_pFrame ? m_pFrame->CartellaProgramma() : QString());
    m_pPannello->ImpostaLista(m_pLista);
    m_pPannello->AzzeraPagina();
    connect(m_pPannello, &CClassicLeftView::focusRicevuto, this, [this] {
        // As when the list itself gets the focus.
        ImpostaPaneAttivo(m_pPannello);
        m_pLista->AggiornaStato();
        m_pLista->AggiornaVoceFloppy();
    });
    // A click on a row, after the view's own handling (a click off the name may not count).
    for (QAbstractItemView* pVista : {static_cast<QAbstractItemView*>(m_pLista->VistaDettagli()),
                                      static_cast<QAbstractItemView*>(m_pLista->VistaIcone())})
        connect(pVista, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
            // The view gives a row number while the panel wants the entry's index in the document,
            // so Righe translates it. A row past the current end is ignored and the panel keeps
            // its page.
            if (indice.isValid() && indice.row() < m_pLista->Righe().size())
                m_pPannello->MostraVoce(*m_pDoc, m_pLista->Righe().Indice(indice.row()));
        });
}

CChildFrame::~CChildFrame()
{
    // Off every route from now on; the panes refer to the document, so they go first.
    m_bChiusa = true;
    // A state change during the teardown would otherwise still call the main frame.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    StaccaCopie();
    // The damage line, the splitter and the panes are children of this widget and go with it. The
    // pointers are cleared afterwards because ImpostaPaneAttivo tests m_pDivisore before using it.
    delete m_pContenuto;
    m_pContenuto = nullptr;
    m_pDivisore = nullptr;
    m_pRigaDanno = nullptr;
    m_pDoc.reset();
}

// Runs on close and again from the destructor; the second call finds no copies and returns. The
// document forgets the pointer first, so it never holds one to a freed object.
void CChildFrame::StaccaCopie()
{
    if (!m_pCopie)
        return;
    m_pDoc->ImpostaCopieInModifica(nullptr);
    m_pCopie.reset();
}

// A widget that is not directly in the splitter, or null, leaves the active pane as it was; the
// frame's commands are refreshed either way.
void CChildFrame::ImpostaPaneAttivo(QWidget* pPane)
{
    if (pPane && m_pDivisore && m_pDivisore->indexOf(pPane) >= 0)
        m_pPaneAttivo = pPane;
    if (m_pFrame)
        m_pFrame->AggiornaComandi();
}

// The second half of each test matters: a pane this layout lacks is a null pointer, and would
// match a null active pane. In an archive window whatever matches neither side pane falls back to
// the list.
IGestoreComandi* CChildFrame::GestorePaneAttivo() const
{
    if (m_pPaneAttivo == m_pAlbero && m_pAlbero)
        return m_pAlbero;
    if (m_pPaneAttivo == m_pPannello && m_pPannello)
        return m_pPannello;
    // On the start page the welcome pane answers for both.
    if (m_bPaginaIniziale)
        return m_pDestraStartPage;
    return m_pLista;
}

void CChildFrame::Mostra()
{
    show();
}

void CChildFrame::Attiva()
{
    // Outside an MDI area there is no active subwindow to set, so the window just takes the focus.
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    else
        setFocus();
}

void CChildFrame::Chiudi()
{
    close();
}

void CChildFrame::closeEvent(QCloseEvent* pEvento)
{
    // The flag is set before the work, so a second close event does not close the document again.
    // A failed close is reported, yet the window still closes.
    if (!m_bChiusa) {
        m_bChiusa = true;
        StaccaCopie();
        // The archive is written and leaves the list of open archives now, not when the
        // window object goes away later.
        if (!m_pDoc->Chiudi())
            CMotivoErrore::MostraChiusuraFallita();
    }
    QMdiSubWindow::closeEvent(pEvento);
    if (m_pFrame)
        m_pFrame->FinestraChiusa(this);
}

void CChildFrame::dragEnterEvent(QDragEnterEvent* pEvento)
{
    // Taken here, so it never reaches the frame, which would open the files as archives.
    pEvento->setDropAction(Qt::IgnoreAction);
    pEvento->accept();
}

void CChildFrame::dropEvent(QDropEvent* pEvento)
{
    pEvento->setDropAction(Qt::IgnoreAction);
    pEvento->accept();
}

// The damage line is brought up to date first. With a tree the update starts from
// CostruisciAlbero; only the flat layout refreshes the list directly from here.
void CChildFrame::AggiornamentoIniziale()
{
    if (!m_pLista)
        return;
    m_pRigaDanno->Aggiorna(*m_pDoc);
    if (m_pAlbero)
        m_pAlbero->CostruisciAlbero();
    else
        m_pLista->AggiornaLista();
    m_pLista->AggiornaStato();
}

void CChildFrame::ImpostaTitolo(const QString& strTitolo)
{
    m_pDoc->ImpostaTitolo(strTitolo);
    setWindowTitle(strTitolo);
    if (m_pFrame)
        m_pFrame->AggiornaTitolo();
}

// Details and any unknown style share image 8.
int CChildFrame::ImmagineStile(int nStile)
{
    switch (nStile) {
    case CKerboView::StileIconeGrandi:
        return 9;
    case CKerboView::StileIconePiccole:
        return 10;
    case CKerboView::StileLista:
        return 11;
    default:
        return 8;
    }
}

void CChildFrame::ImpostaStile(int nStile)
{
    if (m_pFrame)
        m_pFrame->ImpostaImmagineVisualizza(ImmagineStile(nStile));
    if (m_pLista)
        m_pLista->ImpostaStile(nStile);
}

void CChildFrame::RiquadroVicino(bool bSuccessivo)
{
    Q_UNUSED(bSuccessivo);
    // Two panes: the next and the previous one are the same, the other.
    const int nAttivo = m_pDivisore->indexOf(m_pPaneAttivo);
    // With the left pane active (0) this picks 1; with the right one (1), or with no active pane
    // (-1), it picks 0.
    QWidget* pAltro = m_pDivisore->widget(nAttivo == 0 ? 1 : 0);
    if (!pAltro)
        return;
    // The list pane holds several views, so the focus goes to the one now showing rather than to
    // the container.
    if (pAltro == m_pLista)
        m_pLista->VistaCorrente()->setFocus();
    else
        pAltro->setFocus();
    ImpostaPaneAttivo(pAltro);
}

namespace {

// The inverse choice for the menu: any command other than the three named gives the details view,
// so callers must pass only view-type commands.
int StileDelComando(int nComando)
{
    switch (nComando) {
    case IdComandi::IconePiccole:
        return CKerboView::StileIconePiccole;
    case IdComandi::IconeGrandi:
        return CKerboView::StileIconeGrandi;
    case IdComandi::Elenco:
        return CKerboView::StileLista;
    default:
        return CKerboView::StileDettagli;
    }
}

}  // namespace

const CVociComandi<CChildFrame>& CChildFrame::Voci()
{
    using Ids = std::vector<int>;
    // Built once and shared by all windows, which is why each handler receives its window as an
    // argument instead of capturing one.
    static const CVociComandi<CChildFrame> voci({
        {Ids{IdComandi::IconePiccole, IdComandi::IconeGrandi, IdComandi::Elenco, IdComandi::Dettagli},
         [](CChildFrame& finestra, int nComando, CStatoComando& stato) {
             stato.bAbilitato = finestra.m_pLista != nullptr;
             // The tick compares the list's current style with the one this command stands for, so
             // at most one of the four is ticked.
             stato.bSpuntato = finestra.m_pLista && finestra.m_pLista->m_nStile == StileDelComando(nComando);
             return true;
         },
         [](CChildFrame& finestra, int nComando) { finestra.ImpostaStile(StileDelComando(nComando)); }},
        {Ids{IdComandi::AllineaIcone},
         [](CChildFrame& finestra, int, CStatoComando& stato) {
             // Only the two icon styles can be realigned; in the list and details styles the
             // command is disabled.
             const CKerboView* pLista = finestra.m_pLista;
             stato.bAbilitato = pLista && (pLista->m_nStile == CKerboView::StileIconeGrandi ||
                                           pLista->m_nStile == CKerboView::StileIconePiccole);
             return true;
         },
         [](CChildFrame& finestra, int) { finestra.m_pLista->VistaIcone()->doItemsLayout(); }},
        {Ids{IdComandi::Invia},
         [](CChildFrame& finestra, int, CStatoComando& stato) {
             // The document's own command: sending the archive by mail.
             stato.bAbilitato =
                 finestra.m_pDoc->ZipAperto() && finestra.m_pLista && CComandiFileArchivio::PostaDisponibile();
             return true;
         },
         [](CChildFrame& finestra, int) {
             CComandiFileArchivio(*finestra.m_pDoc, *finestra.m_pLista, *finestra.m_pLista).InviaPerPosta();
         }},
        // The menu that holds the view types.
        {Ids{IdComandi::Visualizza}, nullptr, [](CChildFrame&, int) {}},
        {Ids{IdComandi::Chiudi}, nullptr, [](CChildFrame& finestra, int) { finestra.Chiudi(); }},
        {Ids{IdComandi::RiquadroSuccessivo, IdComandi::RiquadroPrecedente}, nullptr,
         [](CChildFrame& finestra, int nComando) {
             finestra.RiquadroVicino(nComando == IdComandi::RiquadroSuccessivo);
         }},
    });
    return voci;
}

bool CChildFrame::AggiornaComando(int nComando, CStatoComando& stato)
{
    return Voci().Aggiorna(*this, nComando, stato);
}

bool CChildFrame::EseguiComando(int nComando)
{
    return Voci().Esegui(*this, nComando);
}
