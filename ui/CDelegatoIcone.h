#pragma once

#include <QSize>
#include <QStyledItemDelegate>

// Items of the icon views, all of one size: a view of tens of thousands of rows lays them out
// without measuring each, and a name gets the whole cell, wrapped, before it is cut.
class CDelegatoIcone : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CDelegatoIcone(QObject* pGenitore = nullptr) : QStyledItemDelegate(pGenitore) {}

    void ImpostaDimensione(const QSize& dimensione) { m_dimensione = dimensione; }
    QSize sizeHint(const QStyleOptionViewItem& opzione, const QModelIndex& indice) const override;

private:
    QSize m_dimensione;
};
