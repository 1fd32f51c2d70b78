#pragma once

#include "CElementoLista.h"
#include "CRigheLista.h"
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
#include <functional>
#include <memory>

class CAdattaColonne;
class CChildFrame;
class CDelegatoIcone;
class CKerboDoc;
class CLeftView;
class CMainFrame;
class CModelloRighe;
class CTaglioInSospeso;
class QAbstractItemView;
class QDrag;
class QItemSelectionModel;
class QListView;
class QMimeData;
class QMenu;
class QStackedLayout;
class CVistaDettagli;
template <class Gestore>
class CVociComandi;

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

    // --- Drag and drop, clipboard ---------------------------------------------------------------
    // Dropped or pasted files are taken: not while a drag from this list runs, nor while the
    // add command's dialog is open.
    bool AccettaFile() const { return m_bAccettaDrop && !m_bTrascinaDaQui; }
    // The rows extracted and offered to a drag that started here (strNodo: a tree folder that
    // gathers them); the archive stays as it is whatever the target does.
    void Trascina(const QList<CElementoLista>& aRighe, const QString& strNodo = {});
    // The selected rows to the clipboard; false when they could not be extracted.
    bool Copia();
    // The selected rows to the clipboard as a cut, after its question: their entries leave the
    // archive once a paste took the files (Taglio() tells which cut waits for it).
    void Taglia();
    CTaglioInSospeso* Taglio() const { return m_pTaglio.get(); }
    void Incolla();
    // Adds files and folders to the current folder, with the report; bAccettati: whether the
    // list took them when they came (the refusal is part of the receipt). True when all of
    // them went in.
    bool RiceviFile(const QStringList& aPercorsi, bool bAccettati);
    // The same once the drop that brought them has been answered, so that the program that
    // sent them does not wait for the whole receipt; taken or refused as the list is now.
    void RiceviDopo(const QStringList& aPercorsi);
    // Whether a drag offers files that a drop target may take now.
    static bool OffreFile(const QMimeData* pDati);
    // Runs the drag loop; tests put their own in its place.
    std::function<Qt::DropAction(QDrag&)> m_eseguiTrascinamento;

    CMainFrame* Frame() const { return m_pFrame; }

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

    const CRigheLista& Righe() const { return m_aRighe; }
    QAbstractItemView* VistaCorrente() const;
    CVistaDettagli* VistaDettagli() const { return m_pDettagli; }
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
    // The list's commands: when each is enabled and what it runs.
    static const CVociComandi<CKerboView>& Voci();
    static bool StatoAperto(CKerboView& vista, int nComando, CStatoComando& stato);
    static bool StatoSelezione(CKerboView& vista, int nComando, CStatoComando& stato);

    void RicostruisciImmagini();
    void AggiornaColori();
    bool Tasto(int nTasto);
    void ClicSinistro(const QPoint& posizione);
    int RigaColpita() const { return m_nRigaColpita; }
    bool ArchivioAperto() const;
    bool PercorsoExe() const;
    // After the names were read in another code page: every folder may be named anew.
    void MostraNomiRiletti();
    bool EventoTrascinamento(QEvent* pEvento);
    void ImpostaTrascinabili();
    void RiceviQuando(const QStringList& aPercorsi, bool bAccettati, int nRitardo);

    CKerboDoc& m_doc;
    bool m_bModoAlbero;
    CChildFrame* m_pFinestra;
    CMainFrame* m_pFrame;
    CLeftView* m_pAlbero = nullptr;

    CRigheLista m_aRighe;
    int m_nRighe = 0;
    QHash<QString, int> m_mapTipi;
    QList<QIcon> m_aImmagini;
    CTipiFile m_tipi;
    int m_nRigaColpita = -1;
    // What the drag over the list offered when it came in.
    bool m_bOffertaFile = false;

    CModelloRighe* m_pModello;
    QItemSelectionModel* m_pSelezione;
    QStackedLayout* m_pPila;
    QListView* m_pIcone;
    CVistaDettagli* m_pDettagli;
    CDelegatoIcone* m_pDelegato;
    CAdattaColonne* m_pColonne = nullptr;
    // The cut of this list that waits for its paste.
    std::unique_ptr<CTaglioInSospeso> m_pTaglio;
};
