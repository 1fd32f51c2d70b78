#pragma once

#include "IFinestraArchivio.h"
#include "IGestoreComandi.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class CChildFrame;
class CKerboDoc;
class CTabellaComandi;
class LVProgressBar;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
template <class Gestore>
class CVociComandi;

namespace platform {
class InstanceServer;
}

// The classic main window: one archive window per open archive inside a multiple-document
// area, the menus, the toolbar and the status bar with the compression bar and the progress
// bar. It is also the document template and what another starting instance finds.
class CMainFrame : public QMainWindow, public IModelloDocumento, public IGestoreComandi {
    Q_OBJECT
public:
    enum { IDR_MAINFRAME = 128 };

    CMainFrame();
    ~CMainFrame() override;

    bool Crea();
    // Shows the window; with bRipristina it is restored from a minimized state.
    void Mostra(bool bRipristina);
    // Starts answering other instances on the socket.
    bool IniziaAscolto(const QString& strSocket);
    bool InAscolto() const;
    void PortaInPrimoPiano();

    bool ApriArchivio(const QString& strPercorso);
    bool NuovoArchivio();
    // The start page in a window of its own, maximized; the window is returned.
    CChildFrame* ApriStartPage();
    CChildFrame* StartPage() const;
    // "AGGIORNA_START_PAGE": posted to the start page's left pane (the recent files changed).
    void AggiornaStartPage();
    // "AGGIORNA_SKIN_PATH": posted to both start panes (the page style changed).
    void AggiornaSkinPath();
    // Where the page folder "Vela" lies; the executable's folder until it is set.
    void ImpostaCartellaProgramma(const QString& strCartella) { m_strCartellaProgramma = strCartella; }
    QString CartellaProgramma() const;
    void ChiudiFinestreArchivio();

    // Services for the operations.
    void ImpostaTestoStato(const QString& strTesto);
    QString TestoStato() const;
    void ImpostaProgresso(int nMinimo, int nMassimo, int nPasso, int nPosizione);
    // How far an operation is; the bar repaints when the window next paints.
    void MostraAvanzamento(qint64 nFatti, qint64 nTotale);
    void AzzeraProgresso();
    void AggiornaCompressione(const CKerboDoc& doc);
    // Position of the compression bar for a document's totals.
    static int PosizioneCompressione(const CKerboDoc& doc);

    // The command table and its route.
    CTabellaComandi* Tabella() const { return m_pTabella; }
    QList<IGestoreComandi*> Percorso() const;
    void AggiornaComandi();
    // Entry 0 to 3 of the recent-files list (empty when none), for the File menus.
    void ImpostaFileRecenti(std::function<QString(int)> fileRecente) { m_fileRecente = std::move(fileRecente); }
    void AggiornaFileRecenti();
    // A path as the menu shows it: at most 30 characters, folders in the middle left out.
    static QString Abbreviato(const QString& strPercorso);
    // The application's own commands, last on the route.
    void ImpostaGestoreApplicazione(IGestoreComandi* pGestore) { m_pGestoreApplicazione = pGestore; }

    // The active archive window, nullptr when none is open.
    CChildFrame* FinestraAttiva() const;
    QList<CChildFrame*> Finestre() const;
    void FinestraChiusa(CChildFrame* pFinestra);
    void AggiornaTitolo();
    void ImpostaImmagineVisualizza(int nImmagine);
    int ImmagineVisualizza() const { return m_nImmagineVisualizza; }

    // IModelloDocumento
    CKerboDoc* NuovoDocumento(IFinestraArchivio** ppFinestra) override;
    void ImpostaSettimoOrdinamento(bool bEsplora) override;
    void ScambiaVoceFloppy(bool bSuFloppy) override;

    // IGestoreComandi: the frame's own commands.
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

    QMdiArea* AreaMdi() const { return m_pMdi; }
    QToolBar* BarraStrumenti() const { return m_pBarra; }
    QToolButton* PulsanteVisualizza() const { return m_pPulsanteVisualizza; }
    LVProgressBar* BarraCompressione() const { return m_pCompressione; }
    QProgressBar* BarraProgresso() const { return m_pProgresso; }
    // Menu 128 (no archive window) or menu 2 is on the bar.
    bool MenuArchivio() const { return m_bMenuArchivio; }
    QList<QMenu*> MenuPrincipale() const { return m_aMenuPrincipale; }
    QList<QMenu*> MenuDocumento() const { return m_aMenuDocumento; }
    QMenu* MenuVisualizza() const { return m_pMenuVisualizza; }

    // The help file beside the program, opened with the shell (the wizard's too).
    void ApriGuida();

signals:
    // "NUOVA_ISTANZA" from another instance, with the length of its line.
    void nuovaIstanza(qint64 nLunghezza);
    // The start page's left pane is gone: the start page is closed.
    void startPageChiusa();

protected:
    void dragEnterEvent(QDragEnterEvent* pEvento) override;
    void dropEvent(QDropEvent* pEvento) override;

private:
    // The frame's commands: when each is enabled and what it runs.
    static const CVociComandi<CMainFrame>& Voci();
    static bool StatoConFinestre(CMainFrame& frame, int nComando, CStatoComando& stato);

    void CreaComandi();
    void CreaMenu();
    void CreaBarraStrumenti();
    bool CreaBarraStato();
    QMenu* NuovoMenu(const QString& strTitolo);
    void Radio(const QList<QAction*>& aAzioni);
    void ScegliMenu();
    void ApriConDialogo();
    // Opens dropped archives once no operation runs.
    void ApriDopo(const QStringList& aPercorsi, int nRitardo);

    QMdiArea* m_pMdi = nullptr;
    CTabellaComandi* m_pTabella = nullptr;
    IGestoreComandi* m_pGestoreApplicazione = nullptr;
    QList<QMenu*> m_aMenuPrincipale;
    QList<QMenu*> m_aMenuDocumento;
    bool m_bMenuArchivio = false;
    QMenu* m_pMenuVisualizza = nullptr;
    QToolBar* m_pBarra = nullptr;
    QToolButton* m_pPulsanteVisualizza = nullptr;
    int m_nImmagineVisualizza = 8;
    QLabel* m_pTestoStato = nullptr;
    QWidget* m_pRiquadroProgresso = nullptr;
    LVProgressBar* m_pCompressione = nullptr;
    QProgressBar* m_pProgresso = nullptr;
    bool m_bDistrutto = false;
    std::function<QString(int)> m_fileRecente;
    QString m_strCartellaProgramma;
    QPointer<CChildFrame> m_pStartPage;
    std::unique_ptr<platform::InstanceServer> m_pServer;
};
