/*
 * Tests of how files enter and leave an archive window by drop, drag, copy, paste and cut.
 * Incoming drops are played by Rilascia, which sends the drag events straight to a widget.
 * Outgoing drags start from synthetic mouse moves, and the list's m_eseguiTrascinamento hook
 * receives the QDrag in place of the desktop. Results are judged outside the window: VociNelFile
 * reopens the archive from disk, Offerti reads the extracted files behind the URLs, and Messaggi
 * lists what the person was told. Dialog answers must be queued before the action that asks for
 * them, and the outcomes of drops and of cuts pasted elsewhere are waited for, since they arrive
 * after the call returns.
 */
#include "BancoFinestra.h"

#include "Archive.h"
#include "CDatiFile.h"
#include "COperazioneInCorso.h"
#include "CTaglioInSospeso.h"
#include "CVistaDettagli.h"
#include "IdComandi.h"
#include "StringTable.h"
#include "Testi.h"

#include <QClipboard>
#include <QDirIterator>
#include <QDrag>
#include <QGuiApplication>
#include <QListView>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>
#include <QToolBar>

#include <functional>

namespace {

// The standard content of a test archive. The folders a, a\b, docs and docs\img have no entries of
// their own and exist just through the names of the files in them. Other tests count on these five
// entries (a cut of "4 files", 4 entries left after a cut of one), so a change here must be
// carried there.
QList<VoceProva> Voci()
{
    return {VoceProva(QStringLiteral("a\\b\\x.txt"), "x"), VoceProva(QStringLiteral("a\\b\\y.txt"), "y"),
            VoceProva(QStringLiteral("docs\\img\\logo.gif"), "gif"), VoceProva(QStringLiteral("note.txt"), "note"),
            VoceProva(QStringLiteral("dati.csv"), "1;2")};
}

using Contenuti = QMap<QString, QByteArray>;

// Every file entry of the archive file with its bytes.
Contenuti VociNelFile(const QString& strArchivio)
{
    // A QMap, so keys() comes back sorted by name whatever the order in the archive, and the
    // expected lists must be sorted too. Two entries with the same name would count as one. The
    // file is opened afresh, so the result is what was written to disk and not what the window
    // holds in memory.
    Contenuti voci;
    zip::Archive archivio;
    archivio.open(strArchivio.toStdString(), zip::OpenMode::readOnly, 0);
    for (int i = 0; i < archivio.entryCount(); ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (!pInfo)
            continue;
        QByteArray dati;
        // The bytes may come in several pieces, so they are appended. An entry that delivers none,
        // such as a folder entry, keeps an empty array.
        archivio.extractToSink(i, [&dati](const std::uint8_t* p, std::size_t n) {
            dati.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
        });
        voci.insert(QString::fromStdString(pInfo->name), dati);
    }
    archivio.close(false);
    return voci;
}

// The files below a folder, by their path below it, with their bytes.
Contenuti FileSotto(const QString& strCartella)
{
    Contenuti file;
    // Lists files, hidden ones too, but not folders, so an empty folder leaves no trace in the
    // result.
    QDirIterator giro(strCartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (giro.hasNext()) {
        const QString strPercorso = giro.next();
        file.insert(QDir(strCartella).relativeFilePath(strPercorso), ArchivioProva::Leggi(strPercorso));
    }
    return file;
}

// The files a drag offers: the name of each item with what it holds (a file's own bytes under
// its name, a folder's files under "folder/path").
Contenuti Offerti(const QList<QUrl>& aIndirizzi)
{
    // A dragged folder /tmp/k/a holding b/x.txt gives the key "a/b/x.txt", and a file
    // /tmp/k/note.txt gives "note.txt". The directory above the item is left out, since it changes
    // from run to run. Separators are "/" here, against the "\" of names inside the archive.
    Contenuti offerti;
    for (const QUrl& indirizzo : aIndirizzi) {
        const QFileInfo info(indirizzo.toLocalFile());
        if (info.isDir()) {
            const Contenuti sotto = FileSotto(info.filePath());
            for (auto it = sotto.cbegin(); it != sotto.cend(); ++it)
                offerti.insert(info.fileName() + QLatin1Char('/') + it.key(), it.value());
        } else {
            offerti.insert(info.fileName(), ArchivioProva::Leggi(info.filePath()));
        }
    }
    return offerti;
}

// Keeps the order of the URLs, which the sorted map of Offerti loses, so the tests use this one to
// check the order of the items.
QStringList NomiOfferti(const QList<QUrl>& aIndirizzi)
{
    QStringList aNomi;
    for (const QUrl& indirizzo : aIndirizzi)
        aNomi << QFileInfo(indirizzo.toLocalFile()).fileName();
    return aNomi;
}

QList<QUrl> Indirizzi(const QStringList& aPercorsi)
{
    QList<QUrl> aIndirizzi;
    for (const QString& strPercorso : aPercorsi)
        aIndirizzi << QUrl::fromLocalFile(strPercorso);
    return aIndirizzi;
}

// A drag that comes in over the widget, moves and is let go at the point, as the desktop
// delivers it; true when the widget itself took the drop (an archive window's frame swallows
// what its panes refuse).
bool Rilascia(QWidget* pBersaglio, const QPoint& punto, const QMimeData& dati)
{
    // Both actions are on offer, so the target has a real choice between copying and moving.
    const Qt::DropActions azioni = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent ingresso(punto, azioni, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pBersaglio, &ingresso);
    // As on a desktop, a widget that refuses the drag on entry gets neither the move nor the drop.
    // An event that is accepted but with no action counts as refused.
    if (!ingresso.isAccepted() || ingresso.dropAction() == Qt::IgnoreAction)
        return false;
    QDragMoveEvent movimento(punto, azioni, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pBersaglio, &movimento);
    QDropEvent rilascio(punto, azioni, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pBersaglio, &rilascio);
    // Just a copy counts as success: a target that settled on a move would be telling the source
    // that it may remove its files.
    return rilascio.isAccepted() && rilascio.dropAction() == Qt::CopyAction;
}

bool Rilascia(QWidget* pBersaglio, const QPoint& punto, const QStringList& aPercorsi)
{
    // The data lives on the stack and is gone when this returns, while the adding goes on later
    // from the event loop. The target therefore has to take the paths out during the drop event
    // itself.
    QMimeData dati;
    dati.setUrls(Indirizzi(aPercorsi));
    return Rilascia(pBersaglio, punto, dati);
}

// The position in the list of names shown, or -1 when the name is absent. The first one wins if a
// name occurs twice.
int Riga(const CKerboView& lista, const QString& strNome)
{
    return static_cast<int>(BancoFinestra::Nomi(lista).indexOf(strNome));
}

QPoint CentroRiga(QAbstractItemView* pVista, int nRiga)
{
    const QModelIndex indice = pVista->model()->index(nRiga, 0);
    // Scrolled into view first: the rectangle of a row out of sight lies outside the viewport, and
    // a click at its centre would miss.
    pVista->scrollTo(indice);
    return pVista->visualRect(indice).center();
}

// Press, then move past the drag distance with the button held, as a person starts a drag.
void IniziaTrascinamento(QWidget* pArea, const QPoint& punto)
{
    // The button is not released in this helper, since a release would end the gesture before the
    // drag begins.
    QTest::mousePress(pArea, Qt::LeftButton, {}, punto);
    // The view sees a drag coming at the first move and starts it past the distance.
    for (const QPoint& arrivo : {punto + QPoint(1, 0), punto + QPoint(QApplication::startDragDistance() + 6, 3)}) {
        // A move has no button of its own, hence NoButton, but the left one must be listed as held
        // or the view takes it for plain hovering. With a drag distance of 10, the second move
        // ends 16 pixels right and 3 down, a length of 19 and past the limit.
        QMouseEvent movimento(QEvent::MouseMove, arrivo, pArea->mapToGlobal(arrivo), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(pArea, &movimento);
    }
}

// The messages shown, as "caption|text".
QStringList Messaggi(const AmbienteProva& ambiente)
{
    // Just the message boxes, in the order shown. Requests for a path or a password are of another
    // kind and are left out, so a test can compare the whole list.
    QStringList aMessaggi;
    for (const auto& mostrato : ambiente.ui.shown())
        if (mostrato.kind == QStringLiteral("messaggio"))
            aMessaggi << mostrato.caption + QLatin1Char('|') + mostrato.text;
    return aMessaggi;
}

// The caption's number comes first, then the text's, in the same "caption|text" form that Messaggi
// gives, so the two can be compared directly.
QString Messaggio(int nDidascalia, int nTesto)
{
    return StringTable::kerbo().text(nDidascalia) + QLatin1Char('|') + StringTable::kerbo().text(nTesto);
}

// Set while the program loads, before main creates the application object, so StringTable::kerbo()
// has to work without one.
const QString riuscita = Messaggio(61217, 61219);

// A folder of files on disk for the drops: progetto/ with a file, a sub-folder and an empty one,
// a loose file and an empty folder.
QString Disco(const BancoFinestra& prova)
{
    const QString strDisco = prova.Percorso(QStringLiteral("disco"));
    ArchivioProva::Scrivi(strDisco + QStringLiteral("/progetto/b/c.txt"), "c");
    ArchivioProva::Scrivi(strDisco + QStringLiteral("/progetto/r.txt"), "r");
    // Empty folders must be made explicitly, as there is no file whose writing would need them.
    QDir().mkpath(strDisco + QStringLiteral("/progetto/vuota"));
    ArchivioProva::Scrivi(strDisco + QStringLiteral("/solo.txt"), "solo");
    QDir().mkpath(strDisco + QStringLiteral("/nulla"));
    return strDisco;
}

// The clipboard as a file manager leaves it.
void Appunti(const QString& strFormato, const QByteArray& dati)
{
    // The clipboard takes ownership of the object, so it is allocated with new and not deleted
    // here.
    auto* pDati = new QMimeData;
    pDati->setData(strFormato, dati);
    QGuiApplication::clipboard()->setMimeData(pDati);
}

}  // namespace

// Each test builds its own BancoFinestra, so archives and messages do not carry over from one to
// the next. The clipboard belongs to the whole application and can, which is why the tests that
// look at it put a known content there first or run a command that replaces it. The slots ending
// in _data supply the rows for the test of the same name.
class TestTrascinamento : public QObject {
    Q_OBJECT
private slots:
    void rilascioAggiunge_data();
    void rilascioAggiunge();
    void rilascioRifiutato_data();
    void rilascioRifiutato();
    void nienteDuranteUnOperazione();
    void unireOAggiungere_data();
    void unireOAggiungere();
    void fileIlleggibiliElencati();
    void trascinaInOgniVista_data();
    void trascinaInOgniVista();
    void trascinaSullaStessaLista();
    void trascinaNodoAlbero_data();
    void trascinaNodoAlbero();
    void copiaOffreIFile_data();
    void copiaOffreIFile();
    void copiaFallita();
    void copiaEIncollaTraDueFinestre();
    void incollaDalFileManager_data();
    void incollaDalFileManager();
    void taglioRifiutato();
    void taglioIncollatoAltrove();
    void taglioIncollatoInKerbo();
    void taglioSenzaIncollare();
    void taglioDopoUnAltraModifica();
};

// A tree node is named with a backslash at both ends, "\docs\", while entries have none in front,
// "docs\...". An empty node name stands for the root.
void TestTrascinamento::rilascioAggiunge_data()
{
    QTest::addColumn<bool>("bSoloLista");
    QTest::addColumn<QString>("strNodo");
    QTest::addColumn<bool>("bSullAlbero");
    QTest::addColumn<QStringList>("aRilasciati");
    QTest::addColumn<Contenuti>("nuove");
    QTest::addColumn<QStringList>("aNodi");
    const Contenuti progetto{{"progetto\\b\\c.txt", "c"}, {"progetto\\r.txt", "r"}, {"progetto\\vuota\\", ""}};
    QTest::newRow("cartella sulla lista, radice")
        << false << QString() << false << QStringList{"progetto"} << progetto
        << QStringList{"\\progetto\\", "\\progetto\\b\\", "\\progetto\\vuota\\"};
    QTest::newRow("cartella sull'albero, docs")
        << false << QStringLiteral("\\docs\\") << true << QStringList{"progetto"}
        << Contenuti{{"docs\\progetto\\b\\c.txt", "c"}, {"docs\\progetto\\r.txt", "r"}, {"docs\\progetto\\vuota\\", ""}}
        << QStringList{"\\docs\\progetto\\", "\\docs\\progetto\\b\\", "\\docs\\progetto\\vuota\\"};
    QTest::newRow("file e cartella sulla lista, docs\\img")
        << false << QStringLiteral("\\docs\\img\\") << false << QStringList{"solo.txt", "progetto"}
        << Contenuti{{"docs\\img\\solo.txt", "solo"},
                     {"docs\\img\\progetto\\b\\c.txt", "c"},
                     {"docs\\img\\progetto\\r.txt", "r"},
                     {"docs\\img\\progetto\\vuota\\", ""}}
        << QStringList{"\\docs\\img\\progetto\\b\\", "\\docs\\img\\progetto\\vuota\\"};
    QTest::newRow("cartella vuota: un nodo e la sua voce") << false << QString() << false << QStringList{"nulla"}
                                                           << Contenuti{{"nulla\\", ""}} << QStringList{"\\nulla\\"};
    // The flat layout has no tree, so the list of expected nodes is empty. The folder entry is
    // still written to the archive, though it does not count as a row.
    QTest::newRow("lista piatta") << true << QString() << false << QStringList{"progetto", "solo.txt"}
                                  << Contenuti{{"progetto\\b\\c.txt", "c"},
                                               {"progetto\\r.txt", "r"},
                                               {"progetto\\vuota\\", ""},
                                               {"solo.txt", "solo"}}
                                  << QStringList();
}

// A folder comes in with its whole tree, named after itself below the folder shown; its empty
// sub-folders are kept as folder entries and show in the tree.
void TestTrascinamento::rilascioAggiunge()
{
    QFETCH(bool, bSoloLista);
    QFETCH(QString, strNodo);
    QFETCH(bool, bSullAlbero);
    QFETCH(QStringList, aRilasciati);
    QFETCH(Contenuti, nuove);
    QFETCH(QStringList, aNodi);
    BancoFinestra prova;
    if (bSoloLista)
        platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 1);
    const QString strDisco = Disco(prova);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    // Makes sure that the layout asked for is the one in use, or the row would test the other case
    // unnoticed.
    QCOMPARE(pFinestra->Albero() == nullptr, bSoloLista);
    const QString strArchivio = prova.Percorso(QStringLiteral("r.zip"));
    // Taken from disk before the drop, so that the old entries can be checked along with the new
    // ones.
    const Contenuti prima = VociNelFile(strArchivio);
    QStringList aPercorsi;
    for (const QString& strNome : aRilasciati)
        aPercorsi << strDisco + QLatin1Char('/') + strNome;

    CLeftView* pAlbero = pFinestra->Albero();
    QWidget* pBersaglio = pFinestra->Lista()->VistaCorrente()->viewport();
    // The drop point decides the destination in two ways. Over the tree it is the node under the
    // pointer, and that node is not made current first. Over the list it is the folder shown, so
    // there the node is selected beforehand.
    QPoint punto = pBersaglio->rect().center();
    if (pAlbero) {
        pAlbero->expandAll();
        QTreeWidgetItem* pNodo = strNodo.isEmpty() ? pAlbero->Radice() : pAlbero->Nodo(strNodo);
        QVERIFY(pNodo);
        if (bSullAlbero) {
            pBersaglio = pAlbero->viewport();
            punto = pAlbero->visualItemRect(pNodo).center();
        } else {
            pAlbero->setCurrentItem(pNodo);
        }
    }
    QVERIFY(Rilascia(pBersaglio, punto, aPercorsi));
    // The drop returns before the adding is done, so the archive must not be read until this
    // message has come. Comparing the whole list also shows that nothing else was said.
    QTRY_COMPARE(Messaggi(prova.ambiente), QStringList{riuscita});

    Contenuti attese = prima;
    // Adds the new entries to the old ones. Comparing the whole map catches a lost or altered old
    // entry as well as an unexpected new one, such as a needless folder entry.
    attese.insert(nuove);
    QCOMPARE(VociNelFile(strArchivio), attese);
    // Drops the leading backslash: "\docs\" becomes "docs\", and the empty name of the root stays
    // empty. After a drop on the tree, the target folder must be the one shown.
    QCOMPARE(pFinestra->Documento().CartellaCorrente(), strNodo.mid(1));
    for (const QString& strPercorso : aNodi)
        QVERIFY2(pAlbero && pAlbero->Nodo(strPercorso), qPrintable(strPercorso));
    // The list shows what came in, with its images, and the status the new totals.
    CKerboView* pLista = pFinestra->Lista();
    const auto nFile = std::count_if(attese.keyBegin(), attese.keyEnd(),
                                     [](const QString& strNome) { return !strNome.endsWith(QLatin1Char('\\')); });
    if (bSoloLista) {
        QCOMPARE(pLista->NumeroRighe(), nFile);
    } else {
        // The dropped items are direct children of the folder shown, so they must be in its list
        // under their own names.
        for (const QString& strNome : aRilasciati)
            QVERIFY2(BancoFinestra::Nomi(*pLista).contains(strNome), qPrintable(strNome));
    }
    // A flag left set would mean that the window still takes itself to be adding.
    QVERIFY(!pLista->m_bAggiunta);
    QVERIFY(pLista->VistaCorrente()->model()->index(0, 0).data(Qt::DecorationRole).isValid());
    // Files, not the folder entries among them.
    QVERIFY(prova.pFrame->TestoStato().endsWith(QStringLiteral("Files : %1").arg(nFile)));
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
    // The files on disk must survive: a drop into the archive is a copy.
    QVERIFY(QFileInfo::exists(strDisco + QStringLiteral("/progetto/b/c.txt")));
}

// The case number selects how the test below sets up its obstacle, and the message is the refusal
// expected for it.
void TestTrascinamento::rilascioRifiutato_data()
{
    QTest::addColumn<int>("nCaso");
    QTest::addColumn<QString>("strMessaggio");
    QTest::newRow("sola lettura") << 0 << Messaggio(61322, 61321);
    QTest::newRow("più dischi") << 1 << Messaggio(61279, 61278);
    QTest::newRow("dialogo di aggiunta aperto") << 2 << Messaggio(61341, 61340);
}

// Nothing is added, and the person is told why, not that the archive was closed.
void TestTrascinamento::rilascioRifiutato()
{
    QFETCH(int, nCaso);
    QFETCH(QString, strMessaggio);
    BancoFinestra prova;
    const QString strDisco = Disco(prova);
    const QString strArchivio = prova.Percorso(QStringLiteral("r.zip"));
    CChildFrame* pFinestra = nullptr;
    if (nCaso == 1) {
        // An end record alone, on the second disk of a set that holds no entries.
        QByteArray fine(22, '\0');
        const char firma[] = {0x50, 0x4b, 0x05, 0x06, 0x01, 0x00, 0x01, 0x00};
        // Fills the first 8 of the 22 bytes; the rest stay zero.
        std::memcpy(fine.data(), firma, sizeof firma);
        ArchivioProva::Scrivi(strArchivio, fine);
        QVERIFY(prova.pFrame->ApriArchivio(strArchivio));
        pFinestra = prova.pFrame->FinestraAttiva();
        // Confirms that the file made by hand is read as one part of a set, or the refusal below
        // could have another cause.
        QCOMPARE(pFinestra->Documento().ModoDischi(), zip::MultiDisk::spanned);
    } else {
        pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    }
    QVERIFY(pFinestra);
    // Set on the open document, so the refusal must come from the document's state and not from a
    // failed write to the file.
    if (nCaso == 0)
        pFinestra->Documento().ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    // Produces the state in which the list takes no drops, without opening the dialog itself.
    if (nCaso == 2)
        pFinestra->Lista()->AccettaDrop(false);
    const QByteArray prima = ArchivioProva::Leggi(strArchivio);
    // With a yes waiting, a question about adding would be answered in favour, so an unchanged
    // archive cannot be put down to a missing answer.
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));

    CLeftView* pAlbero = pFinestra->Albero();
    // The tree accepts the drop even in these cases. The refusal comes afterwards as a message,
    // which would not appear if the drag were turned away on entry.
    QVERIFY(Rilascia(pAlbero->viewport(), pAlbero->visualItemRect(pAlbero->Radice()).center(),
                     QStringList{strDisco + QStringLiteral("/solo.txt"), strDisco + QStringLiteral("/progetto")}));
    QTRY_COMPARE(Messaggi(prova.ambiente), QStringList{strMessaggio});
    // Compared byte for byte, so even a rewrite with the same entries would be noticed.
    QCOMPARE(ArchivioProva::Leggi(strArchivio), prima);
    QVERIFY(pFinestra->Documento().ZipAperto());
    QVERIFY(!pFinestra->Lista()->m_bAggiunta);
}

// While an operation runs, no drop starts another in the middle of it.
void TestTrascinamento::nienteDuranteUnOperazione()
{
    BancoFinestra prova;
    const QString strFile = Disco(prova) + QStringLiteral("/solo.txt");
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    // The three places tried are the list, the tree and the tool bar.
    const QList<QWidget*> aBersagli = {pFinestra->Lista()->VistaCorrente()->viewport(), pFinestra->Albero()->viewport(),
                                       static_cast<QWidget*>(prova.pFrame->BarraStrumenti())};
    {
        // An operation counts as running for as long as this object lives, so the closing brace is
        // what ends it.
        const COperazioneInCorso inCorso;
        for (QWidget* pBersaglio : aBersagli)
            QVERIFY(!Rilascia(pBersaglio, pBersaglio->rect().center(), QStringList{strFile}));
    }
    // Adding starts from the event loop, so time is given for a drop wrongly taken to show itself
    // in a message or a new window.
    QTest::qWait(50);
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
    QCOMPARE(prova.pFrame->Finestre().size(), 1);
    // Once it has ended, the same drop is taken.
    QVERIFY(Rilascia(aBersagli.first(), aBersagli.first()->rect().center(), QStringList{strFile}));
    QTRY_COMPARE(Messaggi(prova.ambiente), QStringList{riuscita});
}

// A single archive raises the question of merging, and the answer decides: yes brings in its
// entries below the folder shown, with their sub-folders, and no adds it as one file. Two archives
// are added as files with no question, hence the empty answer. The upper-case extension checks
// that the case of ".ZIP" does not matter.
void TestTrascinamento::unireOAggiungere_data()
{
    QTest::addColumn<QStringList>("aNomi");
    QTest::addColumn<QString>("strRisposta");
    QTest::addColumn<QStringList>("aAttese");
    QTest::newRow("uno zip, sì: unito") << QStringList{"ALTRO.ZIP"} << QStringLiteral("si")
                                        << QStringList{"docs\\img\\dentro.txt", "docs\\img\\sub\\giu.txt"};
    QTest::newRow("uno zip, no: aggiunto come file")
        << QStringList{"ALTRO.ZIP"} << QStringLiteral("no") << QStringList{"docs\\img\\ALTRO.ZIP"};
    QTest::newRow("due zip: aggiunti senza domanda") << QStringList{"ALTRO.ZIP", "secondo.zip"} << QString()
                                                     << QStringList{"docs\\img\\ALTRO.ZIP", "docs\\img\\secondo.zip"};
}

void TestTrascinamento::unireOAggiungere()
{
    QFETCH(QStringList, aNomi);
    QFETCH(QString, strRisposta);
    QFETCH(QStringList, aAttese);
    BancoFinestra prova;
    QStringList aPercorsi;
    for (const QString& strNome : aNomi) {
        aPercorsi << prova.Percorso(QStringLiteral("disco/") + strNome);
        QDir().mkpath(prova.Percorso(QStringLiteral("disco")));
        QVERIFY(ArchivioProva::Crea(aPercorsi.last(), {VoceProva(QStringLiteral("dentro.txt"), "d"),
                                                       VoceProva(QStringLiteral("sub\\giu.txt"), "g")}));
    }
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    pFinestra->Albero()->setCurrentItem(pFinestra->Albero()->Nodo(QStringLiteral("\\docs\\img\\")));
    // Queued just when a question is expected, so that no answer is left over.
    if (!strRisposta.isEmpty())
        prova.ambiente.ui.addAnswer(strRisposta);
    CKerboView* pLista = pFinestra->Lista();
    QVERIFY(Rilascia(pLista->VistaCorrente()->viewport(), QPoint(5, 5), aPercorsi));
    // Looks for the message among the others, because the question is in the list too when one was
    // asked.
    QTRY_VERIFY(Messaggi(prova.ambiente).contains(riuscita));

    // Picks the questions by their caption, to count them apart from the final message.
    const QStringList aDomande = Messaggi(prova.ambiente).filter(StringTable::kerbo().text(Testo::TitoloUnire));
    QCOMPARE(aDomande.size(), strRisposta.isEmpty() ? 0 : 1);
    // What remains after taking out the standard entries is what the drop added. The keys are
    // sorted, with capitals before small letters, so ALTRO.ZIP comes before secondo.zip in the
    // expected lists.
    QStringList aNuove = VociNelFile(prova.Percorso(QStringLiteral("r.zip"))).keys();
    for (const VoceProva& voce : Voci())
        aNuove.removeOne(voce.strNome);
    QCOMPARE(aNuove, aAttese);
    if (strRisposta == QStringLiteral("si"))
        QVERIFY(pFinestra->Albero()->Nodo(QStringLiteral("\\docs\\img\\sub\\")));
}

// The files that could not be read are listed after the others went in.
void TestTrascinamento::fileIlleggibiliElencati()
{
    BancoFinestra prova;
    const QString strDisco = Disco(prova);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    // This file is not created, so reading it is bound to fail while solo.txt goes in.
    const QString strSparito = strDisco + QStringLiteral("/sparito.txt");
    QVERIFY(Rilascia(pFinestra->Lista()->VistaCorrente()->viewport(), QPoint(5, 5),
                     QStringList{strDisco + QStringLiteral("/solo.txt"), strSparito}));
    // One path to a line, and the last line ends in a newline as well. This warning takes the
    // place of the success message, so the list must hold just this one.
    const QString strAtteso = QStringLiteral("Attenzione|") + StringTable::kerbo().text(Testo::FileNonAggiunti) +
                              strSparito + QLatin1Char('\n');
    QTRY_COMPARE(Messaggi(prova.ambiente), QStringList{strAtteso});
    QCOMPARE(VociNelFile(prova.Percorso(QStringLiteral("r.zip"))).value(QStringLiteral("solo.txt")),
             QByteArray("solo"));
}

void TestTrascinamento::trascinaInOgniVista_data()
{
    QTest::addColumn<int>("nStile");
    // Cast to int because the rows must have exactly the type declared for the column.
    QTest::newRow("icone grandi") << int(CKerboView::StileIconeGrandi);
    QTest::newRow("dettagli") << int(CKerboView::StileDettagli);
    QTest::newRow("icone piccole") << int(CKerboView::StileIconePiccole);
    QTest::newRow("lista") << int(CKerboView::StileLista);
}

// Two rows clicked as a person clicks them, then dragged: the desktop gets the folder with
// everything below it and the file, with the entries' bytes, and the archive stays as it was.
void TestTrascinamento::trascinaInOgniVista()
{
    QFETCH(int, nStile);
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("t.zip"), Voci());
    QVERIFY(pFinestra);
    const QByteArray prima = ArchivioProva::Leggi(prova.Percorso(QStringLiteral("t.zip")));
    CKerboView* pLista = pFinestra->Lista();
    pLista->ImpostaStile(nStile);
    QAbstractItemView* pVista = pLista->VistaCorrente();
    // Kept for later: the drag must start on a row that is already selected, so that pressing it
    // does not drop the other one from the selection.
    const QPoint nota = CentroRiga(pVista, Riga(*pLista, QStringLiteral("note.txt")));
    QTest::mouseClick(pVista->viewport(), Qt::LeftButton, {}, nota);
    // Control adds the folder to the selection in place of starting a new one.
    QTest::mouseClick(pVista->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      CentroRiga(pVista, Riga(*pLista, QStringLiteral("a"))));
    QCOMPARE(pLista->IndiciSelezionati().size(), 2);

    QList<QUrl> aIndirizzi;
    bool bDaQui = false;
    int nTrascinamenti = 0;
    QPointer<QDrag> pTrascinamento;
    // Called where the drag would otherwise be run by the desktop. The URLs and the flag are
    // copied here because they describe the moment of the drag; the flag must be off again once it
    // is over.
    pLista->m_eseguiTrascinamento = [&](QDrag& trascinamento) {
        ++nTrascinamenti;
        // A QPointer turns null if the object is deleted, so the check further down can tell
        // whether the drag is still alive.
        pTrascinamento = &trascinamento;
        aIndirizzi = trascinamento.mimeData()->urls();
        bDaQui = pLista->m_bTrascinaDaQui;
        return Qt::MoveAction;
    };
    IniziaTrascinamento(pVista->viewport(), nota);
    QCOMPARE(nTrascinamenti, 1);
    // The data outlives the drag loop: a target in another program reads it after the drop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pTrascinamento && pTrascinamento->mimeData()->hasUrls());
    QVERIFY(bDaQui);
    QVERIFY(!pLista->m_bTrascinaDaQui);
    // In the order of the rows: the folder rows come first.
    QCOMPARE(NomiOfferti(aIndirizzi), (QStringList{"a", "note.txt"}));
    // Reads the extracted files themselves, so names without content behind them would not pass.
    QCOMPARE(Offerti(aIndirizzi), (Contenuti{{"a/b/x.txt", "x"}, {"a/b/y.txt", "y"}, {"note.txt", "note"}}));
    for (const QUrl& indirizzo : std::as_const(aIndirizzi)) {
        QVERIFY(indirizzo.toLocalFile().startsWith(prova.contesto.CartellaTemporanea() + QLatin1Char('/')));
        // A dragged file is listed as temporary itself. For a folder it is enough that files below
        // it are: the path of a followed by "/" occurs in that of a/b/x.txt.
        QVERIFY(prova.contesto.FileTemporanei().contains(indirizzo.toLocalFile()) ||
                !prova.contesto.FileTemporanei().filter(indirizzo.toLocalFile() + QLatin1Char('/')).isEmpty());
    }
    // A move by the target takes nothing from the archive.
    QCOMPARE(ArchivioProva::Leggi(prova.Percorso(QStringLiteral("t.zip"))), prima);
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

// Let go over its own list, a drag is not taken; over its own tree, it is refused with the
// message. Nothing changes, and a paste right after works.
void TestTrascinamento::trascinaSullaStessaLista()
{
    BancoFinestra prova;
    const QString strFile = Disco(prova) + QStringLiteral("/solo.txt");
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("t.zip"), Voci());
    QVERIFY(pFinestra);
    const QString strArchivio = prova.Percorso(QStringLiteral("t.zip"));
    const QByteArray prima = ArchivioProva::Leggi(strArchivio);
    CKerboView* pLista = pFinestra->Lista();
    CLeftView* pAlbero = pFinestra->Albero();
    QAbstractItemView* pVista = pLista->VistaCorrente();
    const QPoint nota = CentroRiga(pVista, Riga(*pLista, QStringLiteral("note.txt")));
    QTest::mouseClick(pVista->viewport(), Qt::LeftButton, {}, nota);

    // Both start at the opposite of what is expected, so the test fails if the hook is not called
    // at all.
    bool bPresoDallaLista = true;
    bool bPresoDallAlbero = false;
    pLista->m_eseguiTrascinamento = [&](QDrag& trascinamento) {
        // The drops are made from inside the hook, while the list still knows that the drag is its
        // own. Afterwards they would look like files coming from outside.
        bPresoDallaLista = Rilascia(pVista->viewport(), nota, *trascinamento.mimeData());
        bPresoDallAlbero = Rilascia(pAlbero->viewport(), pAlbero->visualItemRect(pAlbero->Radice()).center(),
                                    *trascinamento.mimeData());
        return Qt::CopyAction;
    };
    IniziaTrascinamento(pVista->viewport(), nota);
    QVERIFY(!bPresoDallaLista);
    // The tree takes the drop and the refusal follows as a message, whereas the list turns the
    // drag away and says nothing.
    QVERIFY(bPresoDallAlbero);
    QTRY_COMPARE(Messaggi(prova.ambiente), QStringList{Messaggio(61341, 61340)});
    QCOMPARE(ArchivioProva::Leggi(strArchivio), prima);

    auto* pDati = new QMimeData;
    pDati->setUrls({QUrl::fromLocalFile(strFile)});
    QGuiApplication::clipboard()->setMimeData(pDati);
    QVERIFY(prova.Tabella().Esegui(IdComandi::Incolla));
    // The refusal is already in the list, so just the last message is looked at. A paste finishes
    // inside the command, so no wait is needed.
    QCOMPARE(Messaggi(prova.ambiente).last(), riuscita);
    QVERIFY(VociNelFile(strArchivio).contains(QStringLiteral("solo.txt")));
}

// An empty node name stands for the root, which offers its children and not a folder that wraps
// them. The names come with folders first and then files, each group in alphabetical order: a and
// docs, then dati.csv and note.txt.
void TestTrascinamento::trascinaNodoAlbero_data()
{
    QTest::addColumn<QString>("strNodo");
    QTest::addColumn<QStringList>("aNomi");
    QTest::addColumn<Contenuti>("offerti");
    QTest::newRow("una cartella") << QStringLiteral("\\docs\\") << QStringList{"docs"}
                                  << Contenuti{{"docs/img/logo.gif", "gif"}};
    QTest::newRow("la radice") << QString() << QStringList{"a", "docs", "dati.csv", "note.txt"}
                               << Contenuti{{"a/b/x.txt", "x"},
                                            {"a/b/y.txt", "y"},
                                            {"docs/img/logo.gif", "gif"},
                                            {"dati.csv", "1;2"},
                                            {"note.txt", "note"}};
}

// A node dragged out of the tree is its folder with everything in it.
void TestTrascinamento::trascinaNodoAlbero()
{
    QFETCH(QString, strNodo);
    QFETCH(QStringList, aNomi);
    QFETCH(Contenuti, offerti);
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("t.zip"), Voci());
    QVERIFY(pFinestra);
    CLeftView* pAlbero = pFinestra->Albero();
    QTreeWidgetItem* pNodo = strNodo.isEmpty() ? pAlbero->Radice() : pAlbero->Nodo(strNodo);
    QVERIFY(pNodo);
    QList<QUrl> aIndirizzi;
    // The tree sends its drags through the list, so the hook to set is the list's. If it were not
    // called, the URLs would stay empty and both comparisons below would fail.
    pFinestra->Lista()->m_eseguiTrascinamento = [&](QDrag& trascinamento) {
        aIndirizzi = trascinamento.mimeData()->urls();
        return Qt::CopyAction;
    };
    IniziaTrascinamento(pAlbero->viewport(), pAlbero->visualItemRect(pNodo).center());
    QCOMPARE(NomiOfferti(aIndirizzi), aNomi);
    QCOMPARE(Offerti(aIndirizzi), offerti);
}

// Besides the names of the rows to copy, each case gives the end of every path expected on the
// clipboard. In the flat layout logo.gif is extracted below its folders, so its path ends in
// /docs/img/logo.gif although the item offered is just logo.gif. The "(*)" in front of an
// encrypted row belongs to the display and must not get into the file name.
void TestTrascinamento::copiaOffreIFile_data()
{
    QTest::addColumn<bool>("bSoloLista");
    QTest::addColumn<QString>("strPassword");
    QTest::addColumn<QStringList>("aRighe");
    QTest::addColumn<QStringList>("aFine");
    QTest::addColumn<Contenuti>("offerti");
    QTest::newRow("cartella e file") << false << QString() << QStringList{"a", "dati.csv"}
                                     << QStringList{"/a", "/dati.csv"}
                                     << Contenuti{{"a/b/x.txt", "x"}, {"a/b/y.txt", "y"}, {"dati.csv", "1;2"}};
    QTest::newRow("lista piatta: la cartella della voce")
        << true << QString() << QStringList{"logo.gif"} << QStringList{"/docs/img/logo.gif"}
        << Contenuti{{"logo.gif", "gif"}};
    QTest::newRow("cifrata: il nome senza il segno") << false << QStringLiteral("chiave") << QStringList{"(*) note.txt"}
                                                     << QStringList{"/note.txt"} << Contenuti{{"note.txt", "note"}};
}

// The clipboard gets the extracted files in both formats the file managers read.
void TestTrascinamento::copiaOffreIFile()
{
    QFETCH(bool, bSoloLista);
    QFETCH(QString, strPassword);
    QFETCH(QStringList, aRighe);
    QFETCH(QStringList, aFine);
    QFETCH(Contenuti, offerti);
    BancoFinestra prova;
    if (bSoloLista)
        platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 1);
    const QString strArchivio = prova.Percorso(QStringLiteral("c.zip"));
    QVERIFY(ArchivioProva::Crea(strArchivio, Voci(), strPassword));
    QVERIFY(prova.pFrame->ApriArchivio(strArchivio));
    CKerboView* pLista = prova.pFrame->FinestraAttiva()->Lista();
    QList<int> aIndici;
    for (const QString& strRiga : aRighe)
        aIndici << Riga(*pLista, strRiga);
    pLista->SelezionaRighe(aIndici);
    // The prefix marks the answer as typed text, here the password asked for during extraction.
    if (!strPassword.isEmpty())
        prova.ambiente.ui.addAnswer(QStringLiteral("testo:") + strPassword);
    QVERIFY(prova.Abilitato(IdComandi::Copia));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Copia));

    const QMimeData* pDati = QGuiApplication::clipboard()->mimeData();
    QVERIFY(pDati);
    const QList<QUrl> aIndirizzi = pDati->urls();
    // The sizes are compared first, because the loop below reads both lists by the same index.
    QCOMPARE(aIndirizzi.size(), aFine.size());
    for (qsizetype i = 0; i < aFine.size(); ++i)
        QVERIFY2(aIndirizzi.at(i).toLocalFile().endsWith(aFine.at(i)), qPrintable(aIndirizzi.at(i).toString()));
    QCOMPARE(Offerti(aIndirizzi), offerti);
    QByteArray copiati("copy");
    for (const QUrl& indirizzo : aIndirizzi)
        copiati += '\n' + indirizzo.toEncoded();
    QCOMPARE(pDati->data(QStringLiteral("x-special/gnome-copied-files")), copiati);
    QCOMPARE(Messaggi(prova.ambiente), QStringList());
}

// Entries that cannot be extracted give nothing to the clipboard, and the person is told.
void TestTrascinamento::copiaFallita()
{
    BancoFinestra prova;
    const QString strArchivio = prova.Percorso(QStringLiteral("c.zip"));
    QVERIFY(ArchivioProva::Crea(strArchivio, Voci(), QStringLiteral("chiave")));
    QVERIFY(prova.pFrame->ApriArchivio(strArchivio));
    CKerboView* pLista = prova.pFrame->FinestraAttiva()->Lista();
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("(*) note.txt"))});
    // A known text, so that a failed copy can be shown to have left the clipboard alone and not
    // emptied it.
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    // The wrong password makes the extraction fail after the command has started.
    prova.ambiente.ui.addAnswer(QStringLiteral("testo:sbagliata"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Copia));
    QCOMPARE(Messaggi(prova.ambiente), QStringList{Messaggio(61326, 61325)});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("prima"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasUrls());
}

// Copied in one archive window and pasted in another, the entries arrive as they were.
void TestTrascinamento::copiaEIncollaTraDueFinestre()
{
    BancoFinestra prova;
    CChildFrame* pUno = prova.Apri(QStringLiteral("uno.zip"), Voci());
    CChildFrame* pDue = prova.Apri(QStringLiteral("due.zip"), {VoceProva(QStringLiteral("vecchio.txt"), "v")});
    QVERIFY(pUno && pDue);
    // Commands go to the active window, and the one opened last is active, so the first must be
    // brought forward before the copy and the second again before the paste.
    prova.pFrame->AreaMdi()->setActiveSubWindow(pUno);
    CKerboView* pLista = pUno->Lista();
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("a")), Riga(*pLista, QStringLiteral("note.txt"))});
    QVERIFY(prova.Tabella().Esegui(IdComandi::Copia));
    prova.pFrame->AreaMdi()->setActiveSubWindow(pDue);
    QCOMPARE(prova.pFrame->FinestraAttiva(), pDue);
    QVERIFY(prova.Abilitato(IdComandi::Incolla));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Incolla));

    QCOMPARE(Messaggi(prova.ambiente), QStringList{riuscita});
    // The folder arrives with its path rebuilt in the archive's form: the files a/b/x.txt and
    // a/b/y.txt on disk become a\b\x.txt and a\b\y.txt, beside the entry that was there.
    QCOMPARE(VociNelFile(prova.Percorso(QStringLiteral("due.zip"))),
             (Contenuti{{"vecchio.txt", "v"}, {"a\\b\\x.txt", "x"}, {"a\\b\\y.txt", "y"}, {"note.txt", "note"}}));
    // Copying must leave the source as it was, with its five entries.
    QCOMPARE(VociNelFile(prova.Percorso(QStringLiteral("uno.zip"))).size(), Voci().size());
    QCOMPARE(BancoFinestra::Nomi(*pDue->Lista()), (QStringList{"a", "note.txt", "vecchio.txt"}));
    QVERIFY(pDue->Albero()->Nodo(QStringLiteral("\\a\\b\\")));
}

// One row is the plain list of URLs; the other two use the format that starts with a verb, which
// the first column alone could not tell apart.
void TestTrascinamento::incollaDalFileManager_data()
{
    QTest::addColumn<QString>("strFormato");
    QTest::addColumn<QString>("strPrima");
    QTest::newRow("text/uri-list") << QStringLiteral("text/uri-list") << QString();
    QTest::newRow("copiati") << QStringLiteral("x-special/gnome-copied-files") << QStringLiteral("copy\n");
    QTest::newRow("tagliati") << QStringLiteral("x-special/gnome-copied-files") << QStringLiteral("cut\n");
}

// What a file manager copied or cut is added as a copy: the files stay where they are.
void TestTrascinamento::incollaDalFileManager()
{
    QFETCH(QString, strFormato);
    QFETCH(QString, strPrima);
    BancoFinestra prova;
    const QString strDisco = Disco(prova);
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    QByteArray dati = strPrima.toUtf8();
    // A plain newline stands between the two URLs, and the list without a verb ends in "\r\n", so
    // the reader has to cope with both line endings.
    dati += QUrl::fromLocalFile(strDisco + QStringLiteral("/solo.txt")).toEncoded() + '\n' +
            QUrl::fromLocalFile(strDisco + QStringLiteral("/progetto")).toEncoded();
    if (strPrima.isEmpty())
        dati += "\r\n";
    Appunti(strFormato, dati);
    QVERIFY(prova.Tabella().Esegui(IdComandi::Incolla));
    QCOMPARE(Messaggi(prova.ambiente), QStringList{riuscita});
    const Contenuti voci = VociNelFile(prova.Percorso(QStringLiteral("r.zip")));
    QCOMPARE(voci.value(QStringLiteral("solo.txt")), QByteArray("solo"));
    QCOMPARE(voci.value(QStringLiteral("progetto\\b\\c.txt")), QByteArray("c"));
    // Holds for the row marked as cut too: the files are added and not moved.
    QVERIFY(QFileInfo::exists(strDisco + QStringLiteral("/solo.txt")));
    // The flag must be cleared when the paste is over, or the window would go on treating itself
    // as pasting.
    QVERIFY(!pFinestra->Lista()->m_bIncolla);
}

namespace {

// The cut's question, with what goes and when it goes.
QString DomandaTaglio(const QString& strDidascalia, const QString& strQuali)
{
    // Here arg() applies to the sentence alone and not to the caption. With "questi 4 files" the
    // question reads "Sei sicuro di volere tagliare questi 4 files dallo Zip ?".
    return strDidascalia + QStringLiteral("|Sei sicuro di volere tagliare %1 dallo Zip ?\n\n"
                                          "I file tagliati lasciano lo Zip quando li incolli altrove;\n"
                                          "chiudendo prima Lumvane Kerbo restano nello Zip.")
                               .arg(strQuali);
}

// What a file manager does when it pastes a cut: the files move away (here into strDove).
void SpostaOfferti(const QList<QUrl>& aIndirizzi, const QString& strDove)
{
    // The target folder must exist before the renames.
    QDir().mkpath(strDove);
    for (const QUrl& indirizzo : aIndirizzi) {
        const QString strFile = indirizzo.toLocalFile();
        // One rename moves a folder with everything in it. A failed QVERIFY marks the test as
        // failed but leaves just this helper, so the caller goes on with its next line.
        QVERIFY(QFile::rename(strFile, strDove + QLatin1Char('/') + QFileInfo(strFile).fileName()));
    }
}

}  // namespace

void TestTrascinamento::taglioRifiutato()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    // A known content, to show that a refused cut does not touch the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("di prima"));
    const QByteArray prima = ArchivioProva::Leggi(prova.Percorso(QStringLiteral("r.zip")));
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("no"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Taglia));

    QCOMPARE(Messaggi(prova.ambiente), QStringList{DomandaTaglio(QStringLiteral("Il file verrà tagliato :"),
                                                                 QStringLiteral("il file \"note.txt\""))});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("di prima"));
    // A pending cut exists just after the question has been answered with yes.
    QVERIFY(!pLista->Taglio());
    QCOMPARE(ArchivioProva::Leggi(prova.Percorso(QStringLiteral("r.zip"))), prima);
}

// A cut takes nothing from the archive until a paste has taken the files: then the entries
// whose files a file manager moved away go, the others stay, and no success message comes.
void TestTrascinamento::taglioIncollatoAltrove()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    const QString strArchivio = prova.Percorso(QStringLiteral("r.zip"));
    const QByteArray prima = ArchivioProva::Leggi(strArchivio);
    // Three rows but four files: the folder a counts for the two inside it, and that is the number
    // the question must give.
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("a")), Riga(*pLista, QStringLiteral("note.txt")),
                            Riga(*pLista, QStringLiteral("dati.csv"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Taglia));

    QCOMPARE(Messaggi(prova.ambiente), QStringList{DomandaTaglio(QStringLiteral("I files verranno tagliati :"),
                                                                 QStringLiteral("questi 4 files"))});
    const QMimeData* pDati = QGuiApplication::clipboard()->mimeData();
    // The verb says that the files are to be moved. KDE file managers look for a separate marker,
    // checked on the next line, so both must be set.
    QVERIFY(pDati->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut\n"));
    QCOMPARE(pDati->data(QStringLiteral("application/x-kde-cutselection")), QByteArray("1"));
    // A copy of the list, since the clipboard's object may be replaced before the URLs are used
    // again.
    const QList<QUrl> aOfferti = pDati->urls();
    QCOMPARE(Offerti(aOfferti),
             (Contenuti{{"a/b/x.txt", "x"}, {"a/b/y.txt", "y"}, {"note.txt", "note"}, {"dati.csv", "1;2"}}));
    // Nothing has gone yet, nor goes while nobody pastes.
    QTest::qWait(1000);
    QCOMPARE(ArchivioProva::Leggi(strArchivio), prima);
    QVERIFY(pLista->Taglio());

    // The file manager pasted the folder and note.txt; dati.csv stayed where it was.
    QList<QUrl> aIncollati;
    for (const QUrl& indirizzo : aOfferti)
        if (!indirizzo.toLocalFile().endsWith(QStringLiteral("dati.csv")))
            aIncollati << indirizzo;
    SpostaOfferti(aIncollati, prova.Percorso(QStringLiteral("incollati")));
    // The entries go some time after the files have moved, so the archive is read again and again
    // for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!VociNelFile(strArchivio).contains(QStringLiteral("note.txt")), 5000);
    QCOMPARE(VociNelFile(strArchivio).keys(), (QStringList{"dati.csv", "docs\\img\\logo.gif"}));
    QCOMPARE(BancoFinestra::Nomi(*pLista), (QStringList{"docs", "dati.csv"}));
    // Folders exist through their entries, so the node disappears together with the last file
    // below it.
    QVERIFY(!pFinestra->Albero()->Nodo(QStringLiteral("\\a\\")));
    // dati.csv has not been moved, so the cut is still open and waits for that one file.
    QCOMPARE(pLista->Taglio()->Attese(), 1);
    // The message is the question from the start; the removal itself says nothing.
    QCOMPARE(Messaggi(prova.ambiente).size(), 1);
    QCOMPARE(FileSotto(prova.Percorso(QStringLiteral("incollati"))),
             (Contenuti{{"a/b/x.txt", "x"}, {"a/b/y.txt", "y"}, {"note.txt", "note"}}));
}

// Kerbo's own paste completes a cut of another window once every file went in, and leaves
// nothing on the clipboard to paste twice.
void TestTrascinamento::taglioIncollatoInKerbo()
{
    BancoFinestra prova;
    CChildFrame* pDa = prova.Apri(QStringLiteral("da.zip"), Voci());
    QVERIFY(pDa);
    CKerboView* pListaDa = pDa->Lista();
    pListaDa->SelezionaRighe({Riga(*pListaDa, QStringLiteral("note.txt"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Taglia));
    // The new window becomes the active one, so the paste below goes to a.zip and not back to the
    // source.
    CChildFrame* pA = prova.Apri(QStringLiteral("a.zip"), {VoceProva(QStringLiteral("mio.txt"), "mio")});
    QVERIFY(pA && pA != pDa);
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Incolla));

    QCOMPARE(VociNelFile(prova.Percorso(QStringLiteral("a.zip"))),
             (Contenuti{{"mio.txt", "mio"}, {"note.txt", "note"}}));
    // Checked with no wait: unlike a paste by a file manager, this one removes the entry before
    // the command returns. Of the five entries, four must be left.
    QVERIFY(!VociNelFile(prova.Percorso(QStringLiteral("da.zip"))).contains(QStringLiteral("note.txt")));
    QCOMPARE(VociNelFile(prova.Percorso(QStringLiteral("da.zip"))).size(), 4);
    QVERIFY(!BancoFinestra::Nomi(*pListaDa).contains(QStringLiteral("note.txt")));
    // The files are in the archive now, so a second paste must find no paths to add.
    QVERIFY(CDatiFile::Percorsi(QGuiApplication::clipboard()->mimeData()).isEmpty());
    // The cut object is still there after its work and reports that nothing is left to wait for.
    QVERIFY(pListaDa->Taglio()->Finito());
}

// The window closes (or Kerbo ends) before any paste: the entries stay, and the cut's files go
// with the window without being taken for a paste.
void TestTrascinamento::taglioSenzaIncollare()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    const QString strArchivio = prova.Percorso(QStringLiteral("r.zip"));
    const QByteArray prima = ArchivioProva::Leggi(strArchivio);
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Taglia));
    // Noted before closing, because the extracted file and the clipboard's data may go with the
    // window.
    const QString strFile = QGuiApplication::clipboard()->mimeData()->urls().constFirst().toLocalFile();
    QVERIFY(QFileInfo::exists(strFile));

    // The window is deleted by the event loop some time after the command, and the QPointer shows
    // when.
    QPointer<CChildFrame> pChiusa(pFinestra);
    QVERIFY(prova.Tabella().Esegui(IdComandi::Chiudi));
    QTRY_VERIFY(pChiusa.isNull());
    // The file vanishes just as it would in a real paste, so time is given for a removal wrongly
    // started by that to reach the archive.
    QTest::qWait(1000);
    QVERIFY(!QFileInfo::exists(strFile));
    // Byte for byte the same, so the archive was not even rewritten.
    QCOMPARE(ArchivioProva::Leggi(strArchivio), prima);
}

// Another change of the archive between the cut and the paste moves the entries: the one cut
// is found again by what it holds, and no other goes.
void TestTrascinamento::taglioDopoUnAltraModifica()
{
    BancoFinestra prova;
    CChildFrame* pFinestra = prova.Apri(QStringLiteral("r.zip"), Voci());
    QVERIFY(pFinestra);
    CKerboView* pLista = pFinestra->Lista();
    const QString strArchivio = prova.Percorso(QStringLiteral("r.zip"));
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("dati.csv"))});
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    QVERIFY(prova.Tabella().Esegui(IdComandi::Taglia));
    const QList<QUrl> aOfferti = QGuiApplication::clipboard()->mimeData()->urls();
    pLista->SelezionaRighe({Riga(*pLista, QStringLiteral("note.txt"))});
    // Two answers for one command, in the order they are used: yes to the question about deleting,
    // then ok to the message that follows.
    prova.ambiente.ui.addAnswer(QStringLiteral("si"));
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    // In the order of Voci(), note.txt is at index 3 and dati.csv at 4. With the first deleted,
    // the second moves to 3, so an index remembered from the cut would no longer point to it.
    QVERIFY(prova.Tabella().Esegui(IdComandi::Elimina));

    SpostaOfferti(aOfferti, prova.Percorso(QStringLiteral("incollati")));
    QTRY_VERIFY_WITH_TIMEOUT(!VociNelFile(strArchivio).contains(QStringLiteral("dati.csv")), 5000);
    // The three entries that were neither deleted nor cut must be left, which shows that no
    // neighbour was removed by position.
    QCOMPARE(VociNelFile(strArchivio).keys(), (QStringList{"a\\b\\x.txt", "a\\b\\y.txt", "docs\\img\\logo.gif"}));
}

QTEST_MAIN(TestTrascinamento)
#include "tst_trascinamento.moc"
