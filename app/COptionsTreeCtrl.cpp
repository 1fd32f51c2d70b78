/*
 * Shows the option table as a tree and writes clicks back to it. Each item holds just the index of
 * its table row; text, picture and dimming are worked out from the table when the view asks for
 * them, so a changed value needs no more than a repaint. The constructor prepares the pictures,
 * and Riempi must then be called to create the items. Mouse and keyboard input ends in
 * ClicImmagine, which sets the value and lets AbilitaFigli work out again which rows are enabled.
 * That enabled state is kept in the table's rows, not in the items.
 */
#include "COptionsTreeCtrl.h"

#include "CImmaginiKerbo.h"
#include "COptions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int latoImmagine = 16;

// One row of the tree: its text and picture come from the table whenever the tree draws it.
class CElementoOpzione : public QTreeWidgetItem {
public:
    explicit CElementoOpzione(int nVoce) : QTreeWidgetItem(UserType), m_nVoce(nVoce) {}

    int Indice() const { return m_nVoce; }

    QVariant data(int nColonna, int nRuolo) const override
    {
        // treeWidget() is null while the item is in no tree; the base class answers then. The cast
        // holds as long as these items are put into a COptionsTreeCtrl and no other tree.
        const auto* pAlbero = static_cast<const COptionsTreeCtrl*>(treeWidget());
        if (nColonna != 0 || !pAlbero)
            return QTreeWidgetItem::data(nColonna, nRuolo);
        const _OPTIONITEM& voce = pAlbero->Voce(this);
        const bool bAbilitato = pAlbero->Abilitato(this);
        switch (nRuolo) {
        case Qt::DisplayRole:
            return voce.TestoVisibile();
        case Qt::DecorationRole: {
            const QIcon icona = pAlbero->Immagine(pAlbero->Acceso(this) ? voce.nImmagineOn : voce.nImmagineOff);
            if (bAbilitato)
                return icona;
            // The dimmed look of an item that takes no clicks.
            return QIcon(icona.pixmap(latoImmagine, latoImmagine, QIcon::Disabled));
        }
        case Qt::ForegroundRole:
            if (!bAbilitato)
                return pAlbero->palette().brush(QPalette::Disabled, QPalette::Text);
            // An empty value lets the view use its normal text colour.
            return {};
        default:
            return QTreeWidgetItem::data(nColonna, nRuolo);
        }
    }

private:
    int m_nVoce;
};

// The item layout the tree paints with, to find where a picture lies.
class CDelegatoOpzioni : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
    using QStyledItemDelegate::QStyledItemDelegate;
};

// A check box or a radio button, drawn plainly so that it reads on any background.
QIcon Indicatore(bool bRadio, bool bAcceso, qreal dRapporto)
{
    // The pixmap is sized in device pixels, while the ratio set on it lets the painter work in 16
    // by 16 logical units. At a ratio of 2 it is 32 by 32 pixels and the coordinates used for
    // drawing stay the same.
    QPixmap immagine(QSize(latoImmagine, latoImmagine) * dRapporto);
    immagine.setDevicePixelRatio(dRapporto);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    // The half-unit offsets put the one-unit outline on whole pixels at ratio 1: it covers 2 to
    // 14, leaving a margin of two units on each side.
    const QRectF riquadro(2.5, 2.5, 11, 11);
    pittore.setPen(QPen(QColor(96, 96, 104), 1));
    pittore.setBrush(Qt::white);
    const QColor segno(43, 58, 143);
    if (bRadio) {
        pittore.drawEllipse(riquadro);
        if (bAcceso) {
            pittore.setPen(Qt::NoPen);
            pittore.setBrush(segno);
            // Three units off each side of 11 leave a centred dot 5 units wide.
            pittore.drawEllipse(riquadro.adjusted(3, 3, -3, -3));
        }
    } else {
        pittore.drawRect(riquadro);
        if (bAcceso) {
            pittore.setPen(QPen(segno, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            pittore.setBrush(Qt::NoBrush);
            pittore.drawPolyline(QPolygonF{QPointF(5, 8.5), QPointF(7.2, 10.8), QPointF(11.2, 5.5)});
        }
    }
    return QIcon(immagine);
}

}  // namespace

// The table is held by reference and read at every repaint, so it must outlive the tree.
COptionsTreeCtrl::COptionsTreeCtrl(COptions& opzioni, QWidget* pParent) : QTreeWidget(pParent), m_opzioni(opzioni)
{
    setObjectName(QStringLiteral("1016"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setIconSize(QSize(latoImmagine, latoImmagine));
    // RettangoloImmagine casts the item delegate back to this type, so no other kind of delegate
    // may be set on the tree.
    setItemDelegate(new CDelegatoOpzioni(this));
    CaricaImmagini();
}

void COptionsTreeCtrl::CaricaImmagini()
{
    m_aImmagini.clear();
    // Exactly one picture is appended per bitmap number, because rows find their picture by
    // position in this list. A number that is neither check box nor radio button gets the folder.
    for (int nBitmap : m_opzioni.Bitmap()) {
        switch (nBitmap) {
        case COptions::BitmapCheckOn:
        case COptions::BitmapCheckOff:
            m_aImmagini.append(Indicatore(false, nBitmap == COptions::BitmapCheckOn, devicePixelRatioF()));
            break;
        case COptions::BitmapRadioOn:
        case COptions::BitmapRadioOff:
            m_aImmagini.append(Indicatore(true, nBitmap == COptions::BitmapRadioOn, devicePixelRatioF()));
            break;
        default:
            m_aImmagini.append(CImmaginiKerbo::Cartella());
            break;
        }
    }
}

void COptionsTreeCtrl::Riempi(const QString& strSeleziona)
{
    clear();
    QTreeWidgetItem* pPrecedente = nullptr;
    int nProfonditaPrecedente = 0;
    const QList<_OPTIONITEM>& aVoci = m_opzioni.Voci();
    for (int i = 0; i < aVoci.size(); ++i) {
        auto* pElemento = new CElementoOpzione(i);
        const int nProfondita = aVoci.at(i).Profondita();
        QTreeWidgetItem* pGenitore = nullptr;
        if (pPrecedente && nProfondita > nProfonditaPrecedente) {
            // More tabs than one extra still nest a single level.
            pGenitore = pPrecedente;
        } else if (pPrecedente) {
            // An equal depth shares the previous row's parent, and each level less climbs one
            // further. "Solo Lista di File" (depth 1) follows "Icone Piccole" (depth 2): the climb
            // starts at the Visualizzazione row and goes up once to the heading. Running out of
            // parents means a top-level row.
            pGenitore = pPrecedente->parent();
            for (int nSu = nProfondita; nSu < nProfonditaPrecedente && pGenitore; ++nSu)
                pGenitore = pGenitore->parent();
        }
        if (pGenitore)
            pGenitore->addChild(pElemento);
        else
            addTopLevelItem(pElemento);
        pPrecedente = pElemento;
        nProfonditaPrecedente = nProfondita;
    }
    expandAll();
    scrollToTop();
    // Enabled states are set once all rows are in place, since AbilitaFigli walks down through the
    // children.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->childCount() > 0)
            AbilitaFigli(topLevelItem(i), COptions::StatoAbilitato, true);
    }
    if (QTreeWidgetItem* pScelto = strSeleziona.isEmpty() ? nullptr : Elemento(strSeleziona))
        setCurrentItem(pScelto);
}

QSize COptionsTreeCtrl::sizeHint() const
{
    const int nBordi = frameWidth() * 2;
    const int nLarghezza = sizeHintForColumn(0) + nBordi + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The font height stands in when there is no first row to measure.
    const int nRiga = std::max(sizeHintForRow(0), fontMetrics().height());
    // Kerbo's table has 31 rows, inside the clamp of 12 to 32, so its full height is asked for; a
    // longer table scrolls.
    int nRighe = 0;
    for (QTreeWidgetItemIterator it(const_cast<COptionsTreeCtrl*>(this)); *it; ++it)
        ++nRighe;
    // Every row while they fit a common screen.
    return {std::max(nLarghezza, 300), nRiga * std::clamp(nRighe, 12, 32) + nBordi};
}

// Relies on every item being created by Riempi. The result refers into the table's own list, so
// writing to it changes the table, and adding rows to the table may invalidate it.
_OPTIONITEM& COptionsTreeCtrl::Voce(const QTreeWidgetItem* pElemento) const
{
    return m_opzioni.Voci()[static_cast<const CElementoOpzione*>(pElemento)->Indice()];
}

bool COptionsTreeCtrl::Abilitato(const QTreeWidgetItem* pElemento) const
{
    const int nStato = Voce(pElemento).nStato;
    // State 1 counts as enabled, and AbilitaFigli leaves states 0 and 1 alone, so a row given one
    // of them stays fixed whatever its parent does.
    return nStato == COptions::StatoAbilitato || nStato == 1;
}

bool COptionsTreeCtrl::Acceso(const QTreeWidgetItem* pElemento) const
{
    const _OPTIONITEM& voce = Voce(pElemento);
    return !voce.IsGruppo() && m_opzioni.Valore(voce.strChiave) == voce.nValore;
}

QTreeWidgetItem* COptionsTreeCtrl::Elemento(const QString& strTesto) const
{
    // Goes top to bottom, so the first of several equal texts wins.
    for (QTreeWidgetItemIterator it(const_cast<COptionsTreeCtrl*>(this)); *it; ++it) {
        if (Voce(*it).TestoVisibile() == strTesto)
            return *it;
    }
    return nullptr;
}

// Fills the same style options the delegate paints with and asks the style where the picture goes,
// so the clickable area matches the drawing. An item outside the tree gives an empty rectangle,
// which contains no point.
QRect COptionsTreeCtrl::RettangoloImmagine(const QTreeWidgetItem* pElemento) const
{
    const QModelIndex indice = indexFromItem(pElemento);
    if (!indice.isValid())
        return {};
    QStyleOptionViewItem opzione;
    initViewItemOption(&opzione);
    opzione.rect = visualRect(indice);
    static_cast<CDelegatoOpzioni*>(itemDelegate())->initStyleOption(&opzione, indice);
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opzione, this);
}

void COptionsTreeCtrl::ClicImmagine(QTreeWidgetItem* pElemento)
{
    if (!pElemento)
        return;
    const _OPTIONITEM& voce = Voce(pElemento);
    if (voce.IsGruppo() || !Abilitato(pElemento))
        return;
    // The row's value, not its picture, picks the behaviour. A row of value 1 flips its key
    // between 1 and 0: clicking "Dettagli" while it is on sets Stile to 0, which lights "Icone
    // Grandi". Any other row just stores its value, so clicking "Lista" twice leaves Stile at 3.
    if (voce.nValore == 1)
        m_opzioni.ImpostaValore(voce.strChiave, m_opzioni.Valore(voce.strChiave) == 1 ? 0 : 1);
    else
        m_opzioni.ImpostaValore(voce.strChiave, voce.nValore);
    // Every sibling: a radio item of value 1 turned on turns its siblings off, and what lies
    // under them must follow.
    QTreeWidgetItem* pGenitore = pElemento->parent();
    const int nFratelli = pGenitore ? pGenitore->childCount() : topLevelItemCount();
    // The siblings' own states are left as they are, because the click does not change whether
    // their parent is on.
    for (int i = 0; i < nFratelli; ++i)
        AbilitaFigli(pGenitore ? pGenitore->child(i) : topLevelItem(i), COptions::StatoAbilitato, false);
    // The items are not told about the new value, so the whole view is repainted to fetch texts
    // and pictures again.
    viewport()->update();
}

// Passes the enabled state down from pElemento. Its own state is settled first, since children are
// enabled only if their parent is both enabled and on. With Visualizzazione at 1, the row of value
// 0 is off and its four Stile rows become disabled, while the value of Stile is kept.
void COptionsTreeCtrl::AbilitaFigli(QTreeWidgetItem* pElemento, int nStato, bool bImpostaProprio)
{
    _OPTIONITEM& voce = Voce(pElemento);
    if (bImpostaProprio && voce.nStato != 0 && voce.nStato != 1)
        voce.nStato = nStato;
    const bool bAcceso = voce.IsGruppo() || m_opzioni.Valore(voce.strChiave) == voce.nValore;
    const int nStatoFigli = Abilitato(pElemento) && bAcceso ? COptions::StatoAbilitato : COptions::StatoDisabilitato;
    for (int i = 0; i < pElemento->childCount(); ++i) {
        QTreeWidgetItem* pFiglio = pElemento->child(i);
        _OPTIONITEM& figlio = Voce(pFiglio);
        if (pFiglio->childCount() > 0)
            AbilitaFigli(pFiglio, nStatoFigli, true);
        else if (figlio.nStato != 0 && figlio.nStato != 1)
            figlio.nStato = nStatoFigli;
    }
}

void COptionsTreeCtrl::mousePressEvent(QMouseEvent* pEvento)
{
    QTreeWidgetItem* pElemento = itemAt(pEvento->position().toPoint());
    if (pEvento->button() == Qt::LeftButton && pElemento &&
        RettangoloImmagine(pElemento).contains(pEvento->position().toPoint()))
        ClicImmagine(pElemento);
    // The base class still gets the press, so the item also becomes current.
    QTreeWidget::mousePressEvent(pEvento);
}

void COptionsTreeCtrl::mouseDoubleClickEvent(QMouseEvent* pEvento)
{
    // The second click of a quick pair on a picture counts as a click of its own.
    QTreeWidgetItem* pElemento = itemAt(pEvento->position().toPoint());
    if (pEvento->button() == Qt::LeftButton && pElemento &&
        RettangoloImmagine(pElemento).contains(pEvento->position().toPoint())) {
        ClicImmagine(pElemento);
        // Returning here keeps the base class from expanding or collapsing the item, even for a
        // heading, whose picture changes nothing.
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(pEvento);
}

void COptionsTreeCtrl::keyPressEvent(QKeyEvent* pEvento)
{
    if (pEvento->key() == Qt::Key_Space && pEvento->modifiers() == Qt::NoModifier) {
        ClicImmagine(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(pEvento);
}
