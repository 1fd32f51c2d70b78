/*
 * Gives items the preset size, and measures them only while no valid size has been set.
 */
#include "CDelegatoIcone.h"

QSize CDelegatoIcone::sizeHint(const QStyleOptionViewItem& opzione, const QModelIndex& indice) const
{
    return m_dimensione.isValid() ? m_dimensione : QStyledItemDelegate::sizeHint(opzione, indice);
}
