#pragma once

#include "CVistaTrascinabile.h"

#include <QTableView>

class QHeaderView;

// The details view of the archive list: a table that reads as a plain list, with no grid and
// no row numbers, the whole row selected and the focus drawn around the whole row. A table and
// not a tree, because a tree keeps an item of its own for every row it lays out (40 bytes a row,
// 40 MB for a million entries), where a table keeps only the row's height.
class CVistaDettagli : public CVistaTrascinabile<QTableView> {
public:
    explicit CVistaDettagli(QWidget* pGenitore = nullptr);

    QHeaderView* header() const { return horizontalHeader(); }
    // The rows as high as their texts and images need: after the rows or the font changed.
    void AdattaAltezzaRighe();

protected:
    // Keys move as in a list of files: Home and End to the first and the last row, Left and
    // Right scroll sideways.
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;
    void paintEvent(QPaintEvent* pEvento) override;
    void changeEvent(QEvent* pEvento) override;
};
