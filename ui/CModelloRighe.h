#pragma once

#include "CRigheLista.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>

// The rows of the archive list as the item views read them: seven texts per row, and the
// type's image in the first column. It copies nothing: it reads the view's row array.
class CModelloRighe : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumeroColonne = 7;
    // The columns by what they show ("Tipo", "Modificato il", "Commento" or "Path").
    static constexpr int ColonnaTipo = 1;
    static constexpr int ColonnaData = 3;
    static constexpr int ColonnaSettima = 6;

    CModelloRighe(const CRigheLista& righe, const QHash<QString, int>& mapTipi, QObject* pGenitore);

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int nRuolo) const override;
    QVariant headerData(int nSezione, Qt::Orientation orientamento, int nRuolo) const override;
    // Rows can be dragged out (the list makes the data itself).
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // The number of rows the views see; the views are told about the change in one go.
    void ImpostaRighe(int nRighe);
    // Around a reorder of the rows (a sort): the views lay them out again.
    void InizioRiordino() { emit layoutAboutToBeChanged(); }
    void FineRiordino() { emit layoutChanged(); }
    void ImpostaIntestazioni(const QStringList& aIntestazioni);
    void ImpostaImmagini(const QList<QIcon>& aImmagini) { m_aImmagini = aImmagini; }
    // Column tinted darker in the details view (-1 none), and the colours of the cells; the views
    // read them when they paint.
    void ImpostaColori(const QColor& crTesto, const QColor& crSfondo, int nColonnaEvidenziata);
    void ImpostaSenzaImmagini(bool bSenza) { m_bSenzaImmagini = bSenza; }

    // Sfondo less 8 per component, kept at 0 or more.
    static QColor Scurito(const QColor& colore);

private:
    const CRigheLista& m_righe;
    const QHash<QString, int>& m_mapTipi;
    QList<QIcon> m_aImmagini;
    QStringList m_aIntestazioni;
    int m_nRighe = 0;
    QColor m_crTesto;
    QColor m_crSfondo;
    int m_nColonnaEvidenziata = -1;
    bool m_bSenzaImmagini = false;
};
