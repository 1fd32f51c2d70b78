#pragma once

#include <QIcon>
#include <QList>
#include <QTreeWidget>

class COptions;
struct _OPTIONITEM;

// The tree of the options dialog over the option table: groups with check boxes and radio
// buttons below them. Only a click on an item's picture (or Space on the current item) changes
// an option; items under an option that is off are dimmed and take no clicks.
class COptionsTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit COptionsTreeCtrl(COptions& opzioni, QWidget* pParent = nullptr);

    // Builds the tree from the table; strSeleziona names an item to select (none when empty).
    void Riempi(const QString& strSeleziona = {});

    // What a click on the item's picture does.
    void ClicImmagine(QTreeWidgetItem* pElemento);
    // The item with this text as shown, nullptr when none.
    QTreeWidgetItem* Elemento(const QString& strTesto) const;
    // The item's row of the option table.
    _OPTIONITEM& Voce(const QTreeWidgetItem* pElemento) const;
    bool Abilitato(const QTreeWidgetItem* pElemento) const;
    // The item's picture is its "on" image: the key has the item's value.
    bool Acceso(const QTreeWidgetItem* pElemento) const;
    // Where the item's picture is drawn, in viewport coordinates.
    QRect RettangoloImmagine(const QTreeWidgetItem* pElemento) const;
    // The table's picture for an image index, as the tree draws it.
    QIcon Immagine(int nIndice) const { return m_aImmagini.value(nIndice); }

    // Wide enough for every text without a scroll bar across, and tall enough for every row.
    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* pEvento) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvento) override;
    void keyPressEvent(QKeyEvent* pEvento) override;

private:
    void AbilitaFigli(QTreeWidgetItem* pElemento, int nStato, bool bImpostaProprio);
    void CaricaImmagini();

    COptions& m_opzioni;
    QList<QIcon> m_aImmagini;
};
