/*
 * Answers the item views by reading a row array and a type-to-image map that it holds only by
 * reference, so both must outlive the model. The row count is kept apart from the array:
 * ImpostaRighe announces it with a reset, and data() checks the index against the array's real
 * size. Colours, images and the no-image switch are just stored, while new headings are signalled
 * at once.
 */
#include "CModelloRighe.h"

#include <algorithm>

CModelloRighe::CModelloRighe(const CRigheLista& righe, const QHash<QString, int>& mapTipi, QObject* pGenitore)
    : QAbstractTableModel(pGenitore), m_righe(righe), m_mapTipi(mapTipi)
{
}

int CModelloRighe::rowCount(const QModelIndex& genitore) const
{
    // The table is flat: a valid parent is a cell, which has no children, so the size is given
    // only for the root.
    return genitore.isValid() ? 0 : m_nRighe;
}

int CModelloRighe::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : NumeroColonne;
}

QVariant CModelloRighe::data(const QModelIndex& indice, int nRuolo) const
{
    if (!indice.isValid())
        return {};
    const int nRiga = indice.row();
    // The announced count can exceed the array's size; such a row gives an empty text and image 0.
    const bool bValida = nRiga >= 0 && nRiga < m_righe.size();
    switch (nRuolo) {
    case Qt::DisplayRole:
        return bValida ? m_righe.Campo(nRiga, indice.column()) : QString();
    case Qt::DecorationRole: {
        if (indice.column() != 0 || m_bSenzaImmagini)
            return {};
        if (!bValida)
            return m_aImmagini.value(0);
        const QString& strTipo = m_righe.Tipo(nRiga);
        const auto it = m_mapTipi.constFind(strTipo);
        // A type missing from the map gets no image at all, unlike a row outside the array.
        if (strTipo.isEmpty() || it == m_mapTipi.constEnd())
            return {};
        return m_aImmagini.value(*it);
    }
    case Qt::ForegroundRole:
        return m_crTesto.isValid() ? QVariant(m_crTesto) : QVariant();
    case Qt::BackgroundRole:
        if (!m_crSfondo.isValid())
            return {};
        return indice.column() == m_nColonnaEvidenziata ? Scurito(m_crSfondo) : m_crSfondo;
    default:
        return {};
    }
}

Qt::ItemFlags CModelloRighe::flags(const QModelIndex& indice) const
{
    const Qt::ItemFlags nFlag = QAbstractTableModel::flags(indice);
    return indice.isValid() ? nFlag | Qt::ItemIsDragEnabled : nFlag;
}

QVariant CModelloRighe::headerData(int nSezione, Qt::Orientation orientamento, int nRuolo) const
{
    if (orientamento == Qt::Horizontal && nRuolo == Qt::DisplayRole)
        return m_aIntestazioni.value(nSezione);
    return QAbstractTableModel::headerData(nSezione, orientamento, nRuolo);
}

void CModelloRighe::ImpostaRighe(int nRighe)
{
    beginResetModel();
    m_nRighe = nRighe;
    endResetModel();
}

void CModelloRighe::ImpostaIntestazioni(const QStringList& aIntestazioni)
{
    m_aIntestazioni = aIntestazioni;
    emit headerDataChanged(Qt::Horizontal, 0, NumeroColonne - 1);
}

void CModelloRighe::ImpostaColori(const QColor& crTesto, const QColor& crSfondo, int nColonnaEvidenziata)
{
    m_crTesto = crTesto;
    m_crSfondo = crSfondo;
    m_nColonnaEvidenziata = nColonnaEvidenziata;
}

QColor CModelloRighe::Scurito(const QColor& colore)
{
    // For example (250, 5, 128) becomes (242, 0, 120).
    return QColor(std::max(colore.red() - 8, 0), std::max(colore.green() - 8, 0), std::max(colore.blue() - 8, 0));
}
