/*
 * Shows an archive's entries as icons or as a details table, and turns menu picks, keys and clicks
 * into commands. The two item views share one model and one selection model, and ImpostaStile
 * picks the one on top. AggiornaLista takes fresh rows from the document, orders them and only
 * then announces them to the model, remaking the images first if m_bIconeDaRifare is set. Commands
 * pass through the static table in Voci for both their state and their action, while eventFilter
 * feeds in the input of the view shown.
 */
#include "CKerboView.h"

#include "CAdattaColonne.h"
#include "CAttesa.h"

#include "Archive.h"
#include "CChildFrame.h"
#include "CComandiArchivio.h"
#include "CComandiFileArchivio.h"
#include "CComandoAggiungi.h"
#include "CComandoAutoestraente.h"
#include "CComandoCodificaNomi.h"
#include "CComandoEstrai.h"
#include "CComandoVisualizza.h"
#include "CContestoApplicazione.h"
#include "CDelegatoIcone.h"
#include "CImmaginiKerbo.h"
#include "CImpostazioniVista.h"
#include "CKerboDoc.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CModelloRighe.h"
#include "COperazioneRiparazione.h"
#include "COrdinaRighe.h"
#include "CSpostamentoFloppy.h"
#include "CTabellaComandi.h"
#include "CTaglioInSospeso.h"
#include "CTrovaZip.h"
#include "CVistaDettagli.h"
#include "CVistaTrascinabile.h"
#include "CVociComandi.h"
#include "IdComandi.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>

#include <algorithm>
#include <optional>

namespace {

// Key of the folder image, which holds index 0: m_mapTipi leads from a type's text to a position
// in m_aImmagini, so the two must be filled together.
const QString tipoCartella = QStringLiteral("Cartella di File");

}  // namespace

CKerboView::CKerboView(CKerboDoc& doc, bool bModoAlbero, CChildFrame* pFinestra, CMainFrame* pFrame, QWidget* pGenitore)
    : QWidget(pGenitore), m_doc(doc), m_bModoAlbero(bModoAlbero), m_pFinestra(pFinestra), m_pFrame(pFrame),
      m_pModello(new CModelloRighe(m_aRighe, m_mapTipi, this)), m_pSelezione(new QItemSelectionModel(m_pModello, this)),
      m_pPila(new QStackedLayout(this)), m_pIcone(new CVistaTrascinabile<QListView>(this)),
      m_pDettagli(new CVistaDettagli(this)), m_pDelegato(new CDelegatoIcone(this))
{
    m_nStile = CImpostazioniVista::LeggiStile();
    // The drop target may take the files as a copy or as a move; copy is the default when no
    // modifier key asks for something else.
    m_eseguiTrascinamento = [](QDrag& trascinamento) {
        return trascinamento.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    };
    // The selected rows are read when a drag starts, not here, so both views can share this one
    // callback.
    const auto trascina = [this] { Trascina(RigheSelezionate()); };
    static_cast<CVistaTrascinabile<QListView>*>(m_pIcone)->ImpostaTrascinamento(trascina);
    m_pDettagli->ImpostaTrascinamento(trascina);
    m_crTesto = palette().color(QPalette::Text);
    m_crSfondo = palette().color(QPalette::Base);

    m_pModello->ImpostaIntestazioni({QStringLiteral("Nome File"), QStringLiteral("Tipo"), QStringLiteral("Dimensione"),
                                     QStringLiteral("Modificato il"), QStringLiteral("Compressione"),
                                     QStringLiteral("Attributi"),
                                     bModoAlbero ? QStringLiteral("Commento") : QStringLiteral("Path")});

    for (QAbstractItemView* pVista :
         {static_cast<QAbstractItemView*>(m_pIcone), static_cast<QAbstractItemView*>(m_pDettagli)}) {
        pVista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        pVista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The filter sits on the view and on its viewport because Qt sends keys and focus to the
        // first and mouse, context menu and drag events to the second.
        pVista->installEventFilter(this);
        pVista->viewport()->installEventFilter(this);
        // The row opened is the one selected, not the index the signal carries, so a double click
        // and the Enter key follow the same path.
        connect(pVista, &QAbstractItemView::doubleClicked, this, [this] { ApriSelezione(); });
        m_pPila->addWidget(pVista);
    }
    // The details view always reads the rows (its header keeps the column widths and order);
    // the icon view only while it is shown.
    m_pDettagli->setModel(m_pModello);
    m_pDettagli->setSelectionModel(m_pSelezione);
    m_pDettagli->setIconSize(QSize(16, 16));
    QHeaderView* pIntestazione = m_pDettagli->header();
    pIntestazione->setSectionsMovable(true);
    pIntestazione->setSectionsClickable(true);
    pIntestazione->setSortIndicatorShown(false);
    pIntestazione->setStretchLastSection(false);
    pIntestazione->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The widths fit a font of 5-pixel average characters; larger fonts widen them alike, and
    // texts that need more get it while there is room.
    const double dScala = std::max(1.0, fontMetrics().averageCharWidth() / 5.0);
    QList<int> aLarghezze;
    // With average characters of 10 pixels the scale is 2.0, so 150 becomes 300 and 80 becomes
    // 160; at 5 pixels or fewer the scale stays 1.0 and the widths are used as written.
    for (const int nLarghezza : {150, 120, 80, 80, 80, 80, 80})
        aLarghezze << static_cast<int>(nLarghezza * dScala);
    m_pColonne = new CAdattaColonne(m_pDettagli, aLarghezze);
    // A date or a type cut in the middle tells nothing: the view scrolls sideways instead.
    QList<int> aIntere{CModelloRighe::ColonnaTipo, CModelloRighe::ColonnaData};
    // moveSection wants places on the screen, not column numbers. The column's number can stand
    // for its place here only because no section has been moved yet.
    if (!bModoAlbero) {
        // The flat list names files of every folder alike: the path beside the name tells them
        // apart, so it comes right after it (the column keeps its number, only its place moves).
        pIntestazione->moveSection(CModelloRighe::ColonnaSettima, 1);
        aIntere << CModelloRighe::ColonnaSettima;
    }
    m_pColonne->TieniIntere(aIntere, fontMetrics().averageCharWidth() * 40);
    connect(pIntestazione, &QHeaderView::sectionClicked, this, &CKerboView::ClicColonna);
    m_pIcone->setResizeMode(QListView::Adjust);
    m_pIcone->setItemDelegate(m_pDelegato);
    m_pIcone->setMovement(QListView::Static);

    // Until the first refill the folder is the sole image, at index 0 in both the list and the
    // map, the same place RicostruisciImmagini gives it.
    m_aImmagini = {CImmaginiKerbo::Cartella()};
    m_mapTipi.insert(tipoCartella, 0);
    m_pModello->ImpostaImmagini(m_aImmagini);
    // Comes after the models, the delegate and the colours are set, since it attaches the icon
    // view to the model and hands the colours on through AggiornaColori.
    ImpostaStile(m_nStile);
    connect(m_pSelezione, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_pFrame)
            m_pFrame->AggiornaComandi();
    });
}

CKerboView::~CKerboView()
{
    // The cut's files go with it: before the rows it would find its entries in.
    m_pTaglio.reset();
    // The selection model is a child object and is destroyed after this class's members. A late
    // selectionChanged would otherwise run the lambda that reads m_pFrame on a view already half
    // gone.
    m_pSelezione->disconnect(this);
    CImpostazioniVista::ScriviStile(m_nStile);
}

// Both conditions are needed: a zip that is open but has no path does not count. StatoAperto,
// StatoSelezione and the status text all rest on this test.
bool CKerboView::ArchivioAperto() const
{
    return m_doc.ZipAperto() && !m_doc.PercorsoZip().isEmpty();
}

// Any style other than StileDettagli means the icon view, which also draws the small icons and the
// list.
QAbstractItemView* CKerboView::VistaCorrente() const
{
    return m_nStile == StileDettagli ? static_cast<QAbstractItemView*>(m_pDettagli) : m_pIcone;
}

// --- Rows ---------------------------------------------------------------------------------------

void CKerboView::SegnaModificato()
{
    // Nothing is rebuilt here: the flag waits for the next AggiornaLista, so several changes in a
    // row cost one rebuild of the images.
    m_bIconeDaRifare = true;
    m_strSottocartella.clear();
}

// Makes the image list and the type map again from nothing. The folder goes in first to keep index
// 0, then each type not met before takes the next free index.
void CKerboView::RicostruisciImmagini()
{
    m_mapTipi.clear();
    m_aImmagini.clear();
    m_mapTipi.insert(tipoCartella, 0);
    m_aImmagini.append(CImmaginiKerbo::Cartella());
    // One lookup per name pattern: large archives repeat a handful of them.
    for (const QString& strNome : m_doc.NomiPerModello()) {
        // Different patterns can share one type text, and then the first name met decides the
        // image for all of them.
        const QString strTipo = m_tipi.Tipo(strNome);
        if (m_mapTipi.contains(strTipo))
            continue;
        // The size is read before the image is appended, so it is the index the image is about to
        // get: with only the folder present the first new type is stored as 1.
        m_mapTipi.insert(strTipo, static_cast<int>(m_aImmagini.size()));
        m_aImmagini.append(CImmaginiKerbo::PerTipoMime(m_tipi.TipoMime(strNome)));
    }
    m_pModello->ImpostaImmagini(m_aImmagini);
}

// Refills the list from the document in a fixed order: images, status text, rows, sorting, and
// last the row count given to the model. The scroll position is put back at the end.
void CKerboView::AggiornaLista()
{
    // Remembered apart because the flag itself is cleared only after the rows have been built and
    // sorted; if an exception cuts the refill short, the next one makes the images again.
    const bool bImmagini = m_bIconeDaRifare;
    std::optional<CAttesa> attesa;
    if (bImmagini) {
        // The wait object exists only for refills that remake the images, and is held until the
        // sorting is over, not just while the images are made.
        attesa.emplace(m_doc.Interazione());
        RicostruisciImmagini();
    }
    AggiornaStato();

    QAbstractItemView* pVista = VistaCorrente();
    // Read before the model is emptied, since a view without rows has nothing to scroll and would
    // lose its place.
    const int nOrizzontale = pVista->horizontalScrollBar()->value();
    const int nVerticale = pVista->verticalScrollBar()->value();
    // The model is told of zero rows before m_aRighe is replaced, so that no view asks for a row
    // of the old list while the new one is being built and sorted.
    m_pModello->ImpostaRighe(0);
    m_aRighe = m_doc.CostruisciRighe(m_bModoAlbero);
    if (!m_bModoAlbero)
        m_doc.AzzeraSottoCartelle();
    OrdinaLista();
    if (bImmagini) {
        m_bIconeDaRifare = false;
        attesa.reset();
    }
    m_nRighe = static_cast<int>(m_aRighe.size());
    // The row hit was a position in the old list, and the same number may now belong to another
    // entry.
    m_nRigaColpita = -1;
    // While files are being added no row shows an image.
    m_pModello->ImpostaSenzaImmagini(m_bAggiunta);
    m_pModello->ImpostaRighe(m_nRighe);
    m_pDettagli->AdattaAltezzaRighe();
    m_pColonne->Adatta();
    // Done after the row count and the column widths, which set the range of the scroll bars. If
    // the list has become shorter, Qt holds the value at the new maximum.
    pVista->horizontalScrollBar()->setValue(nOrizzontale);
    pVista->verticalScrollBar()->setValue(nVerticale);
    pVista->viewport()->update();
    if (m_pFrame)
        m_pFrame->AggiornaComandi();
}

// Sorts the rows in place by the key in m_nOrdine and shows the same order in the header's arrow.
// It does not ask the document for rows, so it also serves a plain click on a header.
void CKerboView::OrdinaLista()
{
    // Sub-folder rows exist only in tree mode; the flat list passes 0, and its rows are sorted as
    // files alone.
    const int nCartelle = m_bModoAlbero ? m_doc.NumeroSottoCartelle() : 0;
    // The two calls must bracket the sort, as the rows change places while the model is attached
    // to the views.
    m_pModello->InizioRiordino();
    COrdinaRighe::Ordina(m_aRighe, nCartelle, m_nOrdine);
    m_pModello->FineRiordino();
    const int nColonna = COrdinaRighe::Colonna(m_nOrdine);
    QHeaderView* pIntestazione = m_pDettagli->header();
    pIntestazione->setSortIndicatorShown(true);
    pIntestazione->setSortIndicator(nColonna,
                                    COrdinaRighe::Crescente(m_nOrdine) ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_nColonnaFreccia = nColonna;
}

// Only works out the next key from the present one and the column chosen. The caller has to sort
// afterwards: ClicColonna does so with OrdinaLista, the sort commands with AggiornaLista.
void CKerboView::CambiaOrdine(int nColonna)
{
    m_nOrdine = COrdinaRighe::NuovaChiave(m_nOrdine, nColonna, m_bCrescente);
}

void CKerboView::ClicColonna(int nColonna)
{
    m_nColonnaEvidenziata = nColonna;
    CambiaOrdine(nColonna);
    // The rows under the selection change places; a selection kept by position would lie.
    m_pSelezione->clearSelection();
    OrdinaLista();
    AggiornaColori();
}

// Only the details view has columns to highlight. The other styles pass invalid colours and column
// -1, which clears what the details view had set in the shared model.
void CKerboView::AggiornaColori()
{
    if (m_nStile == StileDettagli)
        m_pModello->ImpostaColori(m_crTesto, m_crSfondo, m_nColonnaEvidenziata);
    else
        m_pModello->ImpostaColori(QColor(), QColor(), -1);
    VistaCorrente()->viewport()->update();
}

// Sets up the icon view for one of its three looks, attaches or detaches the model, brings the
// right view to the top and stores the choice at once. The details style needs none of the icon
// settings and falls to the default branch.
void CKerboView::ImpostaStile(int nStile)
{
    m_nStile = nStile;
    switch (nStile) {
    case StileIconeGrandi:
        m_pIcone->setViewMode(QListView::IconMode);
        m_pIcone->setFlow(QListView::LeftToRight);
        m_pIcone->setIconSize(QSize(32, 32));
        m_pIcone->setGridSize(QSize(100, 72));
        m_pIcone->setWordWrap(true);
        // The item is 4 pixels smaller than its 100 by 72 grid cell both ways, which leaves a gap
        // between neighbours. The two styles with 20-pixel rows keep the gap only in width, such
        // as 146 in a cell of 150.
        m_pDelegato->ImpostaDimensione(QSize(96, 68));
        break;
    case StileIconePiccole:
        m_pIcone->setViewMode(QListView::ListMode);
        m_pIcone->setFlow(QListView::LeftToRight);
        m_pIcone->setIconSize(QSize(16, 16));
        m_pIcone->setGridSize(QSize(150, 20));
        m_pIcone->setWordWrap(false);
        m_pDelegato->ImpostaDimensione(QSize(146, 20));
        break;
    case StileLista:
        m_pIcone->setViewMode(QListView::ListMode);
        m_pIcone->setFlow(QListView::TopToBottom);
        m_pIcone->setIconSize(QSize(16, 16));
        m_pIcone->setGridSize(QSize(180, 20));
        m_pIcone->setWordWrap(false);
        m_pDelegato->ImpostaDimensione(QSize(176, 20));
        break;
    default:
        break;
    }
    m_pIcone->setWrapping(true);
    // One size for every item: laying out tens of thousands of rows one by one takes seconds.
    m_pIcone->setUniformItemSizes(true);
    // A hidden icon view would lay out every row for nothing.
    if (nStile == StileDettagli) {
        if (m_pIcone->model() == m_pModello)
            m_pIcone->setModel(nullptr);
    } else if (m_pIcone->model() != m_pModello) {
        // The order matters: setModel gives the view a new selection model of its own, so the
        // shared one has to be set after it, or the icon view would select apart from the rest.
        m_pIcone->setModel(m_pModello);
        m_pIcone->setSelectionModel(m_pSelezione);
        m_pIcone->setModelColumn(0);
    }
    m_pPila->setCurrentWidget(VistaCorrente());
    ImpostaTrascinabili();
    AggiornaColori();
    CImpostazioniVista::ScriviStile(nStile);
}

void CKerboView::AggiornaStato()
{
    // With no archive open or no main window the status text is left as it was, not blanked.
    if (!ArchivioAperto() || !m_pFrame)
        return;
    // Files as the list shows them: folder entries are not counted.
    m_pFrame->ImpostaTestoStato(QStringLiteral("Dim Compressa : %1 Kb, Dim Originale %2 Kb. Files : %3")
                                    .arg(m_doc.TotaleCompresso() / 1024)
                                    .arg(m_doc.TotaleOriginale() / 1024)
                                    .arg(m_doc.FileNelloZip()));
    m_pFrame->AggiornaCompressione(m_doc);
}

// The menu entry belongs to the main window but depends on this archive's place, so it is brought
// up to date when the view takes the focus and after a move to or from a floppy.
void CKerboView::AggiornaVoceFloppy()
{
    if (m_pFrame)
        m_pFrame->ScambiaVoceFloppy(m_doc.SuFloppy());
}

// --- Selection ----------------------------------------------------------------------------------

QList<int> CKerboView::IndiciSelezionati() const
{
    // By rows, whatever the columns: the icon and list views select only the first column, the
    // details view every column.
    QList<int> aRighe;
    // Ranges can repeat a row: one over rows 2 to 4 and another over row 3 give 2, 3, 4, 3, which
    // the steps below turn into 2, 3, 4.
    for (const QItemSelectionRange& intervallo : m_pSelezione->selection())
        for (int nRiga = intervallo.top(); nRiga <= intervallo.bottom(); ++nRiga)
            aRighe.append(nRiga);
    // std::unique drops only neighbouring duplicates, so the sort must come first. It also makes
    // the result follow the list's order and not the order of the clicks.
    std::sort(aRighe.begin(), aRighe.end());
    aRighe.erase(std::unique(aRighe.begin(), aRighe.end()), aRighe.end());
    return aRighe;
}

// Gives copies of the rows, which stay valid for a command that makes the list refill while it
// runs. Positions past the end of the list are skipped.
QList<CElementoLista> CKerboView::RigheSelezionate() const
{
    QList<CElementoLista> aRighe;
    for (int nRiga : IndiciSelezionati())
        if (nRiga < m_aRighe.size())
            aRighe.append(m_aRighe.at(nRiga));
    return aRighe;
}

void CKerboView::SelezionaTutto()
{
    // The guard keeps an empty list from asking the model for row -1. The selection spans every
    // column so that the details view shows whole rows.
    if (m_nRighe > 0)
        m_pSelezione->select(
            QItemSelection(m_pModello->index(0, 0), m_pModello->index(m_nRighe - 1, CModelloRighe::NumeroColonne - 1)),
            QItemSelectionModel::ClearAndSelect);
}

void CKerboView::Deseleziona()
{
    m_pSelezione->clearSelection();
}

void CKerboView::SelezionaRighe(const QList<int>& aRighe)
{
    // The rows are gathered first and selected in one step, so selectionChanged does not fire for
    // each of them. Numbers outside the list are skipped, and an empty list just clears the
    // selection.
    QItemSelection selezione;
    for (int nRiga : aRighe)
        if (nRiga >= 0 && nRiga < m_nRighe)
            selezione.select(m_pModello->index(nRiga, 0), m_pModello->index(nRiga, CModelloRighe::NumeroColonne - 1));
    m_pSelezione->select(selezione, QItemSelectionModel::ClearAndSelect);
    if (!aRighe.isEmpty())
        m_nRigaColpita = aRighe.last();
}

// --- Opening a row ------------------------------------------------------------------------------

void CKerboView::ApriSelezione()
{
    // Opening needs exactly one row; with none or several selected, a double click or Enter does
    // nothing.
    const QList<int> aSelezionate = IndiciSelezionati();
    if (aSelezionate.size() != 1 || aSelezionate.first() >= m_aRighe.size())
        return;
    // A copy, so the name and index hold even if the rows are rebuilt while the entry is being
    // opened.
    const CElementoLista riga = m_aRighe.at(aSelezionate.first());
    // A folder is opened by the tree, which owns the navigation; without a tree the row is left
    // alone.
    if (riga.IsCartella()) {
        if (m_pAlbero)
            m_pAlbero->ApriSottocartella(riga.m_strNome);
        return;
    }
    const QString strNome = m_doc.NomeVoce(riga.m_nIndice);
    if (strNome.isEmpty())
        return;
    CComandoVisualizza visualizza(m_doc);
    // The choice rests on the file's base name alone: an installer is run through Installa, while
    // anything else is shown as a list of one entry.
    if (CComandoVisualizza::IsInstallatore(m_doc.NomeBase(strNome, false)))
        visualizza.Installa(riga.m_nIndice);
    else
        visualizza.Visualizza({riga.m_nIndice});
}

void CKerboView::AggiornaTitolo()
{
    // The document's path is written to the document's title, the child window and the tree's root
    // together, so the three agree after the archive is renamed or moved.
    m_doc.ImpostaTitolo(m_doc.Percorso());
    if (m_pFinestra)
        m_pFinestra->ImpostaTitolo(m_doc.Percorso());
    if (m_pAlbero)
        m_pAlbero->ImpostaTestoRadice(m_doc.Percorso());
}

// --- Tree updates -------------------------------------------------------------------------------

void CKerboView::AggiungiPercorso(const QString& strCartella)
{
    // Tree paths begin with a backslash and the callers' folders do not: "a\b" is passed on as
    // "\a\b". RimuoviPercorso adds the same prefix, so that both speak of the same node.
    if (m_pAlbero)
        m_pAlbero->AggiungiPercorso(QLatin1Char('\\') + strCartella);
}

void CKerboView::RimuoviPercorso(const QString& strCartella)
{
    if (m_pAlbero)
        m_pAlbero->RimuoviPercorso(QLatin1Char('\\') + strCartella);
}

void CKerboView::AggiornaAlbero()
{
    if (m_pAlbero)
        m_pAlbero->AggiornaCartella(false);
}

void CKerboView::AccettaDrop(bool bAccetta)
{
    m_bAccettaDrop = bAccetta;
}

void CKerboView::ChiudiFinestra()
{
    if (m_pFinestra)
        m_pFinestra->Chiudi();
}

// --- Commands -----------------------------------------------------------------------------------

bool CKerboView::PercorsoExe() const
{
    // Looks at the extension only, in any case, so "SETUP.EXE" counts too. Both the command table
    // and the context menu use it to gray the self-extracting command.
    return m_doc.Percorso().endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive);
}

// Shows the archive again after its names have been read with another encoding. Folder names may
// have changed as well, so the current folder goes back to the root and the old tree cannot be
// kept.
void CKerboView::MostraNomiRiletti()
{
    m_bIconeDaRifare = true;
    m_doc.ImpostaCartellaCorrente(QString());
    if (!m_pAlbero) {
        AggiornaLista();
        return;
    }
    // The tree is built anew: its root, with its sub-folders, is the folder shown.
    m_pAlbero->CostruisciAlbero();
    {
        // Without the block, moving to the root would send the tree's own signals as if the user
        // had chosen it; the single refresh wanted is the explicit one below.
        const QSignalBlocker blocco(m_pAlbero);
        m_pAlbero->setCurrentItem(m_pAlbero->Radice());
    }
    m_pAlbero->AggiornaCartella(true);
}

namespace {

// Turns a sort command into a column number for CambiaOrdine. The name command has no case of its
// own and takes column 0 through the default.
int ColonnaDelComando(int nComando)
{
    switch (nComando) {
    case IdComandi::OrdinaTipo:
        return 1;
    case IdComandi::OrdinaDimensione:
        return 2;
    case IdComandi::OrdinaData:
        return 3;
    case IdComandi::OrdinaCompressione:
        return 4;
    case IdComandi::OrdinaAttributi:
        return 5;
    case IdComandi::OrdinaCommento:
        return 6;
    default:
        return 0;
    }
}

// The true returned means that the command is handled here, not that it is enabled: a grayed
// command still gives true. CreaMenuZip relies on the two being told apart.
bool Abilita(CStatoComando& stato, bool bAbilitato)
{
    stato.bAbilitato = bAbilitato;
    return true;
}

}  // namespace

// The one table of this view's commands, each entry holding its numbers, a state function and an
// action. It is built at the first call and shared by all views, so the lambdas capture nothing
// and get the view as an argument.
const CVociComandi<CKerboView>& CKerboView::Voci()
{
    using Ids = std::vector<int>;
    static const CVociComandi<CKerboView> voci({
        {Ids{IdComandi::Estrai, IdComandi::EstraiBarra}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandoEstrai(vista.m_doc, vista).Esegui(); }},
        {Ids{IdComandi::Aggiungi, IdComandi::AggiungiBarra}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) {
             // New entries may bring new types: their images are made at the refill.
             vista.m_bIconeDaRifare = true;
             CComandoAggiungi(vista.m_doc, vista).Esegui();
         }},
        {Ids{IdComandi::Elimina, IdComandi::EliminaBarra}, &CKerboView::StatoSelezione,
         [](CKerboView& vista, int) {
             // Set before the command runs, so that a refill made from inside it already finds the
             // flag.
             vista.m_bIconeDaRifare = true;
             CComandiArchivio(vista.m_doc, vista).Elimina();
         }},
        {Ids{IdComandi::Verifica, IdComandi::VerificaBarra}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiArchivio(vista.m_doc, vista).Verifica(); }},
        {Ids{IdComandi::Ripara},
         [](CKerboView& vista, int, CStatoComando& stato) {
             // The copy goes beside the archive: a floppy's archive is moved to the disk first.
             return Abilita(stato, vista.ArchivioAperto() && !vista.m_doc.SuFloppy());
         },
         [](CKerboView& vista, int) {
             COperazioneRiparazione(vista.m_doc, CContestoApplicazione::Corrente()).Esegui({vista.m_doc.Percorso()});
         }},
        {Ids{IdComandi::Commento},
         [](CKerboView& vista, int, CStatoComando& stato) {
             // A folder's row takes no comment.
             const int nColpita = vista.RigaColpita();
             // The row hit blocks the comment only while something is selected. When MostraMenuZip
             // clears the selection to reach the archive's own comment, a folder hit earlier no
             // longer stands in the way.
             return Abilita(stato, vista.ArchivioAperto() &&
                                       !(nColpita >= 0 && nColpita < vista.m_aRighe.size() &&
                                         vista.m_aRighe.IsCartella(nColpita) && vista.m_pSelezione->hasSelection()));
         },
         [](CKerboView& vista, int) { CComandiArchivio(vista.m_doc, vista).Commento(); }},
        {Ids{IdComandi::Password}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiArchivio(vista.m_doc, vista).Password(); }},
        {Ids{IdComandi::Proprieta}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiArchivio(vista.m_doc, vista).Proprieta(); }},
        {Ids{IdComandi::CodificaNomi}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) {
             // The costly rebuild of the tree and images is made only when the command reports
             // true; otherwise the view stays as it is.
             if (CComandoCodificaNomi(vista.m_doc).Esegui())
                 vista.MostraNomiRiletti();
         }},
        {Ids{IdComandi::SelezionaTutti}, nullptr, [](CKerboView& vista, int) { vista.SelezionaTutto(); }},
        {Ids{IdComandi::Guarda},
         [](CKerboView& vista, int, CStatoComando& stato) {
             const QList<int> aSelezionate = vista.IndiciSelezionati();
             // The count is tested before first() is called, since first() must not be used on an
             // empty list.
             return Abilita(stato, vista.ArchivioAperto() && aSelezionate.size() == 1 &&
                                       aSelezionate.first() < vista.m_aRighe.size() &&
                                       !vista.m_aRighe.IsCartella(aSelezionate.first()));
         },
         [](CKerboView& vista, int) { CComandoVisualizza(vista.m_doc).Esegui(vista.RigheSelezionate()); }},
        {Ids{IdComandi::Indietro},
         // Only the tree goes back to the folder above.
         [](CKerboView& vista, int, CStatoComando&) { return vista.m_bModoAlbero && vista.m_pAlbero; },
         [](CKerboView& vista, int) { vista.m_pAlbero->Indietro(); }},
        {Ids{IdComandi::Trova}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CTrovaZip::Esegui(vista.m_doc, vista); }},
        {Ids{IdComandi::Copia}, &CKerboView::StatoSelezione, [](CKerboView& vista, int) { vista.Copia(); }},
        {Ids{IdComandi::Taglia}, &CKerboView::StatoSelezione, [](CKerboView& vista, int) { vista.Taglia(); }},
        // The clipboard is read when the command runs: asking it at every refresh of the menus
        // could wait on the program that owns it.
        {Ids{IdComandi::Incolla}, &CKerboView::StatoAperto, [](CKerboView& vista, int) { vista.Incolla(); }},
        {Ids{IdComandi::CreaAutoestro},
         [](CKerboView& vista, int, CStatoComando& stato) {
             return Abilita(stato, vista.ArchivioAperto() && !vista.PercorsoExe());
         },
         [](CKerboView& vista, int) { CComandoAutoestraente(vista.m_doc).Esegui(); }},
        {Ids{IdComandi::SpostaZip}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiFileArchivio(vista.m_doc, vista, vista).Sposta(); }},
        {Ids{IdComandi::CopiaZip}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiFileArchivio(vista.m_doc, vista, vista).Copia(); }},
        {Ids{IdComandi::RinominaZip}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiFileArchivio(vista.m_doc, vista, vista).Rinomina(); }},
        {Ids{IdComandi::EliminaZip}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) { CComandiFileArchivio(vista.m_doc, vista, vista).Elimina(); }},
        {Ids{IdComandi::SpostaFloppy}, &CKerboView::StatoAperto,
         [](CKerboView& vista, int) {
             // The archive may have been rebuilt in another place: totals, rows and item follow it.
             CSpostamentoFloppy(vista.m_doc, vista, vista).Esegui();
             // The totals come before AggiornaLista because that call writes them in the status
             // text; in the other order the old sums would be shown.
             vista.m_doc.CalcolaTotali(false);
             vista.AggiornaVoceFloppy();
             vista.AggiornaLista();
         }},
        {Ids{IdComandi::OrdinaNome, IdComandi::OrdinaTipo, IdComandi::OrdinaDimensione, IdComandi::OrdinaData,
             IdComandi::OrdinaCompressione, IdComandi::OrdinaAttributi, IdComandi::OrdinaCommento},
         nullptr,
         [](CKerboView& vista, int nComando) {
             const int nColonna = ColonnaDelComando(nComando);
             // Unlike a header click, this reads the rows again from the document; AggiornaLista
             // then sorts them by the key just chosen.
             vista.CambiaOrdine(nColonna);
             vista.m_nColonnaEvidenziata = nColonna;
             vista.AggiornaLista();
             vista.AggiornaColori();
         }},
    });
    return voci;
}

bool CKerboView::StatoAperto(CKerboView& vista, int, CStatoComando& stato)
{
    return Abilita(stato, vista.ArchivioAperto());
}

// Besides an open archive at least one row must be selected, which is why the selectionChanged
// handler asks the main window to refresh its commands.
bool CKerboView::StatoSelezione(CKerboView& vista, int, CStatoComando& stato)
{
    return Abilita(stato, vista.ArchivioAperto() && vista.m_pSelezione->hasSelection());
}

bool CKerboView::AggiornaComando(int nComando, CStatoComando& stato)
{
    return Voci().Aggiorna(*this, nComando, stato);
}

bool CKerboView::EseguiComando(int nComando)
{
    return Voci().Esegui(*this, nComando);
}

// --- Context menu -------------------------------------------------------------------------------

QMenu* CKerboView::CreaMenuZip(TipoMenu tipo, int nRigaColpita, QWidget* pGenitore)
{
    // Builds the menu without showing it. Each entry is enabled only if both a rule for the place
    // clicked and the command's own state agree.
    auto* pMenu = new QMenu(pGenitore);
    CTabellaComandi* pTabella = m_pFrame ? m_pFrame->Tabella() : nullptr;
    QList<int> aComandi = {IdComandi::Estrai,   IdComandi::Aggiungi, IdComandi::Elimina,       IdComandi::Guarda,
                           IdComandi::Verifica, IdComandi::Commento, IdComandi::CreaAutoestro, IdComandi::SpostaFloppy};
    if (tipo == MenuLista)
        aComandi << IdComandi::Taglia << IdComandi::Copia << IdComandi::Incolla;
    aComandi << IdComandi::Proprieta;

    const int nSelezionate = static_cast<int>(IndiciSelezionati().size());
    const bool bColpita = nRigaColpita >= 0 && nRigaColpita < m_aRighe.size();
    const bool bCartella = bColpita && m_aRighe.IsCartella(nRigaColpita);
    // Holds rules only for commands whose state depends on where the click fell; a command missing
    // from it falls back on its own state further down.
    QHash<int, bool> mapRegola;
    if (tipo == MenuLista) {
        mapRegola[IdComandi::Guarda] = nSelezionate <= 1;
        if (!bColpita) {
            for (int nComando : {IdComandi::Guarda, IdComandi::Elimina, IdComandi::Taglia, IdComandi::Copia})
                mapRegola[nComando] = false;
            mapRegola[IdComandi::Commento] = true;
        } else {
            for (int nComando : {IdComandi::Elimina, IdComandi::Taglia, IdComandi::Copia})
                mapRegola[nComando] = true;
            // With two files selected and a click on one of them, deleting, cutting and copying
            // stay allowed but viewing does not, as it takes a single file.
            mapRegola[IdComandi::Guarda] = !bCartella && nSelezionate == 1;
            mapRegola[IdComandi::Commento] = !bCartella;
        }
    } else {
        mapRegola[IdComandi::Guarda] = false;
        if (tipo == MenuAlbero) {
            mapRegola[IdComandi::Elimina] = false;
            mapRegola[IdComandi::Commento] = true;
        } else {
            mapRegola[IdComandi::Commento] = false;
        }
    }
    mapRegola[IdComandi::CreaAutoestro] = !PercorsoExe();

    for (int nComando : std::as_const(aComandi)) {
        QAction* pPrincipale = pTabella ? pTabella->Azione(nComando) : nullptr;
        // Texts come from the main window's actions, so the two menus read alike; without such an
        // action the command's number stands in for the text.
        QAction* pVoce = pMenu->addAction(pPrincipale ? pPrincipale->text() : QString::number(nComando));
        pVoce->setData(nComando);
        // A command nobody on the route handles stays grayed whatever the rule says.
        CStatoComando stato;
        // The list's menu asks this view and the others ask the tree, the same split MostraMenuZip
        // uses to run the choice.
        const bool bGestito = tipo == MenuLista ? AggiornaComando(nComando, stato)
                                                : (m_pAlbero && m_pAlbero->AggiornaComando(nComando, stato));
        const bool bRegola = mapRegola.value(nComando, stato.bAbilitato);
        // For delete and comment the open archive is enough here, because their own states also
        // look at the selection, and the rules above have already settled that for the row
        // clicked. Verify has no rule, so its own state decides alone.
        const bool bDisponibile =
            bGestito &&
            (nComando == IdComandi::Elimina || nComando == IdComandi::Commento ? ArchivioAperto() : stato.bAbilitato);
        pVoce->setEnabled(bRegola && bDisponibile);
    }
    return pMenu;
}

void CKerboView::MostraMenuZip(const QPoint& posizione, TipoMenu tipo)
{
    if (m_pFinestra)
        m_pFinestra->ImpostaPaneAttivo(tipo == MenuLista ? static_cast<QWidget*>(this)
                                                         : static_cast<QWidget*>(m_pAlbero));
    // A menu opened from the tree has no row under it, whatever row was last hit in the list.
    const int nColpita = tipo == MenuLista ? RigaColpita() : -1;
    QMenu* pMenu = CreaMenuZip(tipo, nColpita, this);
    QAction* pScelta = pMenu->exec(posizione);
    // The number is taken before the menu is deleted, as the chosen action belongs to the menu and
    // goes with it. Zero stands for a menu closed without a choice.
    const int nComando = pScelta ? pScelta->data().toInt() : 0;
    delete pMenu;
    if (nComando == 0)
        return;
    // Over empty space the comment is the archive's: nothing may stay selected.
    if (nComando == IdComandi::Commento && (tipo == MenuAlbero || nColpita < 0))
        Deseleziona();
    if (tipo == MenuLista)
        EseguiComando(nComando);
    else if (m_pAlbero)
        m_pAlbero->EseguiComando(nComando);
    // The command or the cleared selection may have changed what is available, so the toolbar and
    // menus are refreshed whichever pane ran it.
    if (m_pFrame)
        m_pFrame->AggiornaComandi();
}

// --- Keys and mouse -----------------------------------------------------------------------------

bool CKerboView::Tasto(int nTasto)
{
    // A true result makes eventFilter swallow the key, which keeps the item view from handling it
    // too. Backspace is swallowed even when there is no tree to go back in.
    switch (nTasto) {
    case Qt::Key_Backspace:
        if (m_bModoAlbero && m_pAlbero)
            m_pAlbero->Indietro();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ApriSelezione();
        return true;
    case Qt::Key_Delete:
        // Goes through the command table like a menu pick and does not call the deletion directly.
        EseguiComando(IdComandi::Elimina);
        return true;
    case Qt::Key_F3:
        EseguiComando(IdComandi::Trova);
        return true;
    default:
        return false;
    }
}

void CKerboView::ClicSinistro(const QPoint& posizione)
{
    QAbstractItemView* pVista = VistaCorrente();
    const QModelIndex indice = pVista->indexAt(posizione);
    // The position is in viewport coordinates, which is what indexAt expects. Empty space gives
    // -1.
    m_nRigaColpita = indice.isValid() ? indice.row() : -1;
    // Column 0 holds the name. With the option on, a click on row 5 in column 2 gives -1, as if no
    // row were there; with it off, or in the icon styles, it gives 5.
    if (indice.isValid() && m_nStile == StileDettagli && indice.column() != 0 &&
        CImpostazioniVista::Opzione(QStringLiteral("SelezioneSoloNome")) != 0)
        m_nRigaColpita = -1;
}

bool CKerboView::eventFilter(QObject* pOggetto, QEvent* pEvento)
{
    // Both views have this filter installed, but only the one shown is served; events of the
    // hidden one go straight to the base class.
    QAbstractItemView* pVista = VistaCorrente();
    const bool bVista = pOggetto == pVista;
    const bool bArea = pOggetto == pVista->viewport();
    if (!bVista && !bArea)
        return QWidget::eventFilter(pOggetto, pEvento);
    // Drag events are tried first, and one that is taken goes no further to the view's own drop
    // handling.
    if (bArea && EventoTrascinamento(pEvento))
        return true;
    switch (pEvento->type()) {
    case QEvent::KeyPress:
        if (bVista && Tasto(static_cast<QKeyEvent*>(pEvento)->key()))
            return true;
        break;
    case QEvent::FocusIn:
        if (bVista) {
            if (m_pFinestra)
                m_pFinestra->ImpostaPaneAttivo(this);
            // Several archives can share the main window, so the view that takes the focus puts
            // its own totals and floppy entry there.
            AggiornaStato();
            AggiornaVoceFloppy();
            emit focusRicevuto();
        }
        break;
    case QEvent::MouseButtonPress: {
        if (!bArea)
            break;
        auto* pMouse = static_cast<QMouseEvent*>(pEvento);
        ClicSinistro(pMouse->position().toPoint());
        // Selection by the name alone: elsewhere in the row a click acts as on empty space.
        if (m_nRigaColpita < 0 && pVista->indexAt(pMouse->position().toPoint()).isValid()) {
            // Swallowing the press is what keeps Qt from selecting the row after the selection has
            // been cleared.
            m_pSelezione->clearSelection();
            return true;
        }
        break;
    }
    case QEvent::ContextMenu:
        if (bArea) {
            auto* pMenu = static_cast<QContextMenuEvent*>(pEvento);
            const QModelIndex indice = pVista->indexAt(pMenu->pos());
            // Stored before the menu is built, since its rules depend on the row hit. Here the
            // whole row counts in any column, without the name-only option that ClicSinistro
            // applies.
            m_nRigaColpita = indice.isValid() ? indice.row() : -1;
            MostraMenuZip(pMenu->globalPos(), MenuLista);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(pOggetto, pEvento);
}
