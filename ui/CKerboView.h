#pragma once

#include "CElementoLista.h"
#include "CTipiFile.h"
#include "IAggiornaFinestra.h"
#include "IGestoreComandi.h"
#include "IVistaLista.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <cstdint>

class CAdattaColonne;
class CChildFrame;
class CDelegatoIcone;
class CKerboDoc;
class CLeftView;
class CMainFrame;
class CModelloRighe;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QMenu;
class QStackedLayout;
class QTreeView;

// The archive list of a window: the rows of the current folder (tree layout) or of every file
// (flat layout) in seven columns, with a type image per row, sorted by any column, in one of
// four view types. Its commands run the archive operations on the selected rows.
class CKerboView : public QWidget, public IVistaLista, public IGestoreComandi, public IAggiornaFinestra {
    Q_OBJECT
public:
    enum { StileIconeGrandi = 0, StileDettagli = 1, StileIconePiccole = 2, StileLista = 3 };
    // Who asks for the "Zip" menu: the list, the tree over a node, the tree over empty space.
    enum TipoMenu { MenuLista, MenuNodo, MenuAlbero };

    CKerboView(CKerboDoc& doc, bool bModoAlbero, CChildFrame* pFinestra, CMainFrame* pFrame,
               QWidget* pGenitore = nullptr);
    ~CKerboView() override;

    void ImpostaAlbero(CLeftView* pAlbero) { m_pAlbero = pAlbero; }

    void SegnaModificato();
    void OrdinaLista();
    void CambiaOrdine(int nColonna);
    void ImpostaStile(int nStile);
    void AggiornaStato();
    // The floppy item says where the move goes: to the disk or to the floppy.
    void AggiornaVoceFloppy();
    void ApriSelezione();
    void SelezionaTutto();
    void Deseleziona();
    // Selects exactly these rows.
    void SelezionaRighe(const QList<int>& aRighe);
    QList<int> IndiciSelezionati() const;

    // The "Zip" popup for the context menu, its items enabled for the hit row (-1 none).
    QMenu* CreaMenuZip(TipoMenu tipo, int nRigaColpita, QWidget* pGenitore);
    void MostraMenuZip(const QPoint& posizione, TipoMenu tipo);

    // IVistaLista
    QList<CElementoLista> RigheSelezionate() const override;
    int NumeroRighe() const override { return m_nRighe; }
    QString Sottocartella() const override { return m_strSottocartella; }
    void AzzeraSottocartella() override { SegnaModificato(); }
    void AggiornaLista() override;
    bool ModoAlbero() const override { return m_bModoAlbero; }
    void AggiungiPercorso(const QString& strCartella) override;
    void RimuoviPercorso(const QString& strCartella) override;
    void AggiornaAlbero() override;
    void AccettaDrop(bool bAccetta) override;
    void ChiudiFinestra() override;

    // IAggiornaFinestra: after the archive file moved, was copied or renamed.
    void AggiornaTitolo() override;
    void AggiornaPaginaIniziale() override {}

    // IGestoreComandi
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

    const QList<CElementoLista>& Righe() const { return m_aRighe; }
    QAbstractItemView* VistaCorrente() const;
    QTreeView* VistaDettagli() const { return m_pDettagli; }
    QListView* VistaIcone() const { return m_pIcone; }
    // The header click: tint, new key, sort, repaint.
    void ClicColonna(int nColonna);

    std::int32_t m_nStile = 0;
    QColor m_crTesto;
    QColor m_crSfondo;
    int m_nOrdine = 0;
    bool m_bCrescente = true;
    int m_nColonnaEvidenziata = 0;
    int m_nColonnaFreccia = -1;
    bool m_bIconeDaRifare = true;
    bool m_bTrascinaDaQui = false;
    bool m_bIncolla = false;
    bool m_bAggiunta = false;
    // Files dropped on the list are taken; not while a dialog of the add command is open.
    bool m_bAccettaDrop = true;
    QString m_strSottocartella;

signals:
    void focusRicevuto();

protected:
    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override;

private:
    void RicostruisciImmagini();
    void AggiornaColori();
    bool Tasto(int nTasto);
    void ClicSinistro(const QPoint& posizione);
    int RigaColpita() const { return m_nRigaColpita; }
    bool ArchivioAperto() const;
    bool PercorsoExe() const;

    CKerboDoc& m_doc;
    bool m_bModoAlbero;
    CChildFrame* m_pFinestra;
    CMainFrame* m_pFrame;
    CLeftView* m_pAlbero = nullptr;

    QList<CElementoLista> m_aRighe;
    int m_nRighe = 0;
    QHash<QString, int> m_mapTipi;
    QList<QIcon> m_aImmagini;
    CTipiFile m_tipi;
    int m_nRigaColpita = -1;

    CModelloRighe* m_pModello;
    QItemSelectionModel* m_pSelezione;
    QStackedLayout* m_pPila;
    QListView* m_pIcone;
    QTreeView* m_pDettagli;
    CDelegatoIcone* m_pDelegato;
    CAdattaColonne* m_pColonne = nullptr;
};
