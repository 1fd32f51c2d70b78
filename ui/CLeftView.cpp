#include "CLeftView.h"

#include "CDatiFile.h"
#include "CImmaginiKerbo.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "COperazioneInCorso.h"
#include "IdComandi.h"
#include "UiService.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// How long a drag rests on a closed folder before it opens.
constexpr int attesaApertura = 700;

}  // namespace

CLeftView::CLeftView(CKerboDoc& doc, QWidget* pGenitore) : QTreeWidget(pGenitore), m_doc(doc)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    // A setCurrentItem that changes the node therefore refills the list by itself, unless signals
    // are blocked.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { AggiornaCartella(true); });
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Starting the timer again restarts the wait, so a drag that crosses several folders opens
    // just the one it rests on.
    m_apriSotto.setSingleShot(true);
    m_apriSotto.setInterval(attesaApertura);
    connect(&m_apriSotto, &QTimer::timeout, this, [this] {
        if (QTreeWidgetItem* pNodo = currentItem())
            pNodo->setExpanded(true);
    });
}

CLeftView::~CLeftView()
{
    // Emptying the control while it goes must not move the current folder of a live document.
    blockSignals(true);
}

QStringList CLeftView::Componenti(const QString& strPercorso)
{
    // Skipping empty parts makes "\docs\img\" and "docs\img\" equal: both give "docs" and "img". A
    // path of backslashes alone gives an empty list, which callers treat as no folder.
    return strPercorso.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QTreeWidgetItem* CLeftView::NuovoNodo(QTreeWidgetItem* pGenitore, const QString& strTesto)
{
    auto* pNodo = new QTreeWidgetItem(pGenitore, QStringList(strTesto));
    pNodo->setIcon(0, CImmaginiKerbo::Cartella());
    return pNodo;
}

// Compares the names exactly, case included. A null parent gives nullptr, so a walk down the tree
// can go on after a missed step without a test of its own.
QTreeWidgetItem* CLeftView::Figlio(QTreeWidgetItem* pGenitore, const QString& strTesto)
{
    if (!pGenitore)
        return nullptr;
    for (int i = 0; i < pGenitore->childCount(); ++i)
        if (pGenitore->child(i)->text(0) == strTesto)
            return pGenitore->child(i);
    return nullptr;
}

void CLeftView::CostruisciAlbero()
{
    if (!m_doc.ZipAperto() || m_doc.PercorsoZip().isEmpty())
        return;
    {
        // Without the blocker, clear() could report a new current item and run AggiornaCartella on
        // a half-built tree. The handles are reset first because clear() deletes the nodes they
        // point to.
        const QSignalBlocker blocco(this);
        m_hIndietro = nullptr;
        m_hAttuale = nullptr;
        m_hNodoCorrente = nullptr;
        clear();
        auto* pRadice = new QTreeWidgetItem(this, QStringList(m_doc.PercorsoZip()));
        pRadice->setIcon(0, CImmaginiKerbo::Archivio());
        // One pass over the names: each component is looked up among its parent's children only.
        for (const QString& strCartella : m_doc.Cartelle()) {
            const QStringList aParti = Componenti(strCartella);
            QTreeWidgetItem* pGenitore = pRadice;
            // Walks down to the parent of the last component: for "docs\img\" it finds "docs"
            // under the root and adds "img" there. When a parent is not in the tree yet the walk
            // ends in nullptr and the folder is left out, so parents have to come before their
            // children in Cartelle().
            for (qsizetype i = 0; i + 1 < aParti.size(); ++i)
                pGenitore = Figlio(pGenitore, aParti.at(i));
            if (pGenitore && !aParti.isEmpty() && !Figlio(pGenitore, aParti.last()))
                NuovoNodo(pGenitore, aParti.last());
        }
        pRadice->setExpanded(true);
    }
    // Outside the block above, so signals work again and this selection sets the current folder
    // and fills the list. The flag is cleared at once: a later rebuild selects nothing unless the
    // flag is set again.
    if (m_bSelezionaRadice) {
        m_bSelezionaRadice = false;
        setCurrentItem(Radice());
    }
}

// Shifts the current node into m_hIndietro before taking the new one: going from the root to
// "docs" leaves the root as the way back. On the first selection both are the same node. The
// document gets its folder before the list is refilled, and bRiempi = false leaves the list as it
// is.
void CLeftView::AggiornaCartella(bool bRiempi)
{
    QTreeWidgetItem* pSelezionato = currentItem();
    if (!pSelezionato)
        return;
    m_hIndietro = m_hAttuale;
    if (!m_hIndietro)
        m_hIndietro = pSelezionato;
    m_hAttuale = pSelezionato;

    m_hNodoCorrente = pSelezionato;
    QString strCartella;
    // Builds the path from the node upwards: "img" below "docs" becomes "docs\img" and then
    // "docs\img\". The root's text is the archive path and stays out, so the root gives an empty
    // folder.
    if (pSelezionato != Radice()) {
        strCartella = pSelezionato->text(0);
        for (QTreeWidgetItem* p = pSelezionato->parent(); p && p != Radice(); p = p->parent())
            strCartella.prepend(p->text(0) + QLatin1Char('\\'));
        strCartella += QLatin1Char('\\');
    }
    QStringList aSottoCartelle;
    for (int i = 0; i < pSelezionato->childCount(); ++i)
        aSottoCartelle.append(pSelezionato->child(i)->text(0));
    m_doc.ImpostaCartellaCorrente(strCartella, aSottoCartelle);

    if (bRiempi && m_pLista)
        m_pLista->AggiornaLista();
}

void CLeftView::Indietro()
{
    if (!m_hIndietro)
        return;
    setCurrentItem(m_hIndietro);
    // Fills the list even when the node was current already, in which case setCurrentItem sends no
    // signal.
    AggiornaCartella(true);
}

void CLeftView::ApriSottocartella(const QString& strNome)
{
    QTreeWidgetItem* pPrecedente = m_hNodoCorrente;
    QTreeWidgetItem* pFiglio = Figlio(m_hNodoCorrente, strNome);
    if (!pFiglio)
        return;
    setCurrentItem(pFiglio);
    AggiornaCartella(true);
    // Set last, because AggiornaCartella has overwritten it by now: it ran through the selection
    // signal and again through the direct call.
    m_hIndietro = pPrecedente;
}

// Follows the nodes that exist and creates the rest: with "docs" present, "docs\img\x\" stops the
// first loop at i = 1, and the second adds "img" and "x". False means the path has no component;
// without a root nothing is added and the result is still true.
bool CLeftView::AggiungiPercorso(const QString& strPercorso)
{
    const QStringList aParti = Componenti(strPercorso);
    if (aParti.isEmpty())
        return false;
    QTreeWidgetItem* pNodo = Radice();
    if (!pNodo)
        return true;
    qsizetype i = 0;
    for (; i < aParti.size(); ++i) {
        QTreeWidgetItem* pFiglio = Figlio(pNodo, aParti.at(i));
        if (!pFiglio)
            break;
        pNodo = pFiglio;
    }
    for (; i < aParti.size(); ++i)
        pNodo = NuovoNodo(pNodo, aParti.at(i));
    return true;
}

// A path without components gives the root itself, so callers that must spare the root test for
// it.
QTreeWidgetItem* CLeftView::Nodo(const QString& strPercorso) const
{
    QTreeWidgetItem* pNodo = Radice();
    for (const QString& strParte : Componenti(strPercorso)) {
        pNodo = Figlio(pNodo, strParte);
        if (!pNodo)
            return nullptr;
    }
    return pNodo;
}

// Climbs from each handle to the top; meeting pNodo on the way, or starting on it, means the
// handle would dangle after the removal. A null handle ends the climb at once.
void CLeftView::DimenticaSotto(QTreeWidgetItem* pNodo)
{
    const auto sotto = [pNodo](const void* pHandle) {
        for (auto* p = static_cast<const QTreeWidgetItem*>(pHandle); p; p = p->parent())
            if (p == pNodo)
                return true;
        return false;
    };
    if (sotto(m_hIndietro))
        m_hIndietro = nullptr;
    if (sotto(m_hAttuale))
        m_hAttuale = nullptr;
    if (sotto(m_hNodoCorrente))
        m_hNodoCorrente = nullptr;
}

// False means a path without components; a folder that is not in the tree counts as removed
// already.
bool CLeftView::RimuoviPercorso(const QString& strPercorso)
{
    if (Componenti(strPercorso).isEmpty())
        return false;
    QTreeWidgetItem* pNodo = Nodo(strPercorso);
    if (!pNodo || pNodo == Radice())
        return true;
    DimenticaSotto(pNodo);
    // The control picks the next selection itself; the current folder follows at the next
    // AggiornaCartella, after the caller has finished with the removed folder's path.
    const QSignalBlocker blocco(this);
    // removeChild detaches the node without freeing it, so the delete is needed; it takes the
    // whole subtree along.
    pNodo->parent()->removeChild(pNodo);
    delete pNodo;
    return true;
}

// Takes the path of an entry and drops the folders it leaves empty, from the inside out:
// "docs\img\a.txt" tries "docs\img\", then "docs\". The entry must have left the document first,
// or its folders still appear in Cartelle(). False means the entry lay in no folder.
bool CLeftView::RimuoviCartelleVuote(const QString& strPercorso)
{
    const QStringList aParti = Componenti(strPercorso);
    if (aParti.size() < 2)
        return false;
    const QStringList aCartelle = m_doc.Cartelle();
    QStringList aVuote;
    for (qsizetype n = aParti.size() - 1; n >= 1; --n) {
        const QString strCartella = aParti.mid(0, n).join(QLatin1Char('\\')) + QLatin1Char('\\');
        // Cartelle() holds exactly the folders of the remaining entries.
        if (aCartelle.contains(strCartella))
            break;
        aVuote.append(strCartella);
    }
    for (const QString& strVuota : std::as_const(aVuote))
        RimuoviPercorso(strVuota);
    return true;
}

void CLeftView::ImpostaTestoRadice(const QString& strTesto)
{
    if (QTreeWidgetItem* pRadice = Radice())
        pRadice->setText(0, strTesto);
}

// --- Commands -----------------------------------------------------------------------------------

bool CLeftView::ComandoInoltrato(int nComando) const
{
    return nComando != IdComandi::Indietro;
}

bool CLeftView::AggiornaComando(int nComando, CStatoComando& stato)
{
    switch (nComando) {
    case IdComandi::Estrai:
    case IdComandi::EstraiBarra:
    case IdComandi::Elimina:
    case IdComandi::EliminaBarra:
    case IdComandi::Verifica:
    case IdComandi::VerificaBarra: {
        // The tree acts on the whole folder; the list tells whether the command works here.
        CStatoComando statoLista;
        // statoLista is thrown away: the list's own state may depend on its selection, while the
        // tree selects all the rows before it acts. An open archive is therefore enough.
        if (!m_pLista || !m_pLista->AggiornaComando(nComando, statoLista))
            return false;
        stato.bAbilitato = m_doc.ZipAperto();
        return true;
    }
    case IdComandi::Indietro:
        stato.bAbilitato = true;
        return true;
    default:
        return ComandoInoltrato(nComando) && m_pLista && m_pLista->AggiornaComando(nComando, stato);
    }
}

bool CLeftView::EseguiComando(int nComando)
{
    switch (nComando) {
    case IdComandi::Estrai:
    case IdComandi::EstraiBarra:
        EstraiCartella();
        return true;
    case IdComandi::Elimina:
    case IdComandi::EliminaBarra:
        EliminaCartella();
        return true;
    case IdComandi::Verifica:
    case IdComandi::VerificaBarra:
        VerificaCartella();
        return true;
    case IdComandi::Indietro:
        Indietro();
        return true;
    default:
        return m_pLista && m_pLista->EseguiComando(nComando);
    }
}

void CLeftView::EstraiCartella()
{
    if (!m_pLista)
        return;
    m_pLista->SelezionaTutto();
    QTreeWidgetItem* pNodo = currentItem();
    const QString strTesto = pNodo ? pNodo->text(0) : QString();
    // The root's text is the archive path and gives no sub-folder; a node "img" gives "\img".
    // Cleared after the command, so that a later extraction started from the list does not inherit
    // it.
    m_pLista->m_strSottocartella = strTesto == m_doc.PercorsoZip() ? QString() : QLatin1Char('\\') + strTesto;
    m_pLista->EseguiComando(IdComandi::Estrai);
    m_pLista->m_strSottocartella.clear();
}

void CLeftView::EliminaCartella()
{
    if (!m_pLista)
        return;
    m_pLista->SelezionaTutto();
    // The list's delete asks, saying how many entries the folder's rows stand for.
    m_pLista->EseguiComando(IdComandi::Elimina);
    AggiornaCartella(true);
}

void CLeftView::VerificaCartella()
{
    if (!m_pLista)
        return;
    m_pLista->SelezionaTutto();
    m_pLista->EseguiComando(IdComandi::Verifica);
}

// --- Keys, focus, mouse -------------------------------------------------------------------------

void CLeftView::keyPressEvent(QKeyEvent* pEvento)
{
    switch (pEvento->key()) {
    case Qt::Key_Backspace:
        Indietro();
        return;
    case Qt::Key_Delete:
        EliminaCartella();
        return;
    case Qt::Key_F3:
        if (m_pLista)
            m_pLista->EseguiComando(IdComandi::Trova);
        return;
    default:
        QTreeWidget::keyPressEvent(pEvento);
    }
}

void CLeftView::focusInEvent(QFocusEvent* pEvento)
{
    QTreeWidget::focusInEvent(pEvento);
    if (m_pLista) {
        m_pLista->AggiornaStato();
        m_pLista->AggiornaVoceFloppy();
    }
    // The window coming back (after a dialog, say) keeps the pane the person chose: only the
    // person's own move makes the tree the pane the commands act on.
    if (pEvento->reason() != Qt::ActiveWindowFocusReason && pEvento->reason() != Qt::PopupFocusReason)
        emit focusRicevuto();
}

void CLeftView::contextMenuEvent(QContextMenuEvent* pEvento)
{
    // The node under the pointer becomes current first, so the menu's commands act on it. A click
    // on the empty area keeps the selection and shows the other menu.
    QTreeWidgetItem* pNodo = itemAt(pEvento->pos());
    if (pNodo)
        setCurrentItem(pNodo);
    if (m_pLista)
        m_pLista->MostraMenuZip(pEvento->globalPos(), pNodo ? CKerboView::MenuNodo : CKerboView::MenuAlbero);
}

// --- Drag and drop ------------------------------------------------------------------------------

void CLeftView::SeguiTrascinamento(const QPoint& posizione)
{
    QTreeWidgetItem* pNodo = itemAt(posizione);
    // Returning here leaves the timer running; restarting it at each move over the same node would
    // keep the folder from opening under an unsteady pointer.
    if (!pNodo || pNodo == currentItem())
        return;
    setCurrentItem(pNodo);
    m_apriSotto.start();
}

void CLeftView::dragEnterEvent(QDragEnterEvent* pEvento)
{
    // The files are looked at once: asking another program for them at every move is slow.
    m_bOffertaFile = CKerboView::OffreFile(pEvento->mimeData());
    if (!m_bOffertaFile) {
        pEvento->ignore();
        return;
    }
    pEvento->setDropAction(Qt::CopyAction);
    pEvento->accept();
    SeguiTrascinamento(pEvento->position().toPoint());
}

void CLeftView::dragMoveEvent(QDragMoveEvent* pEvento)
{
    // Asked again at each move, because an operation can begin or end while the drag is over the
    // tree.
    if (!m_bOffertaFile || COperazioneInCorso::Attiva()) {
        pEvento->ignore();
        return;
    }
    pEvento->setDropAction(Qt::CopyAction);
    pEvento->accept();
    SeguiTrascinamento(pEvento->position().toPoint());
}

void CLeftView::dragLeaveEvent(QDragLeaveEvent*)
{
    // The folder last passed over stays the current one; just its pending opening is dropped.
    m_apriSotto.stop();
}

void CLeftView::dropEvent(QDropEvent* pEvento)
{
    m_apriSotto.stop();
    const QStringList aPercorsi = CDatiFile::Percorsi(pEvento->mimeData());
    if (!m_pLista || aPercorsi.isEmpty() || COperazioneInCorso::Attiva()) {
        pEvento->ignore();
        return;
    }
    // Makes the folder under the drop point current before the files are handed to the list.
    SeguiTrascinamento(pEvento->position().toPoint());
    pEvento->setDropAction(Qt::CopyAction);
    pEvento->accept();
    // A drag from this archive's own list is refused by the receipt, with its message.
    m_pLista->RiceviDopo(aPercorsi);
}

void CLeftView::startDrag(Qt::DropActions)
{
    // The node pressed is the current folder, whose rows the list shows: all of them go, in the
    // folder of the node (the root's rows as they are).
    QTreeWidgetItem* pNodo = currentItem();
    if (!m_pLista || !pNodo)
        return;
    m_pLista->Trascina(m_pLista->Righe().Tutte(), pNodo == Radice() ? QString() : pNodo->text(0));
}
