/*
 * A table view that behaves like a list of whole rows: one height for all rows, one focus frame
 * around the current row, and arrow keys that scroll sideways instead of moving between cells. The
 * delegate takes the focus mark off the cells and paintEvent draws the frame in its place, so the
 * two belong together.
 */
#include "CVistaDettagli.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Cells draw no focus of their own: the view draws it around the current row.
class CDelegatoSenzaFuoco : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* pOpzione, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(pOpzione, indice);
        pOpzione->state &= ~QStyle::State_HasFocus;
    }
};

}  // namespace

CVistaDettagli::CVistaDettagli(QWidget* pGenitore) : CVistaTrascinabile<QTableView>(pGenitore)
{
    setItemDelegate(new CDelegatoSenzaFuoco(this));
    setShowGrid(false);
    setWordWrap(false);
    // Tab then leaves the view for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    AdattaAltezzaRighe();
}

void CVistaDettagli::AdattaAltezzaRighe()
{
    // An estimate for when there are no rows to measure, as in the constructor: a font 15 high
    // with icons of 16 gives 20.
    int nAltezza = std::max(fontMetrics().height(), iconSize().height()) + 4;
    // The first row speaks for all, because the fixed sections share one default size.
    if (model() && model()->rowCount() > 0)
        nAltezza = std::max(sizeHintForRow(0), 1);
    // The header's own minimum could otherwise keep rows taller than nAltezza.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(nAltezza);
}

QModelIndex CVistaDettagli::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    switch (azione) {
    case MoveHome:
    case MoveEnd:
        // Without Ctrl, QTableView would move to the first or last column of the same row; with it
        // the cursor reaches the first or last row.
        return QTableView::moveCursor(azione, modificatori | Qt::ControlModifier);
    case MoveLeft:
    case MoveRight:
        horizontalScrollBar()->triggerAction(azione == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                : QAbstractSlider::SliderSingleStepAdd);
        // The current row stays where it is; only the view has scrolled.
        return currentIndex();
    default:
        return QTableView::moveCursor(azione, modificatori);
    }
}

void CVistaDettagli::paintEvent(QPaintEvent* pEvento)
{
    QTableView::paintEvent(pEvento);
    const QModelIndex corrente = currentIndex();
    if (!hasFocus() || !corrente.isValid() || !model())
        return;
    QRect riga;
    // Joins the visible columns into one rectangle, starting from a null one that adds nothing;
    // with every column hidden it stays invalid and no frame is drawn.
    for (int nColonna = 0; nColonna < model()->columnCount(); ++nColonna)
        if (!isColumnHidden(nColonna))
            riga = riga.united(visualRect(model()->index(corrente.row(), nColonna)));
    if (!riga.isValid())
        return;
    QPainter pittore(viewport());
    QStyleOptionFocusRect opzione;
    opzione.initFrom(this);
    opzione.rect = riga;
    // Tells the style what lies under the frame, so that it can pick a line that shows up on it.
    opzione.backgroundColor = palette().color(
        selectionModel() && selectionModel()->isRowSelected(corrente.row()) ? QPalette::Highlight : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opzione, &pittore, this);
}

void CVistaDettagli::changeEvent(QEvent* pEvento)
{
    QTableView::changeEvent(pEvento);
    // Both events can change the measures the row height was worked out from.
    if (pEvento->type() == QEvent::FontChange || pEvento->type() == QEvent::StyleChange)
        AdattaAltezzaRighe();
}
