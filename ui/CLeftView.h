#pragma once

#include "IGestoreComandi.h"

#include <QTimer>
#include <QTreeWidget>

class CKerboDoc;
class CKerboView;

// The folder tree of an archive window: the archive as the root, one node per folder named by
// its last component, in the order folders first occur. Selecting a node makes it the
// document's current folder; archive commands go on to the list of the same window.
class CLeftView : public QTreeWidget, public IGestoreComandi {
    Q_OBJECT
public:
    enum { ImmagineArchivio = 0, ImmagineCartella = 1, ImmagineCartellaAperta = 2 };

    CLeftView(CKerboDoc& doc, QWidget* pGenitore = nullptr);
    ~CLeftView() override;

    void ImpostaLista(CKerboView* pLista) { m_pLista = pLista; }

    void CostruisciAlbero();
    void AggiornaCartella(bool bRiempi);
    void Indietro();
    // The node of the folder the list shows.
    QTreeWidgetItem* NodoCorrente() const { return m_hNodoCorrente; }
    // Opens the sub-folder of the current folder; Back returns to the current folder.
    void ApriSottocartella(const QString& strNome);
    bool AggiungiPercorso(const QString& strPercorso);
    bool RimuoviPercorso(const QString& strPercorso);
    bool RimuoviCartelleVuote(const QString& strPercorso);
    // The root node's text follows the archive's path.
    void ImpostaTestoRadice(const QString& strTesto);

    QTreeWidgetItem* Radice() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    // The node of a folder path ("\docs\img\" or "docs\img\"), nullptr when there is none.
    QTreeWidgetItem* Nodo(const QString& strPercorso) const;

    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

    bool m_bSelezionaRadice = true;
    QTreeWidgetItem* m_hIndietro = nullptr;
    QTreeWidgetItem* m_hAttuale = nullptr;
    // The node of the folder the list shows.
    QTreeWidgetItem* m_hNodoCorrente = nullptr;

signals:
    void focusRicevuto();

protected:
    void keyPressEvent(QKeyEvent* pEvento) override;
    void focusInEvent(QFocusEvent* pEvento) override;
    void contextMenuEvent(QContextMenuEvent* pEvento) override;
    // Dragged files land in the folder under the pointer; a node dragged out is its folder.
    void dragEnterEvent(QDragEnterEvent* pEvento) override;
    void dragMoveEvent(QDragMoveEvent* pEvento) override;
    void dragLeaveEvent(QDragLeaveEvent* pEvento) override;
    void dropEvent(QDropEvent* pEvento) override;
    void startDrag(Qt::DropActions azioni) override;

private:
    static QStringList Componenti(const QString& strPercorso);
    QTreeWidgetItem* NuovoNodo(QTreeWidgetItem* pGenitore, const QString& strTesto);
    static QTreeWidgetItem* Figlio(QTreeWidgetItem* pGenitore, const QString& strTesto);
    // Forgets handles that lie in a subtree about to go.
    void DimenticaSotto(QTreeWidgetItem* pNodo);
    void EstraiCartella();
    void EliminaCartella();
    void VerificaCartella();
    bool ComandoInoltrato(int nComando) const;
    // The node under the pointer of a drag becomes the current folder.
    void SeguiTrascinamento(const QPoint& posizione);

    CKerboDoc& m_doc;
    CKerboView* m_pLista = nullptr;
    // What the drag over the tree offered when it came in.
    bool m_bOffertaFile = false;
    // A folder the drag rests on opens after a moment.
    QTimer m_apriSotto;
};
