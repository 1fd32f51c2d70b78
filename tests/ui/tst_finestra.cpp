/*
 * Tests what the main window shows and does as archives are opened, browsed, sorted, repaired and
 * closed. A bench provides the frame, a temporary folder and scripted replacements for the dialogs
 * and the shell, which record what the window asked of them. Opening an archive yields a child
 * window whose tree, list and document are then compared with one another. Some settings live in
 * the profile and are read when a window is made, so they have to be written before the archive
 * opens. Sizes, deferred deletions and reactions to drops need the event loop, which the tests run
 * where they depend on it.
 */
#include "BancoFinestra.h"

#include "CImpostazioniVista.h"
#include "CModelloRighe.h"
#include "CRigaDanno.h"
#include "CVistaDettagli.h"
#include "IdComandi.h"
#include "LVProgressBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// p\q\f1, r\f2, p\r\f3 in this order, and a file at the root.
QList<VoceProva> Albero()
{
    // Six files and no entries for the folders themselves, which exist just through these paths.
    // Docs and docs differ by case alone, and r occurs both at the root and inside p, so a lookup
    // that used the bare name would mix them up.
    return {VoceProva(QStringLiteral("p\\q\\f1.txt"), "uno"), VoceProva(QStringLiteral("r\\f2.txt"), "due"),
            VoceProva(QStringLiteral("p\\r\\f3.txt"), "tre"), VoceProva(QStringLiteral("radice.txt"), "quattro"),
            VoceProva(QStringLiteral("Docs\\a.txt"), "a"),    VoceProva(QStringLiteral("docs\\b.txt"), "b")};
}

}  // namespace

// The slots run in this order, and a _data slot fills the table for the test of the same name. The
// tests share no members: each one makes its own bench, and the view type or layout it needs is
// set inside it.
class TestFinestra : public QObject {
    Q_OBJECT
private slots:
    void senzaArchivi();
    void aperturaMostraAlberoERighe();
    void cartelleENavigazione();
    void doppioClicECancellaIndietro();
    void tastiDelleRighe();
    void ordinaPerColonna_data();
    void ordinaPerColonna();
    void direzioneRiportataDalleIntestazioni();
    void colonnaOrdinataPiuScura();
    void tipiDiVista_data();
    void tipiDiVista();
    void barraCompressione_data();
    void barraCompressione();
    void barraDiStatoLeggibile();
    void apertoDueVolte();
    void archivioIllegibile();
    void layoutPiatto();
    void fileTrascinatiAperti();
    void installatoreEstrattoEAperto();
    void colonneAdatteAlContenuto_data();
    void colonneAdatteAlContenuto();
    void archivioDanneggiato();
    void voceModificataRimessa();
};

// The state of the window before any archive is open: no archive menu, the commands that need an
// archive off, and those that do not, such as New and Open, on.
void TestFinestra::senzaArchivi()
{
    BancoFinestra prova;
    QVERIFY(!prova.pFrame->MenuArchivio());
    for (int nComando : {IdComandi::EstraiBarra, IdComandi::AggiungiBarra, IdComandi::EliminaBarra,
                         IdComandi::VerificaBarra, IdComandi::Visualizza, IdComandi::IconePiccole, IdComandi::Dettagli})
        QVERIFY2(!prova.Abilitato(nComando), qPrintable(QString::number(nComando)));
    for (int nComando : {IdComandi::Nuovo, IdComandi::Apri, IdComandi::Guida, IdComandi::Esci})
        QVERIFY2(prova.Abilitato(nComando), qPrintable(QString::number(nComando)));
    // The disabled state reaches the buttons themselves.
    for (QAction* pAzione : prova.Tabella().Azioni(IdComandi::EstraiBarra))
        QVERIFY(!pAzione->isEnabled());
    QCOMPARE(prova.pFrame->TestoStato(), QStringLiteral("Lumvane Kerbo"));
    QCOMPARE(prova.pFrame->windowTitle(), QStringLiteral("Lumvane Kerbo v.1.03"));

    prova.Tabella().Esegui(IdComandi::Guida);
    QCOMPARE(prova.ambiente.shell.requests().size(), 1);
    // The help is a file handed to the shell, so the recorded request is enough to check it.
    QVERIFY(prova.ambiente.shell.requests().at(0).target.endsWith(QStringLiteral("/kerbo.chm")));
}

// At 1600 pixels every column fits whole; at 700 they do not, and the test then checks the limits
// instead.
void TestFinestra::colonneAdatteAlContenuto_data()
{
    QTest::addColumn<int>("nLarghezza");
    QTest::addColumn<bool>("bTuttoVisibile");
    QTest::newRow("finestra larga") << 1600 << true;
    QTest::newRow("finestra stretta") << 700 << false;
}

// With room, every text shows whole and no column is narrower than its given width; without,
// the type and the date still show whole (the view scrolls sideways), and the others share out
// the given widths and the free room.
void TestFinestra::colonneAdatteAlContenuto()
{
    QFETCH(int, nLarghezza);
    QFETCH(bool, bTuttoVisibile);
    BancoFinestra prova;
    // Set before the archive opens, so the columns are laid out for this width from the start.
    prova.pFrame->resize(nLarghezza, 600);
    CChildFrame* pFinestra = prova.Apri(
        QStringLiteral("c.zip"), {VoceProva(QStringLiteral("documento con un nome piuttosto lungo.txt"), "testo"),
                                  VoceProva(QStringLiteral("tabella.csv"), "1;2")});
    QVERIFY(pFinestra);
    pFinestra->showMaximized();
    pFinestra->Lista()->ImpostaStile(CKerboView::StileDettagli);
    CVistaDettagli* pVista = pFinestra->Lista()->VistaDettagli();
    // Lets the maximised window and its header take their final sizes before they are measured.
    QCoreApplication::processEvents();
    QHeaderView* pIntestazione = pVista->header();
    int nTotale = 0;
    int nOltre = 0;  // what the columns kept whole take beyond their given widths
    // The given widths are meant for characters 5 pixels wide on average and grow with the font: 6
    // pixels give 1.2, and a smaller font still gives 1.
    const double dScala = std::max(1.0, pFinestra->Lista()->fontMetrics().averageCharWidth() / 5.0);
    // The given widths by column; their sum is the 670 used in the last check.
    const QList<int> aDate = {150, 120, 80, 80, 80, 80, 80};
    for (int i = 0; i < CModelloRighe::NumeroColonne; ++i) {
        // A column needs the wider of its contents and its title. The cast is there because
        // QTreeView makes sizeHintForColumn() protected, while the base class leaves it public.
        const int nServe =
            std::max(static_cast<QAbstractItemView*>(pVista)->sizeHintForColumn(i), pIntestazione->sectionSizeHint(i));
        nTotale += pIntestazione->sectionSize(i);
        const bool bIntera = i == CModelloRighe::ColonnaTipo || i == CModelloRighe::ColonnaData;
        if (bTuttoVisibile || bIntera)
            QVERIFY2(pIntestazione->sectionSize(i) >= nServe, qPrintable(QString::number(i)));
        if (bTuttoVisibile)
            QVERIFY(pIntestazione->sectionSize(i) >= 80);
        if (bIntera)
            nOltre += std::max(0, nServe - static_cast<int>(aDate.at(i) * dScala));
    }
    // Without room the others only share out the given widths (a font of 5-pixel characters has
    // them exactly) and the free room.
    if (!bTuttoVisibile)
        QVERIFY(nTotale <= std::max(pVista->viewport()->width(), static_cast<int>(670 * dScala) + nOltre));
}

// The state right after opening: title, tree, rows, status text and commands, before anything has
// been clicked.
void TestFinestra::aperturaMostraAlberoERighe()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("a.zip"), Albero());
    QVERIFY(pFinestra);
    QVERIFY(prova.pFrame->MenuArchivio());
    QCOMPARE(pFinestra->windowTitle(), prova.Percorso(QStringLiteral("a.zip")));
    CLeftView* pAlbero = pFinestra->Albero();
    QVERIFY(pAlbero);
    QCOMPARE(pAlbero->Radice()->text(0), prova.Percorso(QStringLiteral("a.zip")));
    // Siblings in the order they first occur; case makes two folders.
    QCOMPARE(BancoFinestra::Figli(pAlbero->Radice()),
             QStringList({QStringLiteral("p"), QStringLiteral("r"), QStringLiteral("Docs"), QStringLiteral("docs")}));
    QCOMPARE(BancoFinestra::Figli(pAlbero->Nodo(QStringLiteral("\\p\\"))),
             QStringList({QStringLiteral("q"), QStringLiteral("r")}));
    QCOMPARE(pAlbero->currentItem(), pAlbero->Radice());
    // The root: the top-level folders first, then the root files.
    QCOMPARE(BancoFinestra::Nomi(*pFinestra->Lista()),
             QStringList({QStringLiteral("Docs"), QStringLiteral("docs"), QStringLiteral("p"), QStringLiteral("r"),
                          QStringLiteral("radice.txt")}));
    // The contents add up to 18 bytes, far below one Kb, so both sizes read 0. Just the beginning
    // is compared, because more text may follow the count.
    QVERIFY(
        prova.pFrame->TestoStato().startsWith(QStringLiteral("Dim Compressa : 0 Kb, Dim Originale 0 Kb. Files : 6")));
    QVERIFY(prova.Abilitato(IdComandi::EstraiBarra));
    QVERIFY(prova.Abilitato(IdComandi::Visualizza));
    QVERIFY(!prova.Abilitato(IdComandi::EliminaBarra));  // nothing selected
    QVERIFY(!prova.Abilitato(IdComandi::Guarda));        // nothing selected
    // Opening changes nothing in the archive, so there is nothing to undo or to save.
    QVERIFY(!prova.Abilitato(IdComandi::Annulla));
    QVERIFY(!prova.Abilitato(IdComandi::Salva));
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

void TestFinestra::cartelleENavigazione()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("a.zip"), Albero());
    QVERIFY(pFinestra);
    CLeftView* pAlbero = pFinestra->Albero();
    CKerboDoc& doc = pFinestra->Documento();

    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\p\\")));
    QCOMPARE(doc.CartellaCorrente(), QStringLiteral("p\\"));
    // q and r, which are also the two rows shown; p has no files of its own.
    QCOMPARE(doc.NumeroSottoCartelle(), 2);
    QCOMPARE(BancoFinestra::Nomi(*pFinestra->Lista()), QStringList({QStringLiteral("q"), QStringLiteral("r")}));

    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\p\\r\\")));
    QCOMPARE(doc.CartellaCorrente(), QStringLiteral("p\\r\\"));
    QCOMPARE(BancoFinestra::Nomi(*pFinestra->Lista()), QStringList({QStringLiteral("f3.txt")}));
    // This r is the one at the root, with f2.txt in it, and not p\r visited just before.
    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\r\\")));
    QCOMPARE(BancoFinestra::Nomi(*pFinestra->Lista()), QStringList({QStringLiteral("f2.txt")}));

    // Back returns to p\r; a second Back stays there.
    QVERIFY(prova.Abilitato(IdComandi::Indietro) || !pFinestra->Albero()->hasFocus());
    pFinestra->ImpostaPaneAttivo(pAlbero);
    // The walk was p, p\r, r. Back leads to p\r and a second one does not go on to p: one step is
    // remembered, not the whole path.
    QVERIFY(prova.Tabella().Esegui(IdComandi::Indietro));
    QCOMPARE(doc.CartellaCorrente(), QStringLiteral("p\\r\\"));
    pAlbero->Indietro();
    QCOMPARE(doc.CartellaCorrente(), QStringLiteral("p\\r\\"));

    pAlbero->setCurrentItem(pAlbero->Radice());
    QVERIFY(doc.CartellaCorrente().isEmpty());
    QCOMPARE(pAlbero->NodoCorrente(), pAlbero->Radice());
}

// Goes into folders from the list and comes back, with the tree following along. Folder p is the
// starting point, so row 0 is q and row 1 is r.
void TestFinestra::doppioClicECancellaIndietro()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("a.zip"), Albero());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    CLeftView* pAlbero = pFinestra->Albero();
    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\p\\")));

    // Two rows selected: Enter does nothing.
    pLista->SelezionaRighe({0, 1});
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Return);
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), QStringLiteral("p\\"));

    pLista->SelezionaRighe({1});  // r
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Return);
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), QStringLiteral("p\\r\\"));
    // Entering from the list must also move the selection in the tree, or the two panes would show
    // different folders.
    QCOMPARE(pAlbero->currentItem(), pAlbero->Nodo(QStringLiteral("\\p\\r\\")));
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Backspace);
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), QStringLiteral("p\\"));

    // The menu's Back works from the list too.
    pLista->SelezionaRighe({0});  // q
    pLista->ApriSelezione();
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), QStringLiteral("p\\q\\"));
    // The list is made active so that the menu's Back is answered by the list and not by the tree.
    pFinestra->ImpostaPaneAttivo(pLista);
    QVERIFY(prova.Tabella().Esegui(IdComandi::Indietro));
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), QStringLiteral("p\\"));
}

void TestFinestra::tastiDelleRighe()
{
    // The details view moves as a list of files does: Home and End reach the first and the last
    // row, Left and Right keep the row.
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(
        QStringLiteral("t.zip"), {VoceProva(QStringLiteral("a.txt"), "a"), VoceProva(QStringLiteral("b.txt"), "b"),
                                  VoceProva(QStringLiteral("c.txt"), "c"), VoceProva(QStringLiteral("d.txt"), "d")});
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pLista->ImpostaStile(CKerboView::StileDettagli);
    CVistaDettagli* pVista = pLista->VistaDettagli();
    // Starts on row 1 in column 2, away from both ends and from the first column, so a key that
    // moved within the columns or stayed put would be noticed.
    pVista->setCurrentIndex(pVista->model()->index(1, 2));
    // Presses a key and gives the row that is current afterwards. The calls build on one another:
    // from row 1 to 3, 0, 1, and then 1 twice more.
    const auto riga = [pVista](Qt::Key tasto) {
        QTest::keyClick(pVista, tasto);
        return pVista->currentIndex().row();
    };
    QCOMPARE(riga(Qt::Key_End), 3);
    QCOMPARE(riga(Qt::Key_Home), 0);
    QCOMPARE(riga(Qt::Key_Down), 1);
    QCOMPARE(riga(Qt::Key_Right), 1);
    QCOMPARE(riga(Qt::Key_Left), 1);
    // The selection has moved along with the current row, and just one row is selected.
    QCOMPARE(pLista->IndiciSelezionati(), QList<int>{1});
}

// The folders come first in every order. Sorting by name puts aa before zz, while the other three
// leave them as zz, aa, the order in which they occur in the archive.
void TestFinestra::ordinaPerColonna_data()
{
    QTest::addColumn<int>("nComando");
    QTest::addColumn<QStringList>("aAttesi");
    const QStringList cartelle = {QStringLiteral("zz"), QStringLiteral("aa")};
    QTest::newRow("nome") << int(IdComandi::OrdinaNome) << QStringList{"aa", "zz", "b.txt", "c.dat", "d.gif"};
    // By size: 9 bytes, 1000 bytes, 2000 bytes.
    QTest::newRow("dimensione") << int(IdComandi::OrdinaDimensione)
                                << cartelle + QStringList{"c.dat", "b.txt", "d.gif"};
    // By saving: c.dat is below zero, d.gif is exactly zero and b.txt is high.
    QTest::newRow("compressione") << int(IdComandi::OrdinaCompressione)
                                  << cartelle + QStringList{"c.dat", "d.gif", "b.txt"};
    // By type, which follows the extension: dat, gif, txt.
    QTest::newRow("tipo") << int(IdComandi::OrdinaTipo) << cartelle + QStringList{"c.dat", "d.gif", "b.txt"};
}

void TestFinestra::ordinaPerColonna()
{
    QFETCH(int, nComando);
    QFETCH(QStringList, aAttesi);
    BancoFinestra prova;
    // b: 1000 bytes that compress well, c: 9 bytes that grow (a negative saving), d: stored (0%).
    CChildFrame* pFinestra =
        prova.Apri(QStringLiteral("s.zip"),
                   {VoceProva(QStringLiteral("zz\\x"), "x"), VoceProva(QStringLiteral("b.txt"), QByteArray(1000, 'b')),
                    VoceProva(QStringLiteral("c.dat"), "123456789"), VoceProva(QStringLiteral("aa\\y"), "y"),
                    VoceProva(QStringLiteral("d.gif"), QByteArray(2000, 'd'), {}, 0)});
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pFinestra->ImpostaPaneAttivo(pLista);
    // Sorted by name from the start: toggle twice when asking for the name again.
    if (nComando == IdComandi::OrdinaNome)
        prova.Tabella().Esegui(nComando);
    prova.Tabella().Esegui(nComando);
    QCOMPARE(BancoFinestra::Nomi(*pLista), aAttesi);
    // The shaded column, the column the list notes for the arrow and the one the header really
    // marks have to be the same after a sort command.
    QCOMPARE(pLista->m_nColonnaEvidenziata, pLista->m_nColonnaFreccia);
    QCOMPARE(pLista->VistaDettagli()->header()->sortIndicatorSection(), pLista->m_nColonnaFreccia);
    QCOMPARE(pLista->VistaDettagli()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
}

// Clicks on the headers set the direction. The sizes 9 and 10 are chosen because comparing them as
// text would put "10" before "9".
void TestFinestra::direzioneRiportataDalleIntestazioni()
{
    BancoFinestra prova;
    CChildFrame* pFinestra =
        prova.Apri(QStringLiteral("d.zip"), {VoceProva(QStringLiteral("uno.txt"), QByteArray(9, 'x'), {}, 0),
                                             VoceProva(QStringLiteral("due.gif"), QByteArray(10, 'y'), {}, 0),
                                             VoceProva(QStringLiteral("dir\\tre.dat"), "z")});
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    // First click on the size column: ascending, 9 before 10, with the folder on top.
    pLista->ClicColonna(2);
    QCOMPARE(BancoFinestra::Nomi(*pLista), QStringList({"dir", "uno.txt", "due.gif"}));
    // The second click on the same column turns the direction round.
    pLista->ClicColonna(2);
    QCOMPARE(BancoFinestra::Nomi(*pLista), QStringList({"dir", "due.gif", "uno.txt"}));
    QCOMPARE(pLista->VistaDettagli()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A click on a different column keeps the direction that was in force, here descending.
    pLista->ClicColonna(1);  // "GIF" before "TXT", reversed
    QVERIFY(!pLista->m_bCrescente);
    // The folder stays on top even when the order is reversed.
    QCOMPARE(BancoFinestra::Nomi(*pLista).first(), QStringLiteral("dir"));
    QCOMPARE(pLista->m_nColonnaEvidenziata, 1);
    // The order number is odd while the direction is descending.
    QCOMPARE(pLista->m_nOrdine % 2, 1);
    // Now the column is the current one again, so this click turns the direction back to
    // ascending.
    pLista->ClicColonna(1);
    QVERIFY(pLista->m_bCrescente);
}

void TestFinestra::colonnaOrdinataPiuScura()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("c.zip"), Albero());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pLista->ImpostaStile(CKerboView::StileDettagli);
    pLista->ClicColonna(2);
    const QAbstractItemModel* pModello = pLista->VistaDettagli()->model();
    // The background is read from the list instead of being written here, because it depends on
    // the colours of the system.
    const QColor crSfondo = pLista->m_crSfondo;
    // Each channel is 8 lower and stops at 0.
    const QColor crScuro(std::max(crSfondo.red() - 8, 0), std::max(crSfondo.green() - 8, 0),
                         std::max(crSfondo.blue() - 8, 0));
    QCOMPARE(pModello->data(pModello->index(0, 2), Qt::BackgroundRole).value<QColor>(), crScuro);
    QCOMPARE(pModello->data(pModello->index(0, 1), Qt::BackgroundRole).value<QColor>(), crSfondo);
    QCOMPARE(CModelloRighe::Scurito(QColor(0, 0, 0)), QColor(0, 0, 0));
    // 5 - 8 would be negative and becomes 0, 100 becomes 92 and 255 becomes 247.
    QCOMPARE(CModelloRighe::Scurito(QColor(5, 100, 255)), QColor(0, 92, 247));
    // The icon views are drawn by the control alone.
    pLista->ImpostaStile(CKerboView::StileLista);
    // An invalid value means that the model gives no colour of its own. The same model serves the
    // view types, so its answer has to change with the style.
    QVERIFY(!pModello->data(pModello->index(0, 0), Qt::BackgroundRole).isValid());
}

// Style and picture numbers are written out instead of using the constants, because the style is
// kept in the profile: a changed numbering would give stored settings another meaning.
void TestFinestra::tipiDiVista_data()
{
    QTest::addColumn<int>("nComando");
    QTest::addColumn<int>("nStile");
    QTest::addColumn<int>("nImmagine");
    QTest::newRow("icone piccole") << int(IdComandi::IconePiccole) << 2 << 10;
    QTest::newRow("icone grandi") << int(IdComandi::IconeGrandi) << 0 << 9;
    QTest::newRow("lista") << int(IdComandi::Elenco) << 3 << 11;
    QTest::newRow("dettagli") << int(IdComandi::Dettagli) << 1 << 8;
}

// Each view type is set through its command, and the list, the stored setting, the toolbar picture
// and the radio marks must all agree on it.
void TestFinestra::tipiDiVista()
{
    QFETCH(int, nComando);
    QFETCH(int, nStile);
    QFETCH(int, nImmagine);
    {
        BancoFinestra prova;
        CChildFrame* pFinestra = prova.Apri(QStringLiteral("v.zip"), Albero());
        QVERIFY(pFinestra);
        QVERIFY(prova.Tabella().Esegui(nComando));
        QCOMPARE(pFinestra->Lista()->m_nStile, nStile);
        QCOMPARE(BancoFinestra::Stile(), nStile);
        QCOMPARE(prova.pFrame->ImmagineVisualizza(), nImmagine);
        QCOMPARE(pFinestra->Lista()->VistaCorrente()->isVisible(), true);
        // The radio mark follows the view type; arranging icons only in the icon views.
        for (int nAltro : {IdComandi::IconePiccole, IdComandi::IconeGrandi, IdComandi::Elenco, IdComandi::Dettagli})
            QCOMPARE(prova.Tabella().Stato(nAltro).bSpuntato, nAltro == nComando);
        // Arranging makes sense for large icons (0) and small icons (2), so in the list and the
        // details the command is off.
        QCOMPARE(prova.Abilitato(IdComandi::AllineaIcone), nStile == 0 || nStile == 2);

        // A new main frame starts with the stored view type.
        CMainFrame nuovo;
        nuovo.Crea();
        QCOMPARE(nuovo.ImmagineVisualizza(), nImmagine);
    }
}

// The bar shows the share of space saved. A file stored as it is saves nothing, so 0; with no
// bytes at all the position is defined as 100, which also avoids a division by zero. One letter
// repeated 100000 times shrinks to far below one percent, and the result is still 99 and not 100.
void TestFinestra::barraCompressione_data()
{
    QTest::addColumn<QList<VoceProva>>("aVoci");
    QTest::addColumn<int>("nPosizione");
    QTest::newRow("memorizzato: 0") << QList<VoceProva>{VoceProva(QStringLiteral("a"), QByteArray(5000, 'a'), {}, 0)}
                                    << 0;
    QTest::newRow("vuoto: 100") << QList<VoceProva>{} << 100;
    QTest::newRow("solo file vuoti: 100") << QList<VoceProva>{VoceProva(QStringLiteral("vuoto.txt"))} << 100;
    QTest::newRow("compresso") << QList<VoceProva>{VoceProva(QStringLiteral("a"), QByteArray(100000, 'a'))} << 99;
}

void TestFinestra::barraCompressione()
{
    QFETCH(QList<VoceProva>, aVoci);
    QFETCH(int, nPosizione);
    BancoFinestra prova;
    // With no archive the bar is at 0, which differs from the 100 of an empty archive.
    QCOMPARE(prova.pFrame->BarraCompressione()->Posizione(), 0);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("c.zip"), aVoci);
    QVERIFY(pFinestra);
    QCOMPARE(prova.pFrame->BarraCompressione()->Posizione(), nPosizione);
    // The function that computes the position is checked together with the bar, so a failure shows
    // whether the value or its display is wrong.
    QCOMPARE(CMainFrame::PosizioneCompressione(pFinestra->Documento()), nPosizione);
    if (aVoci.isEmpty())
        QCOMPARE(prova.pFrame->TestoStato(), QStringLiteral("Dim Compressa : 0 Kb, Dim Originale 0 Kb. Files : 0"));
    // Closing the window resets the bar.
    QVERIFY(prova.Tabella().Esegui(IdComandi::Chiudi));
    QCOMPARE(prova.pFrame->BarraCompressione()->Posizione(), 0);
    QVERIFY(!prova.pFrame->MenuArchivio());
    // The closed archive must also leave the context's list of paths, or opening it again would
    // look for a window that is gone.
    QVERIFY(prova.contesto.m_lista.Percorsi().isEmpty());
}

// The status bar is as high as its texts (no descender cut), the compression gauge says what it
// is, and "Files" counts the files, not the folder entries beside them.
void TestFinestra::barraDiStatoLeggibile()
{
    // The two names ending in a backslash are entries for folders, so four entries give "Files :
    // 2".
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(
        QStringLiteral("s.zip"), {VoceProva(QStringLiteral("docs\\")), VoceProva(QStringLiteral("docs\\a.txt"), "a"),
                                  VoceProva(QStringLiteral("docs\\vuota\\")), VoceProva(QStringLiteral("b.txt"), "b")});
    QVERIFY(pFinestra);
    QCOMPARE(prova.pFrame->TestoStato(), QStringLiteral("Dim Compressa : 0 Kb, Dim Originale 0 Kb. Files : 2"));
    // The labels have their real heights just after the layout has run.
    QCoreApplication::processEvents();
    QStatusBar* pStato = prova.pFrame->statusBar();
    QVERIFY(pStato->height() >= 16);
    for (QLabel* pTesto : pStato->findChildren<QLabel*>())
        if (!pTesto->text().isEmpty())
            QVERIFY2(pTesto->height() >= pTesto->fontMetrics().height(),
                     qPrintable(QStringLiteral("%1 < %2").arg(pTesto->height()).arg(pTesto->fontMetrics().height())));
    QCOMPARE(prova.pFrame->BarraCompressione()->toolTip(),
             QStringLiteral("Spazio risparmiato dalla compressione dello Zip"));
}

// Opening an archive that already has a window brings that window to the front and counts as a
// success, with no second window and no message.
void TestFinestra::apertoDueVolte()
{
    BancoFinestra prova;
    CChildFrame* pPrima = prova.Apri(QStringLiteral("a.zip"), Albero());
    QVERIFY(pPrima);
    // The second archive takes the front place, so that the return of the first one can be seen.
    CChildFrame* pSeconda = prova.Apri(QStringLiteral("b.zip"), Albero());
    QVERIFY(pSeconda && pSeconda != pPrima);
    QVERIFY(prova.pFrame->ApriArchivio(prova.Percorso(QStringLiteral("a.zip"))));
    QCOMPARE(prova.pFrame->Finestre().size(), 2);
    QCOMPARE(prova.pFrame->AreaMdi()->currentSubWindow(), pPrima);
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

// A file that is no zip must leave no trace in the frame: no window, no archive menu, and one
// message that names the file.
void TestFinestra::archivioIllegibile()
{
    BancoFinestra prova;
    const QString strPercorso = prova.Percorso(QStringLiteral("rotto.zip"));
    // 300 equal letters contain no zip signature, so there are no entries that could be recovered
    // either.
    ArchivioProva::Scrivi(strPercorso, QByteArray(300, 'x'));
    QVERIFY(!prova.pFrame->ApriArchivio(strPercorso));
    // The failed window is deleted through a deferred event, and outside the event loop such
    // events wait. Sending them here makes the check below see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(prova.pFrame->Finestre().isEmpty());
    QVERIFY(!prova.pFrame->MenuArchivio());
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().last().text,
             "Il file \"" + strPercorso + "\" non è uno Zip e non può essere aperto.");
}

void TestFinestra::layoutPiatto()
{
    BancoFinestra prova;
    // Must come before Apri(): the layout is chosen when the window is made, and 1 stands for the
    // flat one.
    platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 1);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("f.zip"), Albero());
    QVERIFY(pFinestra);
    QVERIFY(!pFinestra->LayoutEsplora());
    // The flat layout has no tree, so code that works on both layouts must expect a null pointer
    // here.
    QVERIFY(!pFinestra->Albero());
    CKerboView* pLista = pFinestra->Lista();
    // All six files in one list, whatever their folder, and no rows for folders.
    QCOMPARE(pLista->Righe().size(), 6);
    QCOMPARE(pFinestra->Documento().NumeroSottoCartelle(), 0);
    // The seventh column shows the path in this layout, and the sort command is renamed to match.
    QCOMPARE(pLista->VistaDettagli()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Path"));
    QCOMPARE(prova.Tabella().Azione(IdComandi::OrdinaCommento)->text(), QStringLiteral("Per Path"));
    // Files of the same name from different folders differ by their path: it shows right after
    // the name, whole, whatever the window's width.
    pFinestra->showMaximized();
    pLista->ImpostaStile(CKerboView::StileDettagli);
    QCoreApplication::processEvents();
    const QHeaderView* pIntestazione = pLista->VistaDettagli()->header();
    // The column keeps its number in the model and is just moved on screen, to the place after the
    // name. Sorting and data still use the old number.
    QCOMPARE(pIntestazione->visualIndex(CModelloRighe::ColonnaSettima), 1);
    // The larger of contents and title, with the same cast as in colonneAdatteAlContenuto.
    const int nServe = std::max(
        static_cast<QAbstractItemView*>(pLista->VistaDettagli())->sizeHintForColumn(CModelloRighe::ColonnaSettima),
        pIntestazione->sectionSizeHint(CModelloRighe::ColonnaSettima));
    QVERIFY(pIntestazione->sectionSize(CModelloRighe::ColonnaSettima) >= nServe);
    // The right edge of the column lies inside the viewport, so the path can be read without
    // scrolling sideways.
    QVERIFY(pIntestazione->sectionViewportPosition(CModelloRighe::ColonnaSettima) +
                pIntestazione->sectionSize(CModelloRighe::ColonnaSettima) <=
            pLista->VistaDettagli()->viewport()->width());
    // Backspace does nothing here.
    const QString strPrima = pFinestra->Documento().CartellaCorrente();
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Backspace);
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), strPrima);
    QCOMPARE(pLista->Righe().size(), 6);
}

// Files dropped on the toolbar open one window each. The events are built by hand, because a real
// drag needs the system's own loop.
void TestFinestra::fileTrascinatiAperti()
{
    BancoFinestra prova;
    QVERIFY(ArchivioProva::Crea(prova.Percorso(QStringLiteral("uno.zip")), Albero()));
    QVERIFY(ArchivioProva::Crea(prova.Percorso(QStringLiteral("due.zip")), Albero()));
    // Both events keep just a pointer to this object, so it has to outlive them.
    QMimeData dati;
    dati.setUrls({QUrl::fromLocalFile(prova.Percorso(QStringLiteral("uno.zip"))),
                  QUrl::fromLocalFile(prova.Percorso(QStringLiteral("due.zip")))});
    QToolBar* pBarra = prova.pFrame->BarraStrumenti();
    const QPoint punto = pBarra->mapTo(prova.pFrame.get(), pBarra->rect().center());
    QDragEnterEvent ingresso(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pBarra, &ingresso);
    // The toolbar has to accept the entry first; in a real drag no drop would follow otherwise.
    QVERIFY(ingresso.isAccepted());
    QDropEvent rilascio(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pBarra, &rilascio);
    QVERIFY(rilascio.isAccepted());
    // Opened once the drop has been answered.
    QTRY_COMPARE(prova.pFrame->Finestre().size(), 2);
}

// Opening an installer extracts its folder, so that it finds the files beside it, and then starts
// it from there. The name must match as a whole, though not by case: Setup.exe.txt merely begins
// like one.
void TestFinestra::installatoreEstrattoEAperto()
{
    BancoFinestra prova;
    CChildFrame* pFinestra =
        prova.Apri(QStringLiteral("i.zip"), {VoceProva(QStringLiteral("sub\\SETUP.EXE"), "programma"),
                                             VoceProva(QStringLiteral("sub\\Setup.exe.txt"), "testo")});
    QVERIFY(pFinestra);
    pFinestra->Albero()->setCurrentItem(pFinestra->Albero()->Nodo(QStringLiteral("\\sub\\")));
    CKerboView* pLista = pFinestra->Lista();
    const int nRiga = static_cast<int>(BancoFinestra::Nomi(*pLista).indexOf(QStringLiteral("Setup.exe.txt")));
    pLista->SelezionaRighe({nRiga});
    pLista->ApriSelezione();
    // The text file is no installer and has no program set for its type, so nothing may be
    // started.
    QVERIFY(prova.ambiente.shell.requests().isEmpty());

    pLista->SelezionaRighe({static_cast<int>(BancoFinestra::Nomi(*pLista).indexOf(QStringLiteral("SETUP.EXE")))});
    pLista->ApriSelezione();
    // The folder sub is kept below the temporary one.
    const QString strAtteso = prova.contesto.CartellaTemporanea() + QStringLiteral("/sub/SETUP.EXE");
    QCOMPARE(prova.ambiente.shell.requests().size(), 1);
    QCOMPARE(prova.ambiente.shell.requests().at(0).target, strAtteso);
    QVERIFY(QFileInfo::exists(strAtteso));
    // The file beside the installer was not selected and has still been extracted.
    QVERIFY(QFileInfo::exists(prova.contesto.CartellaTemporanea() + QStringLiteral("/sub/Setup.exe.txt")));
    // The bar showed the extraction and was put back at its start.
    QVERIFY(prova.pFrame->BarraProgresso());
    QCOMPARE(prova.pFrame->BarraProgresso()->value(), 0);
}

// An archive that lost its directory opens with a line that says so, asks nothing, lists what
// was found, and "Ripara" in the Zip menu writes its copy beside it; a sound one shows no line.
void TestFinestra::archivioDanneggiato()
{
    BancoFinestra prova;
    CChildFrame* pSano = prova.Apri(QStringLiteral("sano.zip"), Albero());
    QVERIFY(pSano);
    // isHidden() tells whether the line itself was hidden, while isVisible() would also depend on
    // the windows around it.
    QVERIFY(pSano->RigaDanno()->isHidden());
    const QByteArray sano = ArchivioProva::Leggi(prova.Percorso(QStringLiteral("sano.zip")));
    const QString strDanneggiato = prova.Percorso(QStringLiteral("tagliato.zip"));
    // Cuts the file before the first header of the central directory, whose signature this is. The
    // local headers and the data stay, so the files can still be found by reading from the start.
    ArchivioProva::Scrivi(strDanneggiato, sano.left(sano.indexOf(QByteArray("PK\x01\x02", 4))));

    QVERIFY(prova.pFrame->ApriArchivio(strDanneggiato));
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
    CChildFrame* pFinestra = prova.pFrame->FinestraAttiva();
    QVERIFY(pFinestra != pSano);
    QVERIFY(!pFinestra->RigaDanno()->isHidden());
    QCOMPARE(pFinestra->RigaDanno()->text(),
             QStringLiteral("Zip danneggiato: manca la sua directory centrale (il file è stato troncato, per esempio "
                            "da uno scaricamento interrotto). Trovati 6 file integri. Si può solo leggere: \"Ripara\" "
                            "nel menu Zip ne scrive una copia riparata."));
    // Both windows show the same rows, so no entry and no folder was lost with the directory.
    QCOMPARE(BancoFinestra::Nomi(*pFinestra->Lista()), BancoFinestra::Nomi(*pSano->Lista()));

    // The menu is searched by its title, because the test wants to know that the user can find the
    // command there and not just that it exists.
    QStringList aVociZip;
    for (QAction* pMenu : prova.pFrame->menuBar()->actions())
        if (pMenu->text() == QStringLiteral("&Zip"))
            for (QAction* pVoce : pMenu->menu()->actions())
                aVociZip << pVoce->text();
    QVERIFY2(aVociZip.contains(QStringLiteral("Ripara")), qPrintable(aVociZip.join(", ")));
    QVERIFY(prova.Abilitato(IdComandi::Ripara));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Ripara));
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().first().caption, QStringLiteral("Ripara"));
    // The copy has a name of its own, so the damaged file is not replaced. It is as long as the
    // sound archive, which means that the missing directory has been written again.
    QCOMPARE(ArchivioProva::Leggi(prova.Percorso(QStringLiteral("tagliato (riparato).zip"))).size(), sano.size());
}

// An entry opened with its program through the window and saved there: on "Sì" the list shows
// its new size.
void TestFinestra::voceModificataRimessa()
{
    BancoFinestra prova;
    // Without a program for .txt the entry would not be opened and there would be no file to
    // change.
    prova.ambiente.shell.setAssociatedSuffixes({QStringLiteral("txt")});
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("a.zip"), Albero());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    const int nRiga = static_cast<int>(BancoFinestra::Nomi(*pLista).indexOf(QStringLiteral("radice.txt")));
    pLista->SelezionaRighe({nRiga});
    pLista->ApriSelezione();
    QCOMPARE(prova.ambiente.shell.requests().size(), 1);

    // Queued before the file is written, because the question comes by itself once the change is
    // noticed.
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    // Plays the part of the program: it writes to the extracted file whose path the shell was
    // given. 2048 bytes replace the 7 of "quattro", so the new size cannot be confused with the
    // old one.
    ArchivioProva::Scrivi(prova.ambiente.shell.requests().first().target, QByteArray(2048, 'n'));
    // Looks the row up again on each call, since the rows may be rebuilt when the entry is put
    // back. It gives an empty text while no row has the name.
    const auto dimensione = [pLista] {
        for (const CElementoLista& riga : pLista->Righe())
            if (riga.m_strNome == QStringLiteral("radice.txt"))
                return riga.Dimensione();
        return QString();
    };
    // Runs the event loop and tries again for up to five seconds, as the change is noticed some
    // time after the file is written.
    QTRY_COMPARE_WITH_TIMEOUT(dimensione(), QStringLiteral("2048"), 5000);
    // One change leads to one question and no further message.
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
}

QTEST_MAIN(TestFinestra)
#include "tst_finestra.moc"
