/*
 * Runs the commands of the archive window on small zip files and checks what they leave behind:
 * the rows and tree nodes shown, the names in the file on disk, and the dialogs recorded by the
 * scripted interface. A test builds its own bench, opens an archive made from Voci(), selects rows
 * or a node, and starts the command through the command table or a key press. Answers to dialogs
 * have to be queued before the command runs, in the order in which it will ask. Commands work for
 * the active pane, so the tests that start from the tree make it active first.
 */
#include "FinestraProva.h"

#include "Archive.h"
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "IdComandi.h"
#include "StringTable.h"
#include "Testi.h"

#include <QMenu>
#include <QProgressBar>

namespace {

// The contents shared by the tests. At the root the tree layout shows four rows, the folders a and
// docs and two files, but the archive holds five entries. The counts checked below rest on that
// five: "Files : 6" after adding one, "Files : 4" after deleting one, so a new entry here changes
// them.
QList<VoceProva> Voci()
{
    return {VoceProva(QStringLiteral("a\\b\\x.txt"), "x"), VoceProva(QStringLiteral("a\\b\\y.txt"), "y"),
            VoceProva(QStringLiteral("docs\\img\\logo.gif"), "gif"), VoceProva(QStringLiteral("note.txt"), "note"),
            VoceProva(QStringLiteral("dati.csv"), "1;2")};
}

// Opens the zip again with its own reader, so the tests compare what was really written to disk
// and not what the window holds in memory. Names come back with their whole path, such as
// a\b\x.txt, and an entry whose information cannot be read is left out.
QStringList NomiNelFile(const QString& strPercorso)
{
    zip::Archive archivio;
    archivio.open(strPercorso.toStdString(), zip::OpenMode::readOnly, 0);
    QStringList aNomi;
    zip::EntryInfo info;
    for (int i = 0; i < archivio.entryCount(); ++i)
        if (archivio.entryInfo(i, info))
            aNomi << QString::fromStdString(info.name);
    archivio.close(false);
    return aNomi;
}

// Finds the row by the name shown at this moment and gives -1 when no row has it. Row numbers
// change with the folder, the sorting and each deletion, so the tests ask again instead of keeping
// them.
int Riga(const CKerboView& lista, const QString& strNome)
{
    return static_cast<int>(FinestraProva::Nomi(lista).indexOf(strNome));
}

// Maps the command number stored in each menu item to its enabled state. Looking up a number that
// is not in the map gives false, so a check for "disabled" also holds for an item that is absent;
// where that matters the test compares the list of items as well.
QHash<int, bool> StatiMenu(QMenu& menu)
{
    QHash<int, bool> mapStati;
    for (QAction* pVoce : menu.actions())
        mapStati.insert(pVoce->data().toInt(), pVoce->isEnabled());
    return mapStati;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the table for the slot of the same name, which then runs once per row. A
// new test has to be declared here to run at all.
class TestComandiFinestra : public QObject {
    Q_OBJECT
private slots:
    void estraiSelezionatiDallaLista();
    void estraiDallAlberoInSottocartella();
    void aggiungiDallaLista();
    void eliminaDallaLista();
    void tastoCancSenzaConferma();
    void eliminaCartellaDallAlbero_data();
    void eliminaCartellaDallAlbero();
    void eliminaDallaRadiceDellAlbero();
    void messaggiDopoLAttesa_data();
    void messaggiDopoLAttesa();
    void verificaTutto();
    void proprietaInoltrataDallAlbero();
    void menuContestualeLista_data();
    void menuContestualeLista();
    void menuContestualeAlbero();
    void voceFloppyESettimoOrdinamento();
    void comandoFloppy();
    void scorciatoie();
    void scorciatoieUniche();
    void guardaETrova();
    void rinominaAggiornaTitoli();
    void comandiSullaSelezioneInOgniVista_data();
    void comandiSullaSelezioneInOgniVista();
};

// Extracts one selected row out of the four at the root. The chosen folder does not exist
// beforehand, so the command also has to create it.
void TestComandiFinestra::estraiSelezionatiDallaLista()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("e.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    const QString strDestinazione = prova.Percorso(QStringLiteral("dest"));
    // The prefix tells the scripted interface what kind of answer this is; the rest is the folder
    // picked in the dialog.
    prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strDestinazione);
    QVERIFY(prova.Tabella().Esegui(IdComandi::EstraiBarra));
    QVERIFY(QFileInfo::exists(strDestinazione + QStringLiteral("/note.txt")));
    // A file that was not selected must stay out, otherwise extracting the whole archive would
    // pass as well.
    QVERIFY(!QFileInfo::exists(strDestinazione + QStringLiteral("/dati.csv")));
    // The context remembers the folder just used, at position 0.
    QCOMPARE(prova.contesto.CartellaEstrazione(0), strDestinazione);
    // The progress bar goes back to its start and no wait dialog stays open once the command has
    // returned.
    QCOMPARE(prova.pFrame->BarraProgresso()->value(), 0);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

// Extracting a tree node keeps the node's own folder and drops the ones above it:
// docs\img\logo.gif lands in dest/img/logo.gif, without docs.
void TestComandiFinestra::estraiDallAlberoInSottocartella()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("e.zip"), Voci());
    QVERIFY(pFinestra);
    CLeftView* pAlbero = pFinestra->Albero();
    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\docs\\img\\")));
    // Selecting the node is not enough: the command is answered by the active pane, and with the
    // list active it would work on the list's rows.
    pFinestra->ImpostaPaneAttivo(pAlbero);
    const QString strDestinazione = prova.Percorso(QStringLiteral("dest"));
    prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strDestinazione);
    QVERIFY(prova.Tabella().Esegui(IdComandi::Estrai));
    QVERIFY(QFileInfo::exists(strDestinazione + QStringLiteral("/img/logo.gif")));
    QVERIFY(!QFileInfo::exists(strDestinazione + QStringLiteral("/note.txt")));
    // The list must not be left with a subfolder set after a command that came from the tree.
    QVERIFY(pFinestra->Lista()->m_strSottocartella.isEmpty());
}

void TestComandiFinestra::aggiungiDallaLista()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("g.zip"), Voci());
    QVERIFY(pFinestra);
    const QString strNuovo = prova.Percorso(QStringLiteral("nuovo.bin"));
    // The file to add must exist before the command runs, because the answer names it by its path.
    ArchivioProva::Scrivi(strNuovo, QByteArray(5000, 'n'));
    prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strNuovo);
    QVERIFY(prova.Tabella().Esegui(IdComandi::AggiungiBarra));
    QVERIFY(FinestraProva::Nomi(*pFinestra->Lista()).contains(QStringLiteral("nuovo.bin")));
    // The list and the file on disk are checked separately: the first shows that the view was
    // refreshed, the second that the archive was written.
    QVERIFY(NomiNelFile(prova.Percorso(QStringLiteral("g.zip"))).contains(QStringLiteral("nuovo.bin")));
    // The five entries of Voci() plus the new one.
    QVERIFY(prova.pFrame->TestoStato().endsWith(QStringLiteral("Files : 6")));
    // After adding, the list must take dropped files again.
    QVERIFY(pFinestra->Lista()->m_bAccettaDrop);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

// Deletes one file and follows the result through the list, the file on disk and the status text.
// The command has to be disabled before a row is selected and enabled right after.
void TestComandiFinestra::eliminaDallaLista()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("d.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    QVERIFY(!prova.Abilitato(IdComandi::Elimina));
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    QVERIFY(prova.Abilitato(IdComandi::Elimina));
    // Two dialogs come in this order: the question whether to delete, then a message that is
    // closed with "ok". If the first answer were missing, "ok" would go to the question.
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Elimina));
    QVERIFY(!FinestraProva::Nomi(*pLista).contains(QStringLiteral("note.txt")));
    QVERIFY(!NomiNelFile(prova.Percorso(QStringLiteral("d.zip"))).contains(QStringLiteral("note.txt")));
    // Entry 0 is the question. Its caption is in the singular for one file;
    // eliminaDallaRadiceDellAlbero checks the plural one.
    QCOMPARE(prova.ambiente.ui.shown().at(0).caption, QStringLiteral("Il file verrà eliminato :"));
    // Five entries less the deleted one.
    QVERIFY(prova.pFrame->TestoStato().endsWith(QStringLiteral("Files : 4")));
}

// The Delete key starts the same question as the command, and a refusal must leave the archive as
// it was.
void TestComandiFinestra::tastoCancSenzaConferma()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("d.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("dati.csv"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("no"));
    // The key goes to the view now on screen inside the list, since that is the widget that has
    // the keyboard when a user works there.
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Delete);
    // Just the question: after "no" there is no closing message.
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().at(0).text,
             QStringLiteral("Sei sicuro di volere eliminare il file \"dati.csv\" dallo Zip ?"));
    QCOMPARE(NomiNelFile(prova.Percorso(QStringLiteral("d.zip"))).size(), 5);
}

// The two rows differ in whether folder a holds something besides a\b, which decides if its node
// outlives the deletion.
void TestComandiFinestra::eliminaCartellaDallAlbero_data()
{
    QTest::addColumn<bool>("bAltroInA");
    QTest::newRow("a vuota dopo: sparisce") << false;
    QTest::newRow("a tiene altro: resta") << true;
}

// Deletes the node \a\b\, that is a\b\x.txt and a\b\y.txt. Folders in this archive exist through
// the paths of their files, so when both are gone nothing mentions a any more and its node goes
// too. With a\altro.txt added, a stays and just b disappears.
void TestComandiFinestra::eliminaCartellaDallAlbero()
{
    QFETCH(bool, bAltroInA);
    FinestraProva prova;
    QList<VoceProva> aVoci = Voci();
    if (bAltroInA)
        aVoci << VoceProva(QStringLiteral("a\\altro.txt"), "resto");
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("t.zip"), aVoci);
    QVERIFY(pFinestra);
    CLeftView* pAlbero = pFinestra->Albero();
    pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\a\\b\\")));
    pFinestra->ImpostaPaneAttivo(pAlbero);
    // One question, for the folder's entries.
    for (const char* risposta : {"si", "ok"})
        prova.ambiente.ui.addAnswer(QString::fromLatin1(risposta));
    QVERIFY(prova.Tabella().Esegui(IdComandi::EliminaBarra));
    // Both answers were used up, so there was one question for the two files and one closing
    // message, not a question per file.
    QCOMPARE(prova.ambiente.ui.answersLeft(), 0);
    QCOMPARE(prova.ambiente.ui.shown().at(0).text,
             QStringLiteral("Sei sicuro di volere eliminare questi 2 files dallo Zip ?"));
    QVERIFY(!pAlbero->Nodo(QStringLiteral("\\a\\b\\")));
    // The node of a must exist exactly when the row put another file in it.
    QCOMPARE(pAlbero->Nodo(QStringLiteral("\\a\\")) != nullptr, bAltroInA);
    const QStringList aNomi = NomiNelFile(prova.Percorso(QStringLiteral("t.zip")));
    QVERIFY(!aNomi.contains(QStringLiteral("a\\b\\x.txt")) && !aNomi.contains(QStringLiteral("a\\b\\y.txt")));
    // The list follows the node the tree selected next.
    QVERIFY(pAlbero->currentItem());
    QCOMPARE(pAlbero->NodoCorrente(), pAlbero->currentItem());
}

// The tree's root stands for every entry: the question says how many, and "No" keeps them.
void TestComandiFinestra::eliminaDallaRadiceDellAlbero()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    CLeftView* pAlbero = pFinestra->Albero();
    // The only top-level item is taken as the root; the archive's folders hang below it.
    pAlbero->setCurrentItem(pAlbero->topLevelItem(0));
    pFinestra->ImpostaPaneAttivo(pAlbero);
    prova.ambiente.ui.addAnswer(QStringLiteral("no"));
    QTest::keyClick(pAlbero, Qt::Key_Delete);
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().at(0).caption, QStringLiteral("I files verranno eliminati :"));
    // The wording for the whole archive names the total, "tutti i 5 files", where a folder's
    // deletion says "questi 2 files".
    QCOMPARE(prova.ambiente.ui.shown().at(0).text,
             QStringLiteral("Sei sicuro di volere eliminare tutti i 5 files dallo Zip ?"));
    QCOMPARE(NomiNelFile(prova.Percorso(QStringLiteral("r.zip"))).size(), 5);
}

// Each row gives a command, the row to select, the answers in the order they are asked for, and
// how many plain messages must appear. Answers and messages need not match in number, because
// folder and file choosers take an answer but are not messages: "aggiungi" uses two answers and
// shows one message.
void TestComandiFinestra::messaggiDopoLAttesa_data()
{
    QTest::addColumn<int>("comando");
    QTest::addColumn<QString>("riga");          // selected first; empty: none
    QTest::addColumn<QStringList>("risposte");  // "%1" stands for the test's folder
    QTest::addColumn<int>("messaggi");

    QTest::newRow("aggiungi") << int(IdComandi::Aggiungi) << "" << QStringList{"percorso:%1/nuovo.txt", "ok"} << 1;
    // Here both dialogs are messages, the question and the closing one, so the count is 2.
    QTest::newRow("elimina") << int(IdComandi::Elimina) << "note.txt" << QStringList{"si", "ok"} << 2;
    QTest::newRow("estrai la selezione") << int(IdComandi::Estrai) << "note.txt"
                                         << QStringList{"percorso:%1/fuori", "ok"} << 1;
    QTest::newRow("verifica") << int(IdComandi::Verifica) << "" << QStringList{"ok"} << 1;
    // Two answers but one message: the other "ok" closes a dialog of another kind.
    QTest::newRow("crea autoestro") << int(IdComandi::CreaAutoestro) << "" << QStringList{"ok", "ok"} << 1;
    QTest::newRow("copia lo zip") << int(IdComandi::CopiaZip) << "" << QStringList{"percorso:%1/copie", "ok"} << 1;
}

// No message comes while the wait dialog is still on the screen: each operation closes it first.
void TestComandiFinestra::messaggiDopoLAttesa()
{
    QFETCH(int, comando);
    QFETCH(QString, riga);
    QFETCH(QStringList, risposte);
    QFETCH(int, messaggi);
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("m.zip"), Voci());
    QVERIFY(pFinestra);
    // Prepared for every row, although just one needs the file and one the folder, so the steps
    // below stay the same for all commands.
    ArchivioProva::Scrivi(prova.Percorso(QStringLiteral("nuovo.txt")), "nuovo");
    QDir().mkpath(prova.Percorso(QStringLiteral("copie")));
    if (!riga.isEmpty())
        pFinestra->Lista()->SelezionaRighe({Riga(*pFinestra->Lista(), riga)});
    // arg() is called just where "%1" occurs, because Qt prints a warning when it finds no place
    // to fill in.
    for (const QString& strRisposta : std::as_const(risposte))
        prova.ambiente.ui.addAnswer(strRisposta.contains(QLatin1String("%1")) ? strRisposta.arg(prova.cartella.path())
                                                                              : strRisposta);
    QStringList aDietroLAttesa;
    int nMessaggi = 0;
    // The recorder runs at the moment a dialog is shown, which is when the wait dialog's state
    // matters; after the command has returned it would be closed in any case. It is set after the
    // archive has been opened, so nothing shown while opening is counted.
    prova.ambiente.ui.setRecorder([&](const platform::ShownDialog& mostrato) {
        if (mostrato.kind != QLatin1String("messaggio"))
            return;
        ++nMessaggi;
        if (prova.contesto.m_attese.m_nVisibili > 0)
            aDietroLAttesa << mostrato.text;
    });
    QVERIFY(prova.Tabella().Esegui(comando));
    // Without this count the check below would also pass for a command that showed no message at
    // all.
    QCOMPARE(nMessaggi, messaggi);
    QCOMPARE(aDietroLAttesa, QStringList());
    QCOMPARE(prova.ambiente.ui.answersLeft(), 0);
}

// With nothing selected the whole archive is tested, and a sound one ends in a single message with
// the information icon.
void TestComandiFinestra::verificaTutto()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("v.zip"), Voci());
    QVERIFY(pFinestra);
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::VerificaBarra));
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().at(0).icon, platform::MessageIcon::Information);
}

// The tree is active but the command still has to be answered. The caption speaks of the Zip and
// not of a file, which is what the same command gives with a file row selected.
void TestComandiFinestra::proprietaInoltrataDallAlbero()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("p.zip"), Voci());
    QVERIFY(pFinestra);
    pFinestra->ImpostaPaneAttivo(pFinestra->Albero());
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Proprieta));
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().at(0).caption, QStringLiteral("Proprietà dello Zip"));
}

// An empty strColpita stands for a click below the rows. Delete needs a row under the pointer,
// while the comment needs a file or the empty space and is off for a folder.
void TestComandiFinestra::menuContestualeLista_data()
{
    QTest::addColumn<QStringList>("aSelezionate");
    QTest::addColumn<QString>("strColpita");
    QTest::addColumn<bool>("bElimina");
    QTest::addColumn<bool>("bCommento");
    QTest::newRow("spazio vuoto") << QStringList() << QString() << false << true;
    QTest::newRow("cartella") << QStringList{"a"} << QStringLiteral("a") << true << false;
    QTest::newRow("file") << QStringList{"note.txt"} << QStringLiteral("note.txt") << true << true;
    QTest::newRow("due file") << QStringList{"note.txt", "dati.csv"} << QStringLiteral("dati.csv") << true << true;
}

// Builds the menu of the list without showing it, then checks the order of its items and which of
// them are enabled for the selection and the row that was hit.
void TestComandiFinestra::menuContestualeLista()
{
    QFETCH(QStringList, aSelezionate);
    QFETCH(QString, strColpita);
    QFETCH(bool, bElimina);
    QFETCH(bool, bCommento);
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("m.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    QList<int> aRighe;
    for (const QString& strNome : aSelezionate)
        aRighe << Riga(*pLista, strNome);
    pLista->SelezionaRighe(aRighe);
    // -1 tells the menu that no row was hit. The menu is held by the smart pointer and goes away
    // with the test.
    std::unique_ptr<QMenu> pMenu(
        pLista->CreaMenuZip(CKerboView::MenuLista, strColpita.isEmpty() ? -1 : Riga(*pLista, strColpita), nullptr));
    // An item without a command number, such as a separator, would come out as 0. Comparing the
    // whole list therefore fixes the order and also that nothing else stands between the items.
    QList<int> aOrdine;
    for (QAction* pVoce : pMenu->actions())
        aOrdine << pVoce->data().toInt();
    QCOMPARE(aOrdine,
             QList<int>({IdComandi::Estrai, IdComandi::Aggiungi, IdComandi::Elimina, IdComandi::Guarda,
                         IdComandi::Verifica, IdComandi::Commento, IdComandi::CreaAutoestro, IdComandi::SpostaFloppy,
                         IdComandi::Taglia, IdComandi::Copia, IdComandi::Incolla, IdComandi::Proprieta}));
    const QHash<int, bool> mapStati = StatiMenu(*pMenu);
    QCOMPARE(mapStati.value(IdComandi::Elimina), bElimina);
    QCOMPARE(mapStati.value(IdComandi::Commento), bCommento);
    QVERIFY(mapStati.value(IdComandi::Estrai));
    QVERIFY(mapStati.value(IdComandi::Aggiungi));
    // Viewing needs exactly one selected row that is a file. Over the four rows this gives false
    // for the empty space (no selection), false for the folder (no comment), true for the single
    // file and false for two files.
    QCOMPARE(mapStati.value(IdComandi::Guarda), aSelezionate.size() == 1 && bCommento && bElimina);
    QVERIFY(mapStati.value(IdComandi::CreaAutoestro));
    // Cut and copy follow the hit row as delete does; paste is always there.
    QCOMPARE(mapStati.value(IdComandi::Taglia), bElimina);
    QCOMPARE(mapStati.value(IdComandi::Copia), bElimina);
    QVERIFY(mapStati.value(IdComandi::Incolla));
    // The menu bar's own items are not touched.
    QCOMPARE(prova.Tabella().Azione(IdComandi::Taglia)->text(), QStringLiteral("Tag&lia\tCtrl+X"));
}

// The tree has two menus, one for a node and one for the empty space, and they are opposites: on a
// node delete is on and comment is off, on the empty space delete is off and comment is on.
// Neither concerns a row, so -1 is passed for both.
void TestComandiFinestra::menuContestualeAlbero()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("m.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    std::unique_ptr<QMenu> pNodo(pLista->CreaMenuZip(CKerboView::MenuNodo, -1, nullptr));
    QCOMPARE(pNodo->actions().size(), 9);
    QHash<int, bool> mapStati = StatiMenu(*pNodo);
    QVERIFY(mapStati.value(IdComandi::Elimina));
    QVERIFY(!mapStati.value(IdComandi::Commento));
    QVERIFY(!mapStati.value(IdComandi::Guarda));
    std::unique_ptr<QMenu> pVuoto(pLista->CreaMenuZip(CKerboView::MenuAlbero, -1, nullptr));
    mapStati = StatiMenu(*pVuoto);
    QVERIFY(!mapStati.value(IdComandi::Elimina));
    QVERIFY(mapStati.value(IdComandi::Commento));
}

// The seventh sort command is called "Per Commento" in this layout; in the flat layout, where the
// seventh column holds the path, the same command is called "Per Path".
void TestComandiFinestra::voceFloppyESettimoOrdinamento()
{
    FinestraProva prova;
    QVERIFY(prova.Apri(QStringLiteral("o.zip"), Voci()));
    QCOMPARE(prova.Tabella().Azione(IdComandi::OrdinaCommento)->text(), QStringLiteral("Per Commento"));
    QCOMPARE(prova.Tabella().Azione(IdComandi::SpostaFloppy)->text(), QStringLiteral("Sposta su Floppy"));
    // True stands for an archive that is on the floppy, so the item now offers the way back to the
    // disk.
    prova.pFrame->ScambiaVoceFloppy(true);
    QCOMPARE(prova.Tabella().Azione(IdComandi::SpostaFloppy)->text(), QStringLiteral("Sposta su Disco"));
}

// Command 32805 works on the open archive and its item says where it goes: onto a floppy
// image and back, the window following the archive.
void TestComandiFinestra::comandoFloppy()
{
    FinestraProva prova;
    // With no archive open there is nothing to move.
    QVERIFY(!prova.Abilitato(IdComandi::SpostaFloppy));
    FloppyImages immagini(prova.Percorso(QStringLiteral("immagini")));
    platform::FloppyDrive unita;
    QVERIFY(unita.insertImage(immagini.blank(QStringLiteral("disco.img"))));
    // From here on the program uses this local object as its floppy drive, so it has to stay alive
    // until the pointer is taken back at the end of the test.
    platform::FloppyDrive::setCurrent(&unita);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("f.zip"), Voci());
    QVERIFY(pFinestra);
    QVERIFY(prova.Abilitato(IdComandi::SpostaFloppy));
    QAction* pVoce = prova.Tabella().Azione(IdComandi::SpostaFloppy);
    QCOMPARE(pVoce->text(), QStringLiteral("Sposta su Floppy"));
    // Taken before the move, to compare with the rows shown once the window has followed the
    // archive to the floppy.
    const QStringList aRighe = FinestraProva::Nomi(*pFinestra->Lista());

    QVERIFY(prova.Tabella().Esegui(IdComandi::SpostaFloppy));
    const QString strSulFloppy = QStringLiteral("A:\\f.zip");
    // The last dialog is looked at, and its text comes from the string table instead of being
    // repeated here.
    QCOMPARE(prova.ambiente.ui.shown().constLast().text, StringTable::kerbo().text(Testo::SpostatoSulDischetto));
    QCOMPARE(pFinestra->windowTitle(), strSulFloppy);
    QCOMPARE(pFinestra->Albero()->Radice()->text(0), strSulFloppy);
    QCOMPARE(pVoce->text(), QStringLiteral("Sposta su Disco"));
    QCOMPARE(FinestraProva::Nomi(*pFinestra->Lista()), aRighe);
    // The file on the disk is still there after the move to the floppy. The last check of the test
    // relies on it as the reference.
    QVERIFY(QFileInfo::exists(prova.Percorso(QStringLiteral("f.zip"))));

    const QString strRitorno = prova.Percorso(QStringLiteral("ritorno"));
    QDir().mkpath(strRitorno);
    // Going back to the disk asks for a folder, here a different one from where the archive
    // started, so the copy that returns can be told apart from the first file.
    prova.ambiente.ui.addAnswer("percorso:" + strRitorno);
    QVERIFY(prova.Tabella().Esegui(IdComandi::SpostaFloppy));
    platform::FloppyDrive::setCurrent(nullptr);
    QCOMPARE(pFinestra->windowTitle(), strRitorno + "/f.zip");
    QCOMPARE(pVoce->text(), QStringLiteral("Sposta su Floppy"));
    // The names survived both moves, in the same order.
    QCOMPARE(NomiNelFile(strRitorno + "/f.zip"), NomiNelFile(prova.Percorso(QStringLiteral("f.zip"))));
}

void TestComandiFinestra::scorciatoie()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("k.zip"), Voci());
    QVERIFY(pFinestra);
    // Shortcuts fire in the active window, so the test waits for the window system to activate it
    // before it sends a key.
    prova.pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prova.pFrame.get()));
    QAbstractItemView* pVista = pFinestra->Lista()->VistaCorrente();
    pVista->setFocus();
    // Ctrl+Shift+A selects every row; Ctrl+A is the add command, not the control's select-all.
    QTest::keyClick(pVista, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // The number of rows is asked from the list, so the check does not depend on how many the root
    // shows.
    QCOMPARE(pFinestra->Lista()->IndiciSelezionati().size(), pFinestra->Lista()->NumeroRighe());
    // Cleared so that the next check proves something: if Ctrl+A still selected the rows, the list
    // would no longer be empty.
    pFinestra->Lista()->Deseleziona();
    QTest::keyClick(pVista, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(pFinestra->Lista()->IndiciSelezionati().isEmpty());
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    // The dialog to choose files shows that Ctrl+A reached the add command.
    QCOMPARE(prova.ambiente.ui.shown().at(0).kind, QStringLiteral("apri-file"));
    // Ctrl+S leaves the archive alone and asks nothing.
    QTest::keyClick(pVista, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
}

namespace {
// Global because a Qt message handler is a plain function and cannot carry an object with it.
QStringList g_aAvvisi;
// Keeps the text of whatever Qt reports, of any severity, instead of printing it.
void RaccogliAvvisi(QtMsgType, const QMessageLogContext&, const QString& strTesto)
{
    g_aAvvisi << strTesto;
}
}  // namespace

// No two actions of the window answer the same keys, the archive windows' own menus included:
// an ambiguous key fires neither.
void TestComandiFinestra::scorciatoieUniche()
{
    FinestraProva prova;
    // Two archives are opened on purpose: a shortcut that belongs to each archive window would
    // then exist twice in the main window and clash.
    QVERIFY(prova.Apri(QStringLiteral("uno.zip"), Voci()));
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("due.zip"), Voci());
    QVERIFY(pFinestra);
    QHash<QString, QStringList> mapTasti;
    // The search goes down through all children of the main window, so the actions of both archive
    // windows are found. They are grouped by the key's text, and a key is fine when its group has
    // one action.
    for (QAction* pAzione : prova.pFrame->findChildren<QAction*>())
        for (const QKeySequence& tasto : pAzione->shortcuts())
            mapTasti[tasto.toString()] << pAzione->text();
    for (auto it = mapTasti.cbegin(); it != mapTasti.cend(); ++it)
        QVERIFY2(it.value().size() == 1, qPrintable(it.key() + ": " + it.value().join(", ")));

    prova.pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prova.pFrame.get()));
    pFinestra->Lista()->VistaCorrente()->setFocus();
    g_aAvvisi.clear();
    // The handler is in place just for the two key presses and the former one is put back before
    // the check, so a failure is reported in the usual way.
    const QtMessageHandler precedente = qInstallMessageHandler(RaccogliAvvisi);
    QTest::keyClick(pFinestra->Lista()->VistaCorrente(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(pFinestra->Lista()->VistaCorrente(), Qt::Key_F4, Qt::ControlModifier);
    qInstallMessageHandler(precedente);
    // Qt itself writes a warning with this word when a key matches more than one shortcut. This
    // covers keys that the comparison of the actions above cannot see.
    QVERIFY2(g_aAvvisi.filter(QStringLiteral("Ambiguous")).isEmpty(), qPrintable(g_aAvvisi.join('\n')));
}

void TestComandiFinestra::guardaETrova()
{
    FinestraProva prova;
    // Makes .txt a type that has a program, so opening note.txt leads to a request to the shell.
    prova.ambiente.shell.setAssociatedSuffixes({QStringLiteral("txt")});
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("w.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    // A folder row alone cannot be viewed; a file row opens with its program.
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("a"))});
    QVERIFY(!prova.Abilitato(IdComandi::Guarda));
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    QVERIFY(prova.Abilitato(IdComandi::Guarda));
    QTest::keyClick(pLista->VistaCorrente(), Qt::Key_Return);
    QCOMPARE(prova.ambiente.shell.requests().size(), 1);
    // The shell gets the path of a file on disk, so the entry has been extracted before it is
    // opened.
    QVERIFY(prova.ambiente.shell.requests().at(0).target.endsWith(QStringLiteral("/note.txt")));

    // F3 in the tree opens the find dialog of the list.
    prova.ambiente.ui.addAnswer(QStringLiteral("annulla"));
    QTest::keyClick(pFinestra->Albero(), Qt::Key_F3);
    QCOMPARE(prova.ambiente.ui.shown().size(), 1);
    QCOMPARE(prova.ambiente.ui.shown().at(0).caption, QStringLiteral("Trova Files nello Zip"));
}

// After a rename four places must agree on the new path: the file on disk, the window title, the
// root of the tree and the context's register of open archives.
void TestComandiFinestra::rinominaAggiornaTitoli()
{
    FinestraProva prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("vecchio.zip"), Voci());
    QVERIFY(pFinestra);
    // The answer is a bare file name; the archive stays in its folder.
    prova.ambiente.ui.addAnswer(QStringLiteral("testo:nuovo.zip"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::RinominaZip));
    const QString strNuovo = prova.Percorso(QStringLiteral("nuovo.zip"));
    QVERIFY(QFileInfo::exists(strNuovo));
    QCOMPARE(pFinestra->windowTitle(), strNuovo);
    QCOMPARE(pFinestra->Albero()->Radice()->text(0), strNuovo);
    // The cast gives both sides of the comparison the same type, which QCOMPARE requires. If the
    // context still knew the window by its former path, the lookup would not find it.
    QCOMPARE(prova.contesto.FinestraAperta(strNuovo), static_cast<IFinestraArchivio*>(pFinestra));
}

// Crosses four view types with five commands, which makes 20 rows with names such as "dettagli,
// guarda", so a failure tells both the view and the command.
void TestComandiFinestra::comandiSullaSelezioneInOgniVista_data()
{
    QTest::addColumn<int>("nStile");
    QTest::addColumn<int>("nComando");
    const QList<QPair<const char*, int>> aStili = {{"icone grandi", CKerboView::StileIconeGrandi},
                                                   {"dettagli", CKerboView::StileDettagli},
                                                   {"icone piccole", CKerboView::StileIconePiccole},
                                                   {"lista", CKerboView::StileLista}};
    const QList<QPair<const char*, int>> aComandi = {{"elimina", IdComandi::Elimina},
                                                     {"estrai", IdComandi::EstraiBarra},
                                                     {"guarda", IdComandi::Guarda},
                                                     {"proprieta", IdComandi::Proprieta},
                                                     {"commento", IdComandi::Commento}};
    for (const auto& stile : aStili)
        for (const auto& comando : aComandi)
            QTest::addRow("%s, %s", stile.first, comando.first) << stile.second << comando.second;
}

// The row is clicked as a user clicks it: each view type selects in its own way (the icon views
// only the first column, the details view the whole row), and every command must see it.
void TestComandiFinestra::comandiSullaSelezioneInOgniVista()
{
    QFETCH(int, nStile);
    QFETCH(int, nComando);
    FinestraProva prova;
    prova.ambiente.shell.setAssociatedSuffixes({QStringLiteral("txt")});
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("s.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    pLista->ImpostaStile(nStile);
    QAbstractItemView* pVista = pLista->VistaCorrente();
    // Column 0 is used because it is the one column that every view type shows.
    const QModelIndex indice = pVista->model()->index(Riga(*pLista, QStringLiteral("note.txt")), 0);
    // The row must be inside the visible part first, or the click would fall outside the viewport.
    pVista->scrollTo(indice);
    // visualRect() is in the viewport's coordinates, so the click is sent to the viewport and not
    // to the view around it.
    QTest::mouseClick(pVista->viewport(), Qt::LeftButton, {}, pVista->visualRect(indice).center());
    QCOMPARE(pLista->IndiciSelezionati(), QList<int>{indice.row()});
    QVERIFY(prova.Abilitato(nComando));
    // The entry's index in the archive is not its row number. It is read before the command, while
    // the row found by the click is still valid.
    const int nVoce = pLista->Righe().at(indice.row()).m_nIndice;

    const QString strArchivio = prova.Percorso(QStringLiteral("s.zip"));
    const QString strDestinazione = prova.Percorso(QStringLiteral("dest"));
    // Each command asks for something else, so the answers are queued per command before it runs.
    switch (nComando) {
    case IdComandi::Elimina:
        prova.ambiente.ui.addAnswer(QStringLiteral("si"));
        prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
        break;
    case IdComandi::EstraiBarra:
        prova.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strDestinazione);
        break;
    case IdComandi::Commento:
        prova.ambiente.ui.addAnswer(QStringLiteral("testo:nota nuova"));
        break;
    default:
        prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    }
    QVERIFY(prova.Tabella().Esegui(nComando));

    switch (nComando) {
    case IdComandi::Elimina:
        QVERIFY(!NomiNelFile(strArchivio).contains(QStringLiteral("note.txt")));
        // One entry less, so the deletion touched the clicked row and nothing besides it.
        QCOMPARE(NomiNelFile(strArchivio).size(), Voci().size() - 1);
        break;
    case IdComandi::EstraiBarra:
        QVERIFY(QFileInfo::exists(strDestinazione + QStringLiteral("/note.txt")));
        // The folder holds a single item, so the other rows were not extracted with the clicked
        // one.
        QCOMPARE(QDir(strDestinazione).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
        break;
    case IdComandi::Guarda:
        QCOMPARE(prova.ambiente.shell.requests().size(), 1);
        QVERIFY(prova.ambiente.shell.requests().at(0).target.endsWith(QStringLiteral("/note.txt")));
        break;
    case IdComandi::Proprieta:
        QCOMPARE(prova.ambiente.ui.shown().at(0).caption, QStringLiteral("Proprietà del File"));
        QVERIFY(prova.ambiente.ui.shown().at(0).text.startsWith(QStringLiteral("Nome File: note.txt\n")));
        break;
    case IdComandi::Commento:
        QVERIFY(prova.ambiente.ui.shown().at(0).text.endsWith(QStringLiteral(" note.txt")));
        // Read through the archive index taken earlier, so the comment is checked on the entry
        // itself and not on a row of the list.
        QCOMPARE(pFinestra->Documento().CommentoFile(nVoce), QStringLiteral("nota nuova"));
        break;
    }
}

QTEST_MAIN(TestComandiFinestra)
#include "tst_comandi_finestra.moc"
