#pragma once

#include "CInterazioneFinestra.h"

#include "IFinestraArchivio.h"
#include "IGestoreComandi.h"

#include <QMdiSubWindow>

#include <memory>

class CClassicLeftView;
class CCopieInModifica;
class CKerboDoc;
class CKerboView;
class CLeftStartPage;
class CLeftView;
class CMainFrame;
class CRigaDanno;
class CStartPage;
class QSplitter;
template <class Gestore>
class CVociComandi;

// An archive window: a splitter with the folder tree and the list (tree layout), or the side
// pane and the list (flat layout). It owns its document and handles the view-type commands.
class CChildFrame : public QMdiSubWindow, public IFinestraArchivio, public IGestoreComandi {
    Q_OBJECT
public:
    // bSoloLista: the flat layout, chosen once for the window's life.
    CChildFrame(bool bSoloLista, CMainFrame* pFrame);
    // The start page: an archive window without an archive, showing the two panes given.
    CChildFrame(CMainFrame* pFrame, CLeftStartPage* pSinistra, CStartPage* pDestra);
    ~CChildFrame() override;

    CKerboDoc& Documento() const { return *m_pDoc; }
    // nullptr on the start page.
    CKerboView* Lista() const { return m_pLista; }
    CLeftView* Albero() const { return m_pAlbero; }
    CClassicLeftView* Pannello() const { return m_pPannello; }
    CLeftStartPage* SinistraStartPage() const { return m_pSinistraStartPage; }
    CStartPage* DestraStartPage() const { return m_pDestraStartPage; }
    QSplitter* Divisore() const { return m_pDivisore; }
    // The line that says the archive is damaged (hidden for a sound one).
    CRigaDanno* RigaDanno() const { return m_pRigaDanno; }

    // The pane commands go to first.
    QWidget* PaneAttivo() const { return m_pPaneAttivo; }
    void ImpostaPaneAttivo(QWidget* pPane);
    IGestoreComandi* GestorePaneAttivo() const;

    // IFinestraArchivio
    bool LayoutEsplora() const override { return !m_bSoloLista; }
    void Mostra() override;
    void Attiva() override;
    void Chiudi() override;
    void AggiornamentoIniziale() override;
    void ImpostaTitolo(const QString& strTitolo) override;

    // IGestoreComandi
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

    // The toolbar image of "Visualizza" for a view type.
    static int ImmagineStile(int nStile);

    // Closed, waiting to be deleted: no longer on any route.
    bool Chiusa() const { return m_bChiusa; }

    bool m_bSoloLista;
    bool m_bPaginaIniziale = false;

protected:
    void dragEnterEvent(QDragEnterEvent* pEvento) override;
    void dropEvent(QDropEvent* pEvento) override;
    void closeEvent(QCloseEvent* pEvento) override;

private:
    // The window's commands: when each is enabled and what it runs.
    static const CVociComandi<CChildFrame>& Voci();

    // What both kinds of window share: the splitter and the window's own settings.
    void CreaDivisore();
    void DisponiRiquadri(QWidget* pSinistro, QWidget* pDestro);
    void CreaPannello();
    void ImpostaStile(int nStile);
    void RiquadroVicino(bool bSuccessivo);
    // The window's copies are no longer watched.
    void StaccaCopie();

    CMainFrame* m_pFrame;
    CInterazioneFinestra m_interazione;
    std::unique_ptr<CKerboDoc> m_pDoc;
    // The copies of its entries opened in their programs, watched while the window is open.
    std::unique_ptr<CCopieInModifica> m_pCopie;
    QWidget* m_pContenuto = nullptr;
    CRigaDanno* m_pRigaDanno = nullptr;
    QSplitter* m_pDivisore = nullptr;
    CLeftView* m_pAlbero = nullptr;
    CClassicLeftView* m_pPannello = nullptr;
    CKerboView* m_pLista = nullptr;
    CLeftStartPage* m_pSinistraStartPage = nullptr;
    CStartPage* m_pDestraStartPage = nullptr;
    QWidget* m_pPaneAttivo = nullptr;
    bool m_bChiusa = false;
};
