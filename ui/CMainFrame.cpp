/*
 * Builds the main window around an MDI area and keeps its title, menu bar, toolbar and status bar
 * in step with the archive window in use. Menus, buttons and shortcuts are actions of one command
 * table, which asks Percorso for the current chain of handlers: active pane, its window, the
 * frame, then the application handler if there is one. Crea must run before the frame is used,
 * since it makes the MDI area and the table the rest leans on. After an event that can change the
 * active window, ScegliMenu swaps the menu bar if needed and AggiornaComandi refreshes the command
 * states. Opening and creating archives is handed to COperazioneApertura with the frame as its
 * host, and NuovoDocumento supplies the window and document. The start page is one more MDI child,
 * but it keeps the menu used when no archive is open.
 */
#include "CMainFrame.h"

#include "CChildFrame.h"
#include "CContestoApplicazione.h"
#include "CDatiFile.h"
#include "CGuida.h"
#include "CImmaginiKerbo.h"
#include "CImpostazioniVista.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLeftStartPage.h"
#include "COperazioneApertura.h"
#include "COperazioneInCorso.h"
#include "CStartPage.h"
#include "CTabellaComandi.h"
#include "CVociComandi.h"
#include "IdComandi.h"
#include "InstanceChannel.h"
#include "LVProgressBar.h"
#include "Shell.h"
#include "Testi.h"
#include "UiService.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// One colour for both the end of the fill and the text of the compression bar in the status bar.
const QColor coloreCompressione(159, 173, 242);

// While an operation runs, dropped archives wait; about as often as the window repaints.
constexpr int ritardoOccupato = 100;

}  // namespace

// Makes no widgets: that is left to Crea, which can report failure. Until it has run, the null
// tests in methods such as Finestre and AggiornaFileRecenti are what make them return early.
CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // Set first, because deleting the windows below can still activate another one and so reach
    // AggiornaComandi, which does nothing once this flag is up.
    m_bDistrutto = true;
    // Focus moves while windows are being deleted, and focusChanged would otherwise call back into
    // a frame that is half taken down.
    disconnect(qApp, nullptr, this, nullptr);
    // Closed but not yet deleted, the start page would tell of its end too late.
    delete m_pStartPage.data();
    // The archive windows and their documents go before the command table they refer to.
    if (m_pMdi) {
        // subWindowList returns a list of its own, so deleting a window, which takes it out of the
        // MDI area, does not disturb the loop.
        for (QMdiSubWindow* pFinestra : m_pMdi->subWindowList())
            delete pFinestra;
    }
}

// The order matters: the MDI area comes first because Percorso and FinestraAttiva look into it,
// then the table, then the commands, and after them the toolbar and menus that draw on those
// commands. A false result leaves the frame without menus and signal connections.
bool CMainFrame::Crea()
{
    setWindowTitle(Stringa(Testo::TitoloFinestraPrincipale));
    setWindowIcon(CImmaginiKerbo::Archivio());
    setMinimumSize(500, 400);
    setAcceptDrops(true);
    m_pMdi = new QMdiArea(this);
    m_pMdi->setBackground(palette().color(QPalette::Dark));
    setCentralWidget(m_pMdi);
    // The table gets a function rather than a list, so the route is worked out when it is asked
    // for and follows whichever window and pane are active at that moment.
    m_pTabella = new CTabellaComandi(this, [this] { return Percorso(); });
    CreaComandi();
    CreaBarraStrumenti();
    if (!CreaBarraStato())
        return false;
    CreaMenu();
    // Qt also emits this with a null window when the last active one is deactivated, so the
    // argument is ignored and the state is read again through FinestraAttiva. The menu is chosen
    // before the commands are refreshed.
    connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this] {
        AggiornaTitolo();
        ScegliMenu();
        if (CChildFrame* pAttiva = FinestraAttiva(); pAttiva && pAttiva->Lista())
            pAttiva->Lista()->AggiornaStato();
        AggiornaComandi();
    });
    // The active pane is part of the route, so a move of the focus inside one window can change
    // which commands are available even though no window was activated.
    connect(qApp, &QApplication::focusChanged, this, [this] { AggiornaComandi(); });
    resize(800, 600);
    AggiornaComandi();
    return true;
}

// --- Commands, menus, toolbar -------------------------------------------------------------------

void CMainFrame::CreaComandi()
{
    using Q = QKeySequence;
    const auto tasto = [](QKeyCombination combinazione) { return Q(combinazione); };
    // One command: its id, the menu text and the shortcuts to register. What follows the tab in
    // the text is only displayed in the menu's shortcut column; aTasti is what binds keys. The two
    // must be kept in agreement by hand.
    struct Voce {
        int nComando;
        const char* testo;
        QList<Q> aTasti;
    };
    // Some entries, such as Elimina with "Canc" or Trova with "F3", show a key but register none
    // here. Entries with an empty text, such as Salva or Annulla, are the reverse: they have
    // shortcuts and are placed in no menu by CreaMenu.
    const QList<Voce> aVoci = {
        {IdComandi::Nuovo, "&Nuovo\tCtrl+N", {tasto(Qt::CTRL | Qt::Key_N)}},
        {IdComandi::Apri, "&Apri...\tCtrl+O", {tasto(Qt::CTRL | Qt::Key_O)}},
        {IdComandi::Chiudi, "&Chiudi\tCtrl+F4", {tasto(Qt::CTRL | Qt::Key_F4)}},
        {IdComandi::SpostaZip, "Sposta\tShift+S", {tasto(Qt::SHIFT | Qt::Key_S)}},
        {IdComandi::CopiaZip, "Copia\tShift+C", {tasto(Qt::SHIFT | Qt::Key_C)}},
        {IdComandi::RinominaZip, "Rinomina\tShift+R", {tasto(Qt::SHIFT | Qt::Key_R)}},
        {IdComandi::EliminaZip, "Elimina\tShift+E", {tasto(Qt::SHIFT | Qt::Key_E)}},
        {IdComandi::Wizard, "Wizard\tCtrl+W", {tasto(Qt::CTRL | Qt::Key_W)}},
        {IdComandi::Invia, "In&via...", {}},
        {IdComandi::FileRecente1, "Ultimo file usato", {}},
        {IdComandi::Esci, "&Esci\tAlt+F4", {tasto(Qt::ALT | Qt::Key_F4)}},
        {IdComandi::Estrai, "&Estrai...\tCtrl+E", {tasto(Qt::CTRL | Qt::Key_E)}},
        {IdComandi::Aggiungi, "&Aggiungi...\tCtrl+A", {tasto(Qt::CTRL | Qt::Key_A)}},
        {IdComandi::Elimina, "Eli&mina\tCanc", {}},
        {IdComandi::Guarda, "&Guarda\tInvio", {}},
        {IdComandi::Verifica, "Verifica\tCtrl+T", {tasto(Qt::CTRL | Qt::Key_T)}},
        {IdComandi::Commento, "Commento", {}},
        {IdComandi::CreaAutoestro, "Crea Autoestro", {}},
        {IdComandi::SpostaFloppy, "Sposta su Floppy", {}},
        {IdComandi::Proprieta, "Proprietà", {}},
        {IdComandi::Ripara, "Ripara", {}},
        {IdComandi::Indietro, "&Indietro\tBackspace", {}},
        {IdComandi::Trova, "&Trova...\tF3", {}},
        {IdComandi::Taglia, "Tag&lia\tCtrl+X", {tasto(Qt::CTRL | Qt::Key_X), tasto(Qt::SHIFT | Qt::Key_Delete)}},
        {IdComandi::Copia, "&Copia\tCtrl+C", {tasto(Qt::CTRL | Qt::Key_C), tasto(Qt::CTRL | Qt::Key_Insert)}},
        {IdComandi::Incolla, "&Incolla\tCtrl+V", {tasto(Qt::CTRL | Qt::Key_V), tasto(Qt::SHIFT | Qt::Key_Insert)}},
        {IdComandi::SelezionaTutti, "Seleziona Tutti\tCtrl+Shift+A", {tasto(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}},
        {IdComandi::BarraStrumenti, "&Barra degli strumenti", {}},
        {IdComandi::BarraStato, "Barra di st&ato", {}},
        {IdComandi::IconeGrandi, "Icone &grandi", {}},
        {IdComandi::IconePiccole, "Icone &piccole", {}},
        {IdComandi::Elenco, "&Elenco", {}},
        {IdComandi::Dettagli, "&Dettagli", {}},
        {IdComandi::AllineaIcone, "&Allinea icone", {}},
        {IdComandi::CodificaNomi, "Codifica dei &nomi…", {}},
        {IdComandi::OrdinaNome, "Per &Nome", {}},
        {IdComandi::OrdinaTipo, "Per Tip&o", {}},
        {IdComandi::OrdinaDimensione, "Per Di&mensione", {}},
        {IdComandi::OrdinaData, "Per Da&ta", {}},
        {IdComandi::OrdinaCompressione, "Per &Compressione", {}},
        {IdComandi::OrdinaAttributi, "Per &Attributi", {}},
        {IdComandi::OrdinaCommento, "Per Comme&nto", {}},
        {IdComandi::Sovrapponi, "&Sovrapponi", {}},
        {IdComandi::Affianca, "&Affianca", {}},
        {IdComandi::Configura, "Configura\tF11", {tasto(QKeyCombination(Qt::Key_F11))}},
        {IdComandi::Password, "Password\tShift+P", {tasto(Qt::SHIFT | Qt::Key_P)}},
        {IdComandi::Guida, "&Argomenti della Guida", {}},
        {IdComandi::Trucchi, "Trucchi di Lumvane Kerbo", {}},
        {IdComandi::TrucchiIniziale, "Trucchi di Lumvane Kerbo", {}},
        {IdComandi::Informazioni, "Infor&mazioni su Lumvane Kerbo...", {}},
        {IdComandi::GuidaContesto, "", {tasto(QKeyCombination(Qt::Key_F1))}},
        {IdComandi::GuidaModalita, "", {tasto(Qt::SHIFT | Qt::Key_F1)}},
        {IdComandi::RiquadroSuccessivo, "", {tasto(QKeyCombination(Qt::Key_F6))}},
        {IdComandi::RiquadroPrecedente, "", {tasto(Qt::SHIFT | Qt::Key_F6)}},
        {IdComandi::Annulla, "", {tasto(Qt::CTRL | Qt::Key_Z), tasto(Qt::ALT | Qt::Key_Backspace)}},
        {IdComandi::Salva, "", {tasto(Qt::CTRL | Qt::Key_S)}},
    };
    // The literals contain characters outside ASCII, as in "Proprietà", hence the explicit UTF-8
    // conversion.
    for (const Voce& voce : aVoci)
        m_pTabella->Azione(voce.nComando, QString::fromUtf8(voce.testo), voce.aTasti);
    // A QAction shows a check mark only if it is checkable; the handlers in Voci report through
    // bSpuntato whether each bar is shown.
    for (int nComando : {IdComandi::BarraStrumenti, IdComandi::BarraStato})
        m_pTabella->Azione(nComando)->setCheckable(true);
    Radio({m_pTabella->Azione(IdComandi::IconeGrandi), m_pTabella->Azione(IdComandi::IconePiccole),
           m_pTabella->Azione(IdComandi::Elenco), m_pTabella->Azione(IdComandi::Dettagli)});
}

void CMainFrame::Radio(const QList<QAction*>& aAzioni)
{
    // The view types carry a radio mark; the route decides which one.
    auto* pGruppo = new QActionGroup(this);
    // ExclusiveOptional allows at most one checked action but also none. A strictly exclusive
    // group would not let the checked action be cleared, and with no archive list on the route
    // there may be no view type to mark.
    pGruppo->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* pAzione : aAzioni) {
        pAzione->setCheckable(true);
        pGruppo->addAction(pAzione);
    }
}

QMenu* CMainFrame::NuovoMenu(const QString& strTitolo)
{
    // The frame owns the menu, not the menu bar. That lets ScegliMenu clear the bar and put the
    // same menus back later.
    auto* pMenu = new QMenu(strTitolo, this);
    // Slots run in the order they were connected: the recent file entries get their text and
    // visibility first, then the command states are refreshed, both just before the menu appears.
    connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::AggiornaFileRecenti);
    connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::AggiornaComandi);
    return pMenu;
}

void CMainFrame::CreaMenu()
{
    // A 0 in the list stands for a separator. Other ids add the table's main action, so its text,
    // state and shortcut are shared by the places that show it.
    const auto voci = [this](QMenu* pMenu, const QList<int>& aComandi) {
        for (int nComando : aComandi) {
            if (nComando == 0)
                pMenu->addSeparator();
            else
                pMenu->addAction(m_pTabella->Azione(nComando));
        }
    };
    // Adds a further action for a command that needs a different text in this menu. Code that
    // changes a command's text must therefore go through Azioni, as AggiornaFileRecenti does, to
    // reach every copy.
    const auto altra = [this](QMenu* pMenu, int nComando, const char* testo) {
        pMenu->addAction(m_pTabella->AltraAzione(nComando, QString::fromUtf8(testo)));
    };

    // Menu 2: the archive windows' bar.
    QMenu* pFile = NuovoMenu(QStringLiteral("&File"));
    voci(pFile, {IdComandi::Nuovo, IdComandi::Apri, IdComandi::Chiudi, 0, IdComandi::SpostaZip, IdComandi::CopiaZip,
                 IdComandi::RinominaZip, IdComandi::EliminaZip, 0, IdComandi::Wizard, 0, IdComandi::Invia, 0,
                 IdComandi::FileRecente1, IdComandi::FileRecente1 + 1, IdComandi::FileRecente1 + 2,
                 IdComandi::FileRecente1 + 3, 0, IdComandi::Esci});
    QMenu* pZip = NuovoMenu(QStringLiteral("&Zip"));
    voci(pZip, {IdComandi::Estrai, IdComandi::Aggiungi, IdComandi::Elimina, IdComandi::Guarda, IdComandi::Verifica,
                IdComandi::Ripara, IdComandi::Commento, IdComandi::CreaAutoestro, IdComandi::SpostaFloppy,
                IdComandi::Proprieta});
    QMenu* pModifica = NuovoMenu(QStringLiteral("&Modifica"));
    voci(pModifica, {IdComandi::Indietro, IdComandi::Trova, 0, IdComandi::Taglia, IdComandi::Copia, IdComandi::Incolla,
                     0, IdComandi::SelezionaTutti});
    // Filled in two steps so that the sorting submenu falls between the view types and "Allinea
    // icone"; items appear in the order they are added.
    m_pMenuVisualizza = NuovoMenu(QStringLiteral("&Visualizza"));
    voci(m_pMenuVisualizza, {IdComandi::BarraStrumenti, IdComandi::BarraStato, IdComandi::IconeGrandi,
                             IdComandi::IconePiccole, IdComandi::Elenco, IdComandi::Dettagli});
    QMenu* pDisponi = NuovoMenu(QStringLiteral("Disponi &icone"));
    voci(pDisponi, {IdComandi::OrdinaNome, IdComandi::OrdinaTipo, IdComandi::OrdinaDimensione, IdComandi::OrdinaData,
                    IdComandi::OrdinaCompressione, IdComandi::OrdinaAttributi, IdComandi::OrdinaCommento});
    m_pMenuVisualizza->addMenu(pDisponi);
    voci(m_pMenuVisualizza, {IdComandi::AllineaIcone, 0, IdComandi::CodificaNomi});
    QMenu* pOpzioni = NuovoMenu(QStringLiteral("&Opzioni"));
    voci(pOpzioni, {IdComandi::Configura, IdComandi::Password});
    QMenu* pFinestra = NuovoMenu(QStringLiteral("&Finestra"));
    voci(pFinestra, {IdComandi::Sovrapponi, IdComandi::Affianca});
    QMenu* pGuida = NuovoMenu(QStringLiteral("&?"));
    voci(pGuida, {IdComandi::Guida, IdComandi::Trucchi, 0, IdComandi::Informazioni});
    m_aMenuDocumento = {pFile, pZip, pModifica, m_pMenuVisualizza, pOpzioni, pFinestra, pGuida};

    // Menu 128: no archive window open.
    QMenu* pFile0 = NuovoMenu(QStringLiteral("&File"));
    voci(pFile0, {IdComandi::Nuovo, IdComandi::Apri, 0});
    altra(pFile0, IdComandi::Wizard, "Wizard...");
    pFile0->addSeparator();
    // The four recent file commands have consecutive ids from FileRecente1 on; AggiornaFileRecenti
    // counts on the same sequence.
    for (int i = 0; i < 4; ++i)
        altra(pFile0, IdComandi::FileRecente1 + i, "Ultimo file usato");
    pFile0->addSeparator();
    altra(pFile0, IdComandi::Esci, "&Esci");
    QMenu* pVisualizza0 = NuovoMenu(QStringLiteral("&Visualizza"));
    for (int nComando : {IdComandi::BarraStrumenti, IdComandi::BarraStato})
        pVisualizza0->addAction(m_pTabella->Azione(nComando));
    altra(pVisualizza0, IdComandi::IconePiccole, "Icone &piccole");
    altra(pVisualizza0, IdComandi::IconeGrandi, "Icone &grandi");
    altra(pVisualizza0, IdComandi::Elenco, "&Elenco");
    altra(pVisualizza0, IdComandi::Dettagli, "&Dettagli");
    // The first two actions are the toolbar and status bar switches, which are independent of each
    // other; mid(2) leaves them out, so that just the four view types form the exclusive group.
    Radio(pVisualizza0->actions().mid(2));
    QMenu* pOpzioni0 = NuovoMenu(QStringLiteral("&Opzioni"));
    altra(pOpzioni0, IdComandi::Configura, "&Configura");
    QMenu* pGuida0 = NuovoMenu(QStringLiteral("&?"));
    voci(pGuida0, {IdComandi::Guida});
    altra(pGuida0, IdComandi::TrucchiIniziale, "Trucchi di Lumvane Kerbo");
    pGuida0->addSeparator();
    voci(pGuida0, {IdComandi::Informazioni});
    m_aMenuPrincipale = {pFile0, pVisualizza0, pOpzioni0, pGuida0};

    // ScegliMenu does nothing when the wanted menu equals this flag. No window is open yet, so the
    // wanted value is false; starting from true forces the first filling of the menu bar.
    m_bMenuArchivio = true;
    ScegliMenu();
    AggiornaFileRecenti();
}

// Shortens a path for the menu to 30 characters where it can. "C:/Documenti/Archivi/Foto/mare.zip"
// has 34: the start is "C:/..." (6), the end grows from "/mare.zip" (9) to "/Foto/mare.zip" (14)
// and "/Archivi/Foto/mare.zip" (22). Adding "/Documenti" would make 38, so the result is
// "C:/.../Archivi/Foto/mare.zip", 28 characters.
QString CMainFrame::Abbreviato(const QString& strPercorso)
{
    constexpr qsizetype nMassimo = 30;
    if (strPercorso.size() <= nMassimo)
        return strPercorso;
    const QStringList aParti = strPercorso.split(QLatin1Char('/'));
    const QString strNome = aParti.last();
    // The 4 stands for ".../", the least that could precede the name. A name of 26 characters or
    // more is returned alone and uncut, so the result can be longer than 30.
    if (strNome.size() + 4 >= nMassimo)
        return strNome;
    // The first folder, "...", and as many of the last components as fit.
    const QString strInizio = aParti.size() > 1 ? aParti.first() + QStringLiteral("/...") : QStringLiteral("...");
    QString strFine = QLatin1Char('/') + strNome;
    // Walks back from the folder that holds the file and stops before index 0, which strInizio
    // already contains. For a path that begins with "/" that first component is empty and the
    // start reads "/...".
    for (qsizetype i = aParti.size() - 2; i > 0; --i) {
        const QString strProva = QLatin1Char('/') + aParti.at(i) + strFine;
        if (strInizio.size() + strProva.size() > nMassimo)
            break;
        strFine = strProva;
    }
    // With a long first folder even the shortest form may not fit: 10 characters plus "/..." make
    // 14, and "/" with a name of 20 makes 21, 35 in all, so the name stands alone.
    return strInizio.size() + strFine.size() <= nMassimo ? strInizio + strFine : strNome;
}

void CMainFrame::AggiornaFileRecenti()
{
    if (!m_pTabella)
        return;
    for (int i = 0; i < 4; ++i) {
        // Without a provider of recent files each slot counts as empty.
        const QString strPercorso = m_fileRecente ? m_fileRecente(i) : QString();
        // With no entry the first item says so, grayed; the others are not shown.
        const QString strTesto = strPercorso.isEmpty()
                                     ? QStringLiteral("Ultimo file usato")
                                     : QStringLiteral("&%1 %2").arg(i + 1).arg(Abbreviato(strPercorso));
        // Goes over every action of the command, since both File menus have their own. The path is
        // put in by the last arg call, so a "%" followed by a digit in a file name is not taken
        // for a placeholder.
        for (QAction* pAzione : m_pTabella->Azioni(IdComandi::FileRecente1 + i)) {
            pAzione->setText(strTesto);
            pAzione->setVisible(i == 0 || !strPercorso.isEmpty());
        }
    }
}

void CMainFrame::ScegliMenu()
{
    // The start page keeps the frame's own menu.
    const CChildFrame* pAttiva = FinestraAttiva();
    const bool bArchivio = pAttiva && !pAttiva->m_bPaginaIniziale;
    // The bar is rebuilt only on a change between the two sets; callers can therefore call this
    // after any event without making the menu flicker.
    if (bArchivio == m_bMenuArchivio)
        return;
    m_bMenuArchivio = bArchivio;
    menuBar()->clear();
    for (QMenu* pMenu : bArchivio ? m_aMenuDocumento : m_aMenuPrincipale)
        menuBar()->addMenu(pMenu);
}

void CMainFrame::CreaBarraStrumenti()
{
    m_pBarra = new QToolBar(QStringLiteral("Standard"), this);
    m_pBarra->setObjectName(QStringLiteral("BarraStrumenti"));
    m_pBarra->setMovable(true);
    m_pBarra->setFloatable(false);
    m_pBarra->setIconSize(QSize(38, 38));
    m_pBarra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_pBarra);

    // A button: command 0 means a separator, and image -1 means the picture of the current view
    // type instead of a fixed one.
    struct Pulsante {
        int nComando;
        const char* etichetta;
        int nImmagine;
    };
    const QList<Pulsante> aPulsanti = {
        {IdComandi::Nuovo, "Crea", 0},
        {IdComandi::Apri, "Apri", 1},
        {0, nullptr, 0},
        {IdComandi::AggiungiBarra, "Aggiungi...", 2},
        {IdComandi::EstraiBarra, "Estrai...", 3},
        {IdComandi::EliminaBarra, "Elimina", 4},
        {0, nullptr, 0},
        {IdComandi::VerificaBarra, "Verifica", 5},
        {0, nullptr, 0},
        {IdComandi::Visualizza, "Visualizza", -1},
        {0, nullptr, 0},
        {IdComandi::Informazioni, "Info su Kerbo", 6},
        {IdComandi::Guida, "Guida", 7},
    };
    // Read from the saved settings before the buttons are made, so the view button starts with the
    // picture of the stored style; ImpostaImmagineVisualizza changes it afterwards.
    m_nImmagineVisualizza = CChildFrame::ImmagineStile(CImpostazioniVista::LeggiStile());
    for (const Pulsante& pulsante : aPulsanti) {
        if (pulsante.nComando == 0) {
            m_pBarra->addSeparator();
            continue;
        }
        QAction* pAzione = m_pTabella->AltraAzione(pulsante.nComando, QString::fromUtf8(pulsante.etichetta));
        // The label as written, dots included (a button would drop them).
        pAzione->setIconText(QString::fromUtf8(pulsante.etichetta));
        pAzione->setIcon(CImmaginiKerbo::Barra(pulsante.nImmagine < 0 ? m_nImmagineVisualizza : pulsante.nImmagine));
        m_pBarra->addAction(pAzione);
        // The toolbar creates the button when the action is added, so it can be looked up only
        // after addAction.
        auto* pBottone = qobject_cast<QToolButton*>(m_pBarra->widgetForAction(pAzione));
        if (pBottone)
            pBottone->setMinimumSize(40, 60);
        if (pulsante.nComando == IdComandi::Visualizza && pBottone) {
            // Menu 191, below the button.
            QMenu* pMenu = NuovoMenu(QString());
            pMenu->addAction(m_pTabella->AltraAzione(IdComandi::IconeGrandi, QStringLiteral("Icone Grandi")));
            pMenu->addAction(m_pTabella->AltraAzione(IdComandi::IconePiccole, QStringLiteral("Icone Piccole")));
            pMenu->addAction(m_pTabella->AltraAzione(IdComandi::Elenco, QStringLiteral("Lista")));
            pMenu->addAction(m_pTabella->AltraAzione(IdComandi::Dettagli, QStringLiteral("Dettagli")));
            Radio(pMenu->actions());
            pBottone->setMenu(pMenu);
            // The button has two parts: a click on its face runs the Visualizza command, while the
            // arrow beside it opens the menu of view types.
            pBottone->setPopupMode(QToolButton::MenuButtonPopup);
            m_pPulsanteVisualizza = pBottone;
        }
    }
}

bool CMainFrame::CreaBarraStato()
{
    QStatusBar* pStato = statusBar();
    if (!pStato)
        return false;
    // The fixed widths below are measured from sample texts in the status bar's font, so the panes
    // scale with the font instead of being set in pixels.
    const QFontMetrics metriche(pStato->font());
    m_pTestoStato = new QLabel(Stringa(Testo::TestoStatoInattivo), pStato);
    // The stretch factor gives the text the space the permanent panes on the right leave over.
    pStato->addWidget(m_pTestoStato, 1);

    m_pCompressione = new LVProgressBar(pStato);
    m_pCompressione->m_crInizio = Qt::white;
    m_pCompressione->m_crFine = coloreCompressione;
    m_pCompressione->m_crSfondo = Qt::white;
    m_pCompressione->m_crTesto = coloreCompressione;
    m_pCompressione->SetText(QString(), true);
    m_pCompressione->SetValori(0, 100, 1, 0);
    m_pCompressione->setFixedWidth(metriche.horizontalAdvance(Stringa(Testo::LarghezzaCompressione)));
    // Without a word it reads as a progress bar that is stuck.
    m_pCompressione->setToolTip(QStringLiteral("Spazio risparmiato dalla compressione dello Zip"));
    m_pCompressione->setAccessibleName(m_pCompressione->toolTip());
    pStato->addPermanentWidget(m_pCompressione);

    // Starts as an empty pane that holds the place; ImpostaProgresso puts the progress bar inside
    // it the first time one is needed.
    m_pRiquadroProgresso = new QWidget(pStato);
    m_pRiquadroProgresso->setFixedWidth(metriche.horizontalAdvance(Stringa(Testo::LarghezzaProgresso)));
    m_pRiquadroProgresso->setToolTip(QStringLiteral("Avanzamento dell'operazione in corso"));
    pStato->addPermanentWidget(m_pRiquadroProgresso);

    auto* pIcona = new QLabel(pStato);
    pIcona->setPixmap(CImmaginiKerbo::Stato().pixmap(16, 16));
    pIcona->setAlignment(Qt::AlignCenter);
    pIcona->setFixedWidth(metriche.horizontalAdvance(Stringa(Testo::LarghezzaIconaStato)));
    pStato->addPermanentWidget(pIcona);
    // At least 16 pixels, and never less than its texts need: an explicit minimum is what the
    // window gives the bar, so a smaller one would cut the letters' descenders.
    pStato->setMinimumHeight(std::max(16, pStato->sizeHint().height()));
    return true;
}

// --- Route --------------------------------------------------------------------------------------

QList<CChildFrame*> CMainFrame::Finestre() const
{
    // A closed window can remain in the MDI area's list until it is deleted. Leaving it out here
    // keeps it from being a command target or deciding the menu. The start page is included, so
    // callers that want archives must test m_bPaginaIniziale.
    QList<CChildFrame*> aFinestre;
    if (!m_pMdi)
        return aFinestre;
    for (QMdiSubWindow* pFinestra : m_pMdi->subWindowList()) {
        auto* pFiglia = qobject_cast<CChildFrame*>(pFinestra);
        if (pFiglia && !pFiglia->Chiusa())
            aFinestre.append(pFiglia);
    }
    return aFinestre;
}

CChildFrame* CMainFrame::FinestraAttiva() const
{
    const QList<CChildFrame*> aFinestre = Finestre();
    if (aFinestre.isEmpty())
        return nullptr;
    // The last one activated stays the target while the frame itself has no focus.
    auto* pCorrente = qobject_cast<CChildFrame*>(m_pMdi->currentSubWindow());
    // The current window may be null or already closed. In that case the last of the list, which
    // is in creation order, takes its place, so the result is null only when no window is open.
    return pCorrente && aFinestre.contains(pCorrente) ? pCorrente : aFinestre.last();
}

// Goes from the most specific handler to the most general. The list holds plain pointers to live
// objects and must be used at once, not kept: a window in it may be closed by the next event.
QList<IGestoreComandi*> CMainFrame::Percorso() const
{
    QList<IGestoreComandi*> aPercorso;
    if (CChildFrame* pFinestra = FinestraAttiva()) {
        aPercorso.append(pFinestra->GestorePaneAttivo());
        aPercorso.append(pFinestra);
    }
    // The handler interface has non-const methods, while finding the route does not itself change
    // the frame.
    aPercorso.append(const_cast<CMainFrame*>(this));
    if (m_pGestoreApplicazione)
        aPercorso.append(m_pGestoreApplicazione);
    return aPercorso;
}

void CMainFrame::AggiornaComandi()
{
    if (m_pTabella && !m_bDistrutto)
        m_pTabella->Aggiorna();
}

// Each entry joins command ids, an optional function for the state and one that runs the command.
// The table is static and built on first use, which is why its functions take the frame as a
// parameter instead of capturing it.
const CVociComandi<CMainFrame>& CMainFrame::Voci()
{
    using Ids = std::vector<int>;
    static const CVociComandi<CMainFrame> voci({
        {Ids{IdComandi::BarraStrumenti},
         [](CMainFrame& frame, int, CStatoComando& stato) {
             // isHidden tells whether the bar itself was put away. isVisible would also be false
             // while the frame is not on screen, and Crea refreshes the states before the frame is
             // shown.
             stato.bSpuntato = frame.m_pBarra && !frame.m_pBarra->isHidden();
             return true;
         },
         [](CMainFrame& frame, int) { frame.m_pBarra->setVisible(frame.m_pBarra->isHidden()); }},
        {Ids{IdComandi::BarraStato},
         [](CMainFrame& frame, int, CStatoComando& stato) {
             stato.bSpuntato = !frame.statusBar()->isHidden();
             return true;
         },
         [](CMainFrame& frame, int) { frame.statusBar()->setVisible(frame.statusBar()->isHidden()); }},
        {Ids{IdComandi::Nuovo}, nullptr, [](CMainFrame& frame, int) { frame.NuovoArchivio(); }},
        {Ids{IdComandi::Apri}, nullptr, [](CMainFrame& frame, int) { frame.ApriConDialogo(); }},
        {Ids{IdComandi::Esci}, nullptr, [](CMainFrame& frame, int) { frame.close(); }},
        {Ids{IdComandi::Guida, IdComandi::GuidaContesto, IdComandi::GuidaModalita, IdComandi::GuidaPredefinita},
         nullptr, [](CMainFrame& frame, int) { frame.ApriGuida(); }},
        {Ids{IdComandi::Sovrapponi}, &CMainFrame::StatoConFinestre,
         [](CMainFrame& frame, int) { frame.m_pMdi->cascadeSubWindows(); }},
        {Ids{IdComandi::Affianca}, &CMainFrame::StatoConFinestre,
         [](CMainFrame& frame, int) { frame.m_pMdi->tileSubWindows(); }},
    });
    return voci;
}

bool CMainFrame::StatoConFinestre(CMainFrame& frame, int, CStatoComando& stato)
{
    // The start page counts as a window here too, so the arranging commands are available with it
    // alone.
    stato.bAbilitato = frame.FinestraAttiva() != nullptr;
    return true;
}

bool CMainFrame::AggiornaComando(int nComando, CStatoComando& stato)
{
    return Voci().Aggiorna(*this, nComando, stato);
}

bool CMainFrame::EseguiComando(int nComando)
{
    return Voci().Esegui(*this, nComando);
}

// --- Archive windows ----------------------------------------------------------------------------

CKerboDoc* CMainFrame::NuovoDocumento(IFinestraArchivio** ppFinestra)
{
    // The setting value 1 asks for a window with the list alone, without the folder tree. The new
    // window is added to the MDI area but not shown here, and the document returned lives inside
    // it, so it must not be used after the window is gone. ppFinestra may be null.
    const bool bSoloLista = CImpostazioniVista::Opzione(QStringLiteral("Visualizzazione")) == 1;
    auto* pFinestra = new CChildFrame(bSoloLista, this);
    m_pMdi->addSubWindow(pFinestra);
    if (ppFinestra)
        *ppFinestra = pFinestra;
    return &pFinestra->Documento();
}

void CMainFrame::ImpostaSettimoOrdinamento(bool bEsplora)
{
    for (QAction* pAzione : m_pTabella->Azioni(IdComandi::OrdinaCommento))
        pAzione->setText(bEsplora ? QStringLiteral("Per Commento") : QStringLiteral("Per Path"));
}

void CMainFrame::ScambiaVoceFloppy(bool bSuFloppy)
{
    for (QAction* pAzione : m_pTabella->Azioni(IdComandi::SpostaFloppy))
        pAzione->setText(bSuFloppy ? QStringLiteral("Sposta su Disco") : QStringLiteral("Sposta su Floppy"));
}

void CMainFrame::AggiornaTitolo()
{
    // A maximized archive window lends its title to the frame.
    QString strTitolo = Stringa(Testo::TitoloFinestraPrincipale);
    CChildFrame* pAttiva = FinestraAttiva();
    if (pAttiva && pAttiva->isMaximized())
        strTitolo += QStringLiteral(" - [") + pAttiva->windowTitle() + QLatin1Char(']');
    setWindowTitle(strTitolo);
}

// Which window closed makes no difference: title, menu and command states are worked out again
// from those still open, and the compression bar returns to 0.
void CMainFrame::FinestraChiusa(CChildFrame*)
{
    AggiornaTitolo();
    if (m_pCompressione)
        m_pCompressione->SetPos(0);
    ScegliMenu();
    AggiornaComandi();
}

void CMainFrame::ImpostaImmagineVisualizza(int nImmagine)
{
    m_nImmagineVisualizza = nImmagine;
    // A toolbar button has its action as default action and takes its icon from it, so the icon is
    // set there and not on the button.
    if (m_pPulsanteVisualizza && m_pPulsanteVisualizza->defaultAction())
        m_pPulsanteVisualizza->defaultAction()->setIcon(CImmaginiKerbo::Barra(nImmagine));
}

bool CMainFrame::ApriArchivio(const QString& strPercorso)
{
    // Menu and commands are refreshed whatever the result, since the attempt may have changed the
    // windows even if it did not succeed.
    const bool bAperto = COperazioneApertura::ApriArchivio(strPercorso, *this, CContestoApplicazione::Corrente());
    ScegliMenu();
    AggiornaComandi();
    return bAperto;
}

bool CMainFrame::NuovoArchivio()
{
    const bool bCreato = COperazioneApertura::NuovoArchivio(*this, CContestoApplicazione::Corrente());
    ScegliMenu();
    AggiornaComandi();
    return bCreato;
}

void CMainFrame::ApriConDialogo()
{
    const QString strPercorso = COperazioneApertura::ScegliArchivio(CContestoApplicazione::Corrente());
    if (!strPercorso.isEmpty())
        ApriArchivio(strPercorso);
}

void CMainFrame::ApriGuida()
{
    CGuida::Apri(CartellaProgramma());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvento)
{
    if (CKerboView::OffreFile(pEvento->mimeData()))
        pEvento->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvento)
{
    const QStringList aPercorsi = CDatiFile::Percorsi(pEvento->mimeData());
    // A drop that carries no file paths, or that arrives during an operation, is refused outright.
    // An operation that starts between the drop and the opening is dealt with by ApriDopo.
    if (aPercorsi.isEmpty() || COperazioneInCorso::Attiva()) {
        pEvento->ignore();
        return;
    }
    pEvento->acceptProposedAction();
    // Opened once the drop has been answered: the program that sent the files does not wait for
    // the opening and its questions.
    ApriDopo(aPercorsi, 0);
}

// Waits in the event loop, not in a blocking loop: if an operation is active when the timer fires,
// a new one is set for 100 ms later, as often as needed. The lambda holds its own copy of the
// paths, and with the frame as context object it is not called once the frame is gone.
void CMainFrame::ApriDopo(const QStringList& aPercorsi, int nRitardo)
{
    QTimer::singleShot(nRitardo, this, [this, aPercorsi] {
        if (COperazioneInCorso::Attiva()) {
            ApriDopo(aPercorsi, ritardoOccupato);
            return;
        }
        for (const QString& strPercorso : aPercorsi)
            ApriArchivio(strPercorso);
    });
}

// --- Status services ----------------------------------------------------------------------------

void CMainFrame::ImpostaTestoStato(const QString& strTesto)
{
    if (m_pTestoStato)
        m_pTestoStato->setText(strTesto);
}

QString CMainFrame::TestoStato() const
{
    return m_pTestoStato ? m_pTestoStato->text() : QString();
}

// Creates the bar on first use, inside the pane made by CreaBarraStato, which must therefore have
// run. The geometry is set at every call because no layout manages the bar within the pane.
void CMainFrame::ImpostaProgresso(int nMinimo, int nMassimo, int nPasso, int nPosizione)
{
    if (!m_pProgresso) {
        m_pProgresso = new QProgressBar(m_pRiquadroProgresso);
        m_pProgresso->setTextVisible(false);
        m_pProgresso->setGeometry(m_pRiquadroProgresso->rect());
        m_pProgresso->show();
    }
    m_pProgresso->setGeometry(m_pRiquadroProgresso->rect());
    // A maximum below the minimum is raised to it, so 5 and 3 become the range 5 to 5.
    // QProgressBar ignores a value outside its range, which is why the range is set before the
    // position.
    m_pProgresso->setRange(nMinimo, std::max(nMinimo, nMassimo));
    Q_UNUSED(nPasso);
    m_pProgresso->setValue(nPosizione);
}

// For 3,000,000,000 of 4,000,000,000 bytes the position is 750. The amount done is capped at the
// total, so the bar stops at 1000, and a total of zero gives 0 instead of a division by zero.
void CMainFrame::MostraAvanzamento(qint64 nFatti, qint64 nTotale)
{
    // The bar counts in thousandths, so that totals past the range of an int still move it.
    const int nMille = nTotale > 0 ? static_cast<int>(std::min<qint64>(nFatti, nTotale) * 1000 / nTotale) : 0;
    // A maximum other than 1000 means the bar was last set up for another scale, so the range is
    // set again; otherwise moving the value is enough.
    if (!m_pProgresso || m_pProgresso->maximum() != 1000)
        ImpostaProgresso(0, 1000, 1, nMille);
    else
        m_pProgresso->setValue(nMille);
}

void CMainFrame::AzzeraProgresso()
{
    if (m_pProgresso)
        m_pProgresso->setValue(0);
}

// The space saved, in percent, with the fraction cut off: 200 compressed bytes from 800 give a
// ratio of 0.25 and a position of 75. An archive whose original total is 0 counts as 100, which
// also avoids dividing by zero.
int CMainFrame::PosizioneCompressione(const CKerboDoc& doc)
{
    if (doc.TotaleOriginale() == 0)
        return 100;
    const double dRapporto = static_cast<double>(doc.TotaleCompresso()) / static_cast<double>(doc.TotaleOriginale());
    return static_cast<int>((1.0 - dRapporto) * 100.0);
}

void CMainFrame::AggiornaCompressione(const CKerboDoc& doc)
{
    if (m_pCompressione)
        m_pCompressione->SetPos(PosizioneCompressione(doc));
}

// --- Window and instances -----------------------------------------------------------------------

void CMainFrame::Mostra(bool bRipristina)
{
    if (bRipristina)
        showNormal();
    else
        show();
}

bool CMainFrame::IniziaAscolto(const QString& strSocket)
{
    // The title is passed as a function, so the server gets the one current when it asks. The
    // signal is connected before listening starts, so that no new instance can be missed.
    m_pServer = std::make_unique<platform::InstanceServer>([this] { return windowTitle(); });
    connect(m_pServer.get(), &platform::InstanceServer::newInstance, this, &CMainFrame::nuovaIstanza);
    if (m_pServer->listen(strSocket))
        return true;
    // Dropping the server after a failed attempt leaves InAscolto false and lets a later call
    // start from nothing.
    m_pServer.reset();
    return false;
}

bool CMainFrame::InAscolto() const
{
    return m_pServer && m_pServer->isListening();
}

void CMainFrame::PortaInPrimoPiano()
{
    // Raising alone would not bring back a minimized window, so it is restored first; a maximized
    // one returns to its normal size as well.
    showNormal();
    raise();
    activateWindow();
}

QString CMainFrame::CartellaProgramma() const
{
    // applicationDirPath ends without a separator, so one is added; a folder that has been set is
    // returned exactly as it is.
    return m_strCartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                            : m_strCartellaProgramma;
}

CChildFrame* CMainFrame::StartPage() const
{
    return m_pStartPage;
}

CChildFrame* CMainFrame::ApriStartPage()
{
    const QString strCartella = CartellaProgramma();
    // The left pane gets a function for the recent files, not a copy of them, so each
    // AggiornaRecenti can read the entries as they then are.
    auto* pSinistra = new CLeftStartPage(
        strCartella, [this](int nIndice) { return m_fileRecente ? m_fileRecente(nIndice) : QString(); });
    auto* pDestra = new CStartPage(strCartella);
    // The links are commands like the menu's, on the same route.
    const auto esegui = [this](int nComando) { m_pTabella->Esegui(nComando); };
    connect(pSinistra, &CLeftStartPage::comando, this, esegui);
    connect(pDestra, &CStartPage::comando, this, esegui);
    // The end of the page is told by the destruction of its left pane, not by the close of the
    // window, so startPageChiusa comes when the pane is really gone.
    connect(pSinistra, &QObject::destroyed, this, [this] { emit startPageChiusa(); });

    auto* pFinestra = new CChildFrame(this, pSinistra, pDestra);
    m_pStartPage = pFinestra;
    m_pMdi->addSubWindow(pFinestra);
    pFinestra->ImpostaTitolo(CStartPage::TitoloDocumento());
    pDestra->MostraPagina();
    pSinistra->AggiornaRecenti();
    pFinestra->showMaximized();
    ScegliMenu();
    AggiornaComandi();
    return pFinestra;
}

void CMainFrame::AggiornaStartPage()
{
    // Queued, so the page is refreshed from the event loop after the caller has returned. If the
    // pane is destroyed before then, Qt drops the call.
    if (m_pStartPage && m_pStartPage->SinistraStartPage())
        QMetaObject::invokeMethod(m_pStartPage->SinistraStartPage(), &CLeftStartPage::AggiornaStartPage,
                                  Qt::QueuedConnection);
}

void CMainFrame::AggiornaSkinPath()
{
    if (!m_pStartPage)
        return;
    // The two panes are tested separately, and each gets its own queued call.
    if (CLeftStartPage* pSinistra = m_pStartPage->SinistraStartPage())
        QMetaObject::invokeMethod(pSinistra, &CLeftStartPage::AggiornaSkinPath, Qt::QueuedConnection);
    if (CStartPage* pDestra = m_pStartPage->DestraStartPage())
        QMetaObject::invokeMethod(pDestra, &CStartPage::AggiornaSkinPath, Qt::QueuedConnection);
}

void CMainFrame::ChiudiFinestreArchivio()
{
    // Each window receives a close event and may refuse it, so some can still be open afterwards.
    // The start page is a subwindow like the others and is asked to close too.
    if (m_pMdi)
        m_pMdi->closeAllSubWindows();
}
