// The delete, test, comment, password and properties commands of the archive list.

#include "BancoModifica.h"
#include "CComandiArchivio.h"
#include "COperazioneAggiunta.h"
#include "COperazioneCommento.h"
#include "COperazioneEliminazione.h"
#include "InterazioneProva.h"
#include "Testi.h"
#include "VistaListaProva.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

// Lets the properties table hold lists of archive entries in a column.
Q_DECLARE_METATYPE(VoceProva)

namespace {

using platform::MessageIcon;

// These texts are spelled out instead of being fetched through Stringa, so a change of wording in
// the program makes the tests fail.
const QString didascaliaElimina = QStringLiteral("I files verranno eliminati :");
const QString eliminati = QStringLiteral("I Files sono stati correttamente eliminati dallo Zip.");
const QString successo = QStringLiteral("Operazione Eseguita con Successo");
const QString didascaliaVerifica = QStringLiteral("Risultato della Verifica :");
const QString illeggibile = QStringLiteral("Il file non è leggibile e non sarà possibile usarlo");

// a.txt, b.txt, docs\ (a directory entry), docs\c.txt, docs\img\ and docs\img\d.gif,
// deep\sub\f.txt, other\e.txt.
QList<VoceProva> VociAlbero()
{
    // Of the folders, docs and docs\img have entries of their own, while deep, deep\sub and other
    // exist only in the names of their files; deleting has to cope with both kinds. There are six
    // files with 24 bytes in all. The order counts too: the comment tests reach docs\c.txt as
    // index 3.
    return {{"a.txt", "aaaa"},          {"b.txt", "bbbbbbbb"},   {"docs\\", {}},
            {"docs\\c.txt", "cc"},      {"docs\\img\\", {}},     {"docs\\img\\d.gif", "dddd"},
            {"deep\\sub\\f.txt", "ff"}, {"other\\e.txt", "eeee"}};
}

// The folders a tree shows directly below a folder of VociAlbero.
QStringList SottoCartelle(const QString& strCartella)
{
    // Must be kept in step with VociAlbero. A folder not listed here, such as docs\img\, has no
    // subfolders.
    if (strCartella.isEmpty())
        return {"docs", "deep", "other"};
    if (strCartella == "docs\\")
        return {"img"};
    if (strCartella == "deep\\")
        return {"sub"};
    return {};
}

// Sets the current folder together with its subfolders, since the document is told their names and
// they have to fit the archive.
void Naviga(CKerboDoc& doc, const QString& strCartella)
{
    doc.ImpostaCartellaCorrente(strCartella, SottoCartelle(strCartella));
}

// An end record alone, on the second disk of a spanned set that holds no entries.
QByteArray UltimoDiscoVuoto()
{
    // 22 bytes is the length of a ZIP end record without a comment. Only the first eight are
    // filled in below; the others stay zero, so the record counts no entries.
    QByteArray fine(22, '\0');
    const unsigned char firma[] = {0x50, 0x4b, 0x05, 0x06, 0x01, 0x00, 0x01, 0x00};
    std::memcpy(fine.data(), firma, sizeof firma);
    return fine;
}

// A set split by zip into parts of 64 KiB in one folder ("prova.z01", ..., "prova.zip"), opened.
bool CreaDiviso(BancoModifica& prova)
{
    const QString strDati = prova.cartella.filePath(QStringLiteral("dati.bin"));
    QByteArray dati(200000, '\0');
    // zip runs with -0 and stores the data as it is, so 200000 bytes in parts of 65536 need at
    // least four files.
    for (qsizetype i = 0; i < dati.size(); ++i)
        dati[i] = static_cast<char>((i * 7919) % 251);
    ArchivioProva::Scrivi(strDati, dati);
    ArchivioProva::Scrivi(prova.cartella.filePath(QStringLiteral("nota.txt")), "nota");
    // Runs inside the folder, so the entries are called dati.bin and nota.txt without a path. A
    // false result makes the callers skip their test.
    if (ArchivioProva::Esegui(QStringLiteral("zip"),
                              {QStringLiteral("-q0"), QStringLiteral("-s"), QStringLiteral("64k"), prova.strPercorso,
                               QStringLiteral("dati.bin"), QStringLiteral("nota.txt")},
                              nullptr, prova.cartella.path()) != 0)
        return false;
    return prova.Apri();
}

// A failed QCOMPARE leaves only this function: the test is marked as failed but goes on. Callers
// check the number of messages first, since at() needs a valid index.
void VerificaMessaggio(const MessaggioMostrato& messaggio, MessageIcon icona, const QString& strDidascalia,
                       const QString& strTesto)
{
    QCOMPARE(messaggio.icona, icona);
    QCOMPARE(messaggio.strDidascalia, strDidascalia);
    QCOMPARE(messaggio.strTesto, strTesto);
}

}  // namespace

// A typical test builds an archive on disk with BancoModifica, gives a VistaListaProva the rows to
// act on, queues the answers to the coming dialogs and runs one command of CComandiArchivio. It
// then compares the messages shown, the archive on disk and the refreshes asked of the view.
class TestComandiArchivio : public QObject {
    Q_OBJECT

private slots:
    void eliminaAlbero_data();
    void eliminaAlbero();
    void eliminaListaPiatta();
    void eliminaRispostaNo();
    void eliminaRifiutata_data();
    void eliminaRifiutata();
    void eliminaErroreDellaLibreria();
    void eliminaSoloLaVoceScelta();
    void insiemeDivisoNonSiModifica();
    void eliminaRigaSenzaVoce();

    void verifica_data();
    void verifica();
    void verificaSenzaPassword();

    void commento_data();
    void commento();

    void password();

    void proprieta_data();
    void proprieta();
};

// Every row starts from the archive of VociAlbero. restano lists the entries still in the file
// afterwards, in their order, and rimossi the folders taken out of the tree. The two are
// independent: a folder can leave the tree while its entry stays in the archive.
void TestComandiArchivio::eliminaAlbero_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QStringList>("selezione");  // empty: every row
    QTest::addColumn<QStringList>("restano");
    QTest::addColumn<QStringList>("rimossi");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("domanda");  // what goes, in the question

    // This caption goes with exactly one entry to delete. A file and a folder are already two and
    // get the plural one.
    const QString strUno = QStringLiteral("Il file verrà eliminato :");
    QTest::newRow("un file") << "" << QStringList{"a.txt"}
                             << QStringList{"b.txt",       "docs\\",           "docs\\c.txt",
                                            "docs\\img\\", "docs\\img\\d.gif", "deep\\sub\\f.txt",
                                            "other\\e.txt"}
                             << QStringList{} << strUno << "il file \"a.txt\"";
    QTest::newRow("una cartella con le sue voci di cartella")
        << "" << QStringList{"docs"} << QStringList{"a.txt", "b.txt", "deep\\sub\\f.txt", "other\\e.txt"}
        << QStringList{"docs\\"} << didascaliaElimina << "2 files e 2 cartelle";
    // deep and other have no entries of their own, so the question counts just b.txt, f.txt and
    // e.txt, yet both folders leave the tree.
    QTest::newRow("file e cartelle") << "" << QStringList{"b.txt", "deep", "other"}
                                     << QStringList{"a.txt", "docs\\", "docs\\c.txt", "docs\\img\\", "docs\\img\\d.gif"}
                                     << QStringList{"deep\\", "other\\"} << didascaliaElimina << "questi 3 files";
    // The root of the tree stands for everything: the question says so.
    QTest::newRow("tutta la radice resta")
        << "" << QStringList{} << QStringList{} << QStringList{"docs\\", "deep\\", "other\\"} << didascaliaElimina
        << "tutto il contenuto (6 files e 2 cartelle)";
    QTest::newRow("tutta una cartella, la sua voce resta")
        << "docs\\" << QStringList{} << QStringList{"a.txt", "b.txt", "docs\\", "deep\\sub\\f.txt", "other\\e.txt"}
        << QStringList{"docs\\img\\", "docs\\"} << didascaliaElimina << "2 files e 1 cartella";
    QTest::newRow("una sottocartella")
        << "docs\\" << QStringList{"img"}
        << QStringList{"a.txt", "b.txt", "docs\\", "docs\\c.txt", "deep\\sub\\f.txt", "other\\e.txt"}
        << QStringList{"docs\\img\\"} << didascaliaElimina << "1 file e 1 cartella";
    // f.txt was the only file below deep, so both sub and its parent are left with nothing and
    // leave the tree, the inner one first.
    QTest::newRow("la cartella corrente svuota il genitore")
        << "deep\\sub\\" << QStringList{}
        << QStringList{"a.txt", "b.txt", "docs\\", "docs\\c.txt", "docs\\img\\", "docs\\img\\d.gif", "other\\e.txt"}
        << QStringList{"deep\\sub\\", "deep\\"} << strUno << "il file \"deep\\sub\\f.txt\"";
    QTest::newRow("il genitore con altri file resta")
        << "docs\\img\\" << QStringList{}
        << QStringList{"a.txt", "b.txt", "docs\\", "docs\\c.txt", "docs\\img\\", "deep\\sub\\f.txt", "other\\e.txt"}
        << QStringList{"docs\\img\\"} << strUno << "il file \"docs\\img\\d.gif\"";
}

void TestComandiArchivio::eliminaAlbero()
{
    QFETCH(QString, cartella);
    QFETCH(QStringList, selezione);
    QFETCH(QStringList, restano);
    QFETCH(QStringList, rimossi);
    QFETCH(QString, didascalia);
    QFETCH(QString, domanda);

    BancoModifica prova;
    QVERIFY(prova.Crea(VociAlbero()));
    Naviga(prova.Doc(), cartella);
    VistaListaProva vista(prova.Doc(), true);
    // An empty list in the table stands for all rows, not for no selection.
    if (selezione.isEmpty())
        vista.SelezionaTutto();
    else
        vista.Seleziona(selezione);
    // One answer for the question and one for the closing message, in the order in which they
    // appear.
    prova.ui.addAnswer(QStringLiteral("si"));
    prova.ui.addAnswer(QStringLiteral("ok"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    QCOMPARE(prova.ui.m_aMessaggi.size(), 2);
    VerificaMessaggio(prova.ui.m_aMessaggi.at(0), MessageIcon::Question, didascalia,
                      QStringLiteral("Sei sicuro di volere eliminare %1 dallo Zip ?").arg(domanda));
    VerificaMessaggio(prova.ui.m_aMessaggi.at(1), MessageIcon::None, successo, eliminati);
    // Read from the file and not from the document, so the deletion must really have been written.
    QCOMPARE(prova.NomiSulDisco(), restano);
    QCOMPARE(vista.m_aRimossi, rimossi);
    // One refresh each, however many entries and folders were deleted.
    QCOMPARE(vista.m_nAggiornamentiAlbero, 1);
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    QVERIFY(!vista.m_bChiusa);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);

    // The totals follow what is left.
    std::uint64_t nOriginale = 0;
    // Adds up the original sizes of the surviving entries. Without a.txt, for example, the total
    // must fall from 24 to 20.
    for (const VoceProva& voce : VociAlbero())
        if (restano.contains(voce.strNome))
            nOriginale += static_cast<std::uint64_t>(voce.contenuto.size());
    QCOMPARE(prova.Doc().TotaleOriginale(), nOriginale);
    QVERIFY(prova.Doc().ZipAperto());
}

void TestComandiArchivio::eliminaListaPiatta()
{
    BancoModifica prova;
    QVERIFY(prova.Crea(VociAlbero()));
    VistaListaProva vista(prova.Doc(), false);
    // Set beforehand so that the test can see the command clear it.
    vista.m_strSottocartella = QStringLiteral("\\docs");
    // Rows of the flat list show the last name component; the stored name is what goes.
    vista.Seleziona({"d.gif", "f.txt"});
    prova.ui.addAnswer(QStringLiteral("si"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    QCOMPARE(prova.NomiSulDisco(),
             (QStringList{"a.txt", "b.txt", "docs\\", "docs\\c.txt", "docs\\img\\", "other\\e.txt"}));
    QVERIFY(vista.m_strSottocartella.isEmpty());
    QCOMPARE(vista.m_nAggiornamentiLista, 1);
    QVERIFY(vista.m_aRimossi.isEmpty());
    // The flat list has no tree, so neither removed folders nor a tree refresh may be reported.
    QCOMPARE(vista.m_nAggiornamentiAlbero, 0);
    // Four files are left, a.txt, b.txt, c.txt and e.txt; the two folder entries get no row.
    QCOMPARE(vista.m_aRighe.size(), 4);
}

// Answering no must stop everything: the question stays the only message, the archive keeps its
// bytes and the view is not refreshed.
void TestComandiArchivio::eliminaRispostaNo()
{
    BancoModifica prova;
    QVERIFY(prova.Crea(VociAlbero()));
    const QByteArray prima = ArchivioProva::Leggi(prova.strPercorso);
    VistaListaProva vista(prova.Doc(), true);
    vista.SelezionaTutto();
    prova.ui.addAnswer(QStringLiteral("no"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    QCOMPARE(prova.ui.m_aMessaggi.size(), 1);
    QCOMPARE(ArchivioProva::Leggi(prova.strPercorso), prima);
    QCOMPARE(vista.m_nAggiornamentiLista, 0);
    QVERIFY(vista.m_aRimossi.isEmpty());
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

// Three archives that may not be changed. The two spread over several files or disks share one
// message, while the read-only one has its own caption and text.
void TestComandiArchivio::eliminaRifiutata_data()
{
    QTest::addColumn<QString>("archivio");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("testo");

    const QString strImpossibile = QStringLiteral("Attenzione : Operazione Impossibile");
    QTest::newRow("sola lettura") << "sola lettura" << Stringa(Testo::TitoloSolaLettura)
                                  << Stringa(Testo::ZipSolaLettura);
    QTest::newRow("più dischetti") << "più dischetti" << strImpossibile << Stringa(Testo::ZipSuPiuDischi);
    QTest::newRow("diviso in parti") << "diviso" << strImpossibile << Stringa(Testo::ZipSuPiuDischi);
}

void TestComandiArchivio::eliminaRifiutata()
{
    QFETCH(QString, archivio);
    QFETCH(QString, didascalia);
    QFETCH(QString, testo);

    BancoModifica prova;
    if (archivio == QStringLiteral("sola lettura")) {
        QVERIFY(prova.Crea(VociAlbero()));
        // Set on the document after opening, so the refusal has to come from the state the
        // document holds.
        prova.Doc().ImpostaAttributi(CKerboDoc::AttributoSolaLettura);
    } else if (archivio == QStringLiteral("più dischetti")) {
        ArchivioProva::Scrivi(prova.strPercorso, UltimoDiscoVuoto());
        QVERIFY(prova.Apri());
        // Makes sure that the archive was recognised as the kind this row is about, since both
        // kinds lead to the same message.
        QCOMPARE(prova.Doc().ModoDischi(), zip::MultiDisk::spanned);
    } else {
        if (!CreaDiviso(prova))
            QSKIP("zip is not installed");
        QCOMPARE(prova.Doc().ModoDischi(), zip::MultiDisk::split);
    }
    // Read once the archive is ready, so a later difference can only come from the command.
    const QByteArray prima = ArchivioProva::Leggi(prova.strPercorso);
    VistaListaProva vista(prova.Doc(), true);
    vista.SelezionaTutto();
    prova.ui.addAnswer(QStringLiteral("si"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    // The question comes first even for an archive that cannot be changed, and the refusal only
    // after the yes. This is why an answer is queued and the warning is the second message.
    QCOMPARE(prova.ui.m_aMessaggi.size(), 2);
    VerificaMessaggio(prova.ui.m_aMessaggi.at(1), MessageIcon::Warning, didascalia, testo);
    // The attributes are put back to normal before the file is compared.
    prova.Doc().ImpostaAttributi(CKerboDoc::AttributoNormale);
    QCOMPARE(ArchivioProva::Leggi(prova.strPercorso), prima);
    QCOMPARE(vista.m_nAggiornamentiLista, 0);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

// Names that differ only in case are different files: deleting one row deletes that entry only.
void TestComandiArchivio::eliminaSoloLaVoceScelta()
{
    BancoModifica prova;
    // A search by name that ignores case could hit dup.txt, the first of the three. The distinct
    // contents and the fourth file make each entry a separate one.
    QVERIFY(prova.Crea({{"dup.txt", "1"}, {"DUP.TXT", "2"}, {"Dup.txt", "3"}, {"altro.txt", "4"}}));
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona({"DUP.TXT"});
    prova.ui.addAnswer(QStringLiteral("si"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    QCOMPARE(prova.NomiSulDisco(), (QStringList{"dup.txt", "Dup.txt", "altro.txt"}));
}

// A set split into parts takes no change: the document refuses delete, comments and adding, the
// use cases say so with the multi-disk message, and no part changes.
void TestComandiArchivio::insiemeDivisoNonSiModifica()
{
    BancoModifica prova;
    if (!CreaDiviso(prova))
        QSKIP("zip is not installed");
    QMap<QString, QByteArray> prima;
    // Keeps the bytes of every part under its file name, as a change could touch any of them and
    // not just prova.zip.
    for (const QString& strParte : QDir(prova.cartella.path()).entryList({QStringLiteral("prova.*")}))
        prima.insert(strParte, ArchivioProva::Leggi(prova.cartella.filePath(strParte)));
    // More than two files prove that zip really split the set.
    QVERIFY(prima.size() > 2);

    const QString strNota = prova.cartella.filePath(QStringLiteral("nota.txt"));
    ArchivioProva::Scrivi(strNota, "nota");
    // The document refuses by returning false and shows nothing, which the check after these calls
    // confirms. Telling the user is left to the operations tried next.
    QVERIFY(!prova.Doc().EliminaIndici({0}));
    QVERIFY(!prova.Doc().ImpostaCommentoZip(QStringLiteral("commento")));
    QVERIFY(!prova.Doc().ImpostaCommentoFile(1, QStringLiteral("commento")));
    QVERIFY(!prova.Doc().AggiungiFile({strNota}, false, {}, 6));
    QVERIFY(prova.ui.m_aMessaggi.isEmpty());

    // Called without asking for confirmation, so the refusal is the only message it adds.
    QVERIFY(!COperazioneEliminazione(prova.Doc(), prova.contesto)
                 .Esegui({0}, COperazioneEliminazione::Conferma::NonChiedere));
    COperazioneAggiunta::Richiesta aggiunta;
    aggiunta.aFile = {strNota};
    QVERIFY(!COperazioneAggiunta(prova.Doc(), prova.contesto).Esegui(aggiunta));
    prova.ui.addAnswer(QStringLiteral("testo:commento"));
    QVERIFY(!COperazioneCommento(prova.Doc(), prova.contesto).Esegui(-1, {}));

    // One warning for each of the three operations. The comment's text answer is for a dialog,
    // which is not counted among the messages.
    QCOMPARE(prova.ui.m_aMessaggi.size(), 3);
    for (const MessaggioMostrato& messaggio : prova.ui.m_aMessaggi)
        VerificaMessaggio(messaggio, MessageIcon::Warning, Stringa(Testo::TitoloOperazioneImpossibile),
                          Stringa(Testo::ZipSuPiuDischi));
    // Releases the document before the parts are read again, so anything it might write on closing
    // would be noticed too.
    prova.pDoc.reset();
    for (auto it = prima.cbegin(); it != prima.cend(); ++it)
        QCOMPARE(ArchivioProva::Leggi(prova.cartella.filePath(it.key())), it.value());
}

// Covers a deletion that fails inside the library, after the user has agreed. The command must
// report it, close the document and tell the view, and the file must keep its entries.
void TestComandiArchivio::eliminaErroreDellaLibreria()
{
    BancoModifica prova;
    QVERIFY(ArchivioProva::Crea(prova.strPercorso, VociAlbero()));
    // Opened read-only by the library while the document believes it writable: the delete raises.
    QVERIFY(prova.Apri(zip::OpenMode::readOnly));
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona({"a.txt"});
    prova.ui.addAnswer(QStringLiteral("si"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    QCOMPARE(prova.ui.m_aMessaggi.size(), 2);
    VerificaMessaggio(prova.ui.m_aMessaggi.at(1), MessageIcon::Error, CContestoApplicazione::Didascalia(),
                      QStringLiteral("Impossibile eliminare dallo Zip i Files Selezionati.\n"
                                     "Lo Zip verrà chiuso"));
    // After such an error the document is not kept open, and the view has to be closed with it so
    // that it shows no rows of an archive that is gone.
    QVERIFY(!prova.Doc().ZipAperto());
    QVERIFY(!prova.Doc().ZipAncoraAperto());
    QVERIFY(vista.m_bChiusa);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
    // The file is read anew and must still have all eight entries.
    QCOMPARE(prova.NomiSulDisco().size(), VociAlbero().size());
}

// A row that no longer has an entry must not stop the others: it is reported on its own and the
// rest of the selection is deleted.
void TestComandiArchivio::eliminaRigaSenzaVoce()
{
    BancoModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona({"a.txt", "c.txt"});
    // The rows are older than the archive: c.txt's index no longer exists.
    prova.Doc().EliminaIndici({1});
    prova.ui.addAnswer(QStringLiteral("si"));

    CComandiArchivio(prova.Doc(), vista).Elimina();

    // The question, the error for index 2 and the success message for index 0, in this order.
    QCOMPARE(prova.ui.m_aMessaggi.size(), 3);
    VerificaMessaggio(prova.ui.m_aMessaggi.at(1), MessageIcon::None, CContestoApplicazione::Didascalia(),
                      QStringLiteral("Errore nei file Semplici"));
    VerificaMessaggio(prova.ui.m_aMessaggi.at(2), MessageIcon::None, successo, eliminati);
    // a.txt was deleted through index 0, which still fitted. c.txt was selected too but stays,
    // because its old index led nowhere.
    QCOMPARE(prova.NomiSulDisco(), QStringList{"c.txt"});
}

// verificate is the number of entries the selection covers, with folder entries included: four for
// the whole archive, two for dir and its c.txt.
void TestComandiArchivio::verifica_data()
{
    QTest::addColumn<QStringList>("selezione");
    QTest::addColumn<bool>("danneggia");
    QTest::addColumn<int>("verificate");
    QTest::addColumn<bool>("buone");

    QTest::newRow("niente selezionato, tutte buone") << QStringList{} << false << 4 << true;
    QTest::newRow("niente selezionato, una rotta") << QStringList{} << true << 4 << false;
    // The damaged file lies outside the selection, so the result must be good although the archive
    // as a whole is not.
    QTest::newRow("la cartella senza la rotta") << QStringList{"dir"} << true << 2 << true;
    QTest::newRow("la rotta e la cartella") << QStringList{"rotto.txt", "dir"} << true << 3 << false;
}

void TestComandiArchivio::verifica()
{
    QFETCH(QStringList, selezione);
    QFETCH(bool, danneggia);
    QFETCH(int, verificate);
    QFETCH(bool, buone);

    BancoModifica prova;
    // Level 0 stores this content uncompressed, so its 3000 bytes can be found in the file as they
    // are.
    const QByteArray rotto(3000, 'R');
    QVERIFY(ArchivioProva::Crea(
        prova.strPercorso,
        {{"buono.txt", QByteArray(3000, 'B')}, {"rotto.txt", rotto, {}, 0}, {"dir\\", {}}, {"dir\\c.txt", "ccc"}}));
    // The damage is done before the document opens the archive. Changing one byte in the middle of
    // the data breaks the checksum of rotto.txt but leaves the headers and the other entries
    // readable.
    if (danneggia) {
        QByteArray dati = ArchivioProva::Leggi(prova.strPercorso);
        const qsizetype nPosizione = dati.indexOf(rotto);
        QVERIFY(nPosizione > 0);
        dati[nPosizione + 1500] = 'X';
        ArchivioProva::Scrivi(prova.strPercorso, dati);
    }
    QVERIFY(prova.Apri());
    // Without the name of the subfolder there would be no dir row to select.
    prova.Doc().ImpostaCartellaCorrente({}, {"dir"});
    InterazioneProva interazione;
    prova.Doc().ImpostaInterazione(&interazione);
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona(selezione);

    CComandiArchivio(prova.Doc(), vista).Verifica();

    QCOMPARE(prova.ui.m_aMessaggi.size(), 1);
    // Good archives get a single sentence. Otherwise only the entries that failed are listed, one
    // to a line, and the good ones are not mentioned.
    if (buone)
        VerificaMessaggio(prova.ui.m_aMessaggi.at(0), MessageIcon::Information, didascaliaVerifica,
                          QStringLiteral("I file sono perfettamente conservati nello Zip"));
    else
        VerificaMessaggio(prova.ui.m_aMessaggi.at(0), MessageIcon::Error, didascaliaVerifica,
                          QStringLiteral("Risultato \nrotto.txt  -  ") + illeggibile + QStringLiteral("\r\n"));
    // The progress ends on every byte tested.
    QCOMPARE(interazione.nUltimiFatti, interazione.nUltimoTotale);
    // A loose lower bound, since the total is in bytes and not in entries; it mainly rules out a
    // total of zero.
    QVERIFY(interazione.nUltimoTotale >= verificate);
    QCOMPARE(prova.contesto.m_nAzzeramenti, 1);
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
}

void TestComandiArchivio::verificaSenzaPassword()
{
    // The test hands the library no password: encrypted entries of a fresh document fail.
    BancoModifica prova;
    QVERIFY(ArchivioProva::Crea(prova.strPercorso, {{"segreto.txt", "dati"}, {"altro.txt", "altri"}},
                                QStringLiteral("pw")));
    QVERIFY(prova.Apri());
    // The document knows the right password, and the entries are still reported as unreadable.
    prova.Doc().ImpostaPassword(QStringLiteral("pw"));
    VistaListaProva vista(prova.Doc(), true);

    CComandiArchivio(prova.Doc(), vista).Verifica();

    QCOMPARE(prova.ui.m_aMessaggi.size(), 1);
    // arg replaces every %1 at once, so the same text goes behind both names. With nothing
    // selected both entries are tested.
    VerificaMessaggio(prova.ui.m_aMessaggi.at(0), MessageIcon::Error, didascaliaVerifica,
                      QStringLiteral("Risultato \nsegreto.txt  -  %1\r\naltro.txt  -  %1\r\n").arg(illeggibile));
    // No password is asked for either.
    QCOMPARE(prova.Mostrati(QStringLiteral("dialogo")), QStringList{});
}

// The archive starts with the comment "dello Zip" and with "di c" on docs\c.txt. The last two
// columns are the comments expected afterwards, so an unchanged one shows that the other was
// edited. An answer beginning with "testo:" types what follows it, and "annulla" cancels.
void TestComandiArchivio::commento_data()
{
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QStringList>("selezione");
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("soggetto");
    QTest::addColumn<QString>("commentoZip");
    QTest::addColumn<QString>("commentoVoce");  // of docs\c.txt

    QTest::newRow("niente selezionato: lo Zip") << "" << QStringList{} << "testo:Nuovo commento\nsu due righe"
                                                << "Tutto lo Zip"
                                                << "Nuovo commento\nsu due righe"
                                                << "di c";
    QTest::newRow("un file: il suo commento") << "docs\\" << QStringList{"c.txt"} << "testo:Commento di c"
                                              << "docs\\c.txt"
                                              << "dello Zip"
                                              << "Commento di c";
    // An entry's comment is edited only when exactly one file is selected; two rows fall back to
    // the Zip.
    QTest::newRow("due righe: lo Zip") << "" << QStringList{"a.txt", "b.txt"} << "testo:Per tutti"
                                       << "Tutto lo Zip"
                                       << "Per tutti"
                                       << "di c";
    // A single folder also leads to the Zip's comment, but the dialog then names no subject.
    QTest::newRow("una cartella: lo Zip senza soggetto") << "" << QStringList{"docs"} << "testo:Dalla cartella"
                                                         << ""
                                                         << "Dalla cartella"
                                                         << "di c";
    // The dialog must open with the present comment in it, or accepting it unchanged would erase
    // the text.
    QTest::newRow("Salva senza cambiare lascia il testo") << "docs\\" << QStringList{"c.txt"} << "ok"
                                                          << "docs\\c.txt"
                                                          << "dello Zip"
                                                          << "di c";
    // An empty text is a valid answer and differs from cancelling: it removes the comment.
    QTest::newRow("un commento vuoto lo toglie") << "" << QStringList{} << "testo:"
                                                 << "Tutto lo Zip"
                                                 << ""
                                                 << "di c";
    QTest::newRow("Annulla non cambia nulla") << "docs\\" << QStringList{"c.txt"} << "annulla"
                                              << "docs\\c.txt"
                                              << "dello Zip"
                                              << "di c";
}

void TestComandiArchivio::commento()
{
    QFETCH(QString, cartella);
    QFETCH(QStringList, selezione);
    QFETCH(QString, risposta);
    QFETCH(QString, soggetto);
    QFETCH(QString, commentoZip);
    QFETCH(QString, commentoVoce);

    BancoModifica prova;
    QList<VoceProva> aVoci = VociAlbero();
    // Index 3 is docs\c.txt in VociAlbero.
    aVoci[3].strCommento = QStringLiteral("di c");
    QVERIFY(prova.Crea(aVoci, QStringLiteral("dello Zip")));
    Naviga(prova.Doc(), cartella);
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona(selezione);
    prova.ui.addAnswer(risposta);

    CComandiArchivio(prova.Doc(), vista).Commento();

    QCOMPARE(prova.ui.shown().size(), 1);
    QCOMPARE(prova.ui.shown().at(0).caption, QStringLiteral("Aggiungi un Commento"));
    QCOMPARE(prova.ui.shown().at(0).text, QStringLiteral("Stai commentando: ") + soggetto);
    // Accepting without a change counts as saved, so the list is refreshed once in that case too.
    const bool bSalvato = risposta != QStringLiteral("annulla");
    QCOMPARE(vista.m_nAggiornamentiLista, bSalvato ? 1 : 0);
    if (bSalvato && cartella == QStringLiteral("docs\\")) {
        // The rebuilt rows show the entry comment in the tree mode.
        const auto riga = std::find_if(vista.m_aRighe.cbegin(), vista.m_aRighe.cend(),
                                       [](const CElementoLista& r) { return r.m_strNome == "c.txt"; });
        QVERIFY(riga != vista.m_aRighe.cend());
        QCOMPARE(riga->m_strCommento, commentoVoce);
    }

    // Opened again, so the comments below come from the file and not from what the document had in
    // memory.
    QVERIFY(prova.Riapri());
    QCOMPARE(prova.Doc().CommentoZip(), commentoZip);
    QCOMPARE(prova.Doc().CommentoFile(3), commentoVoce);
}

// The command only stores the typed password in the document. The archive's entries do not change,
// so the list is not refreshed.
void TestComandiArchivio::password()
{
    BancoModifica prova;
    QVERIFY(prova.Crea({{"a.txt", "a"}}));
    VistaListaProva vista(prova.Doc(), true);
    prova.ui.addAnswer(QStringLiteral("testo:segreta"));

    CComandiArchivio(prova.Doc(), vista).Password();

    QCOMPARE(prova.Mostrati(QStringLiteral("dialogo")), QStringList{QStringLiteral("Password")});
    QCOMPARE(prova.Doc().Password(), QStringLiteral("segreta"));
    QCOMPARE(vista.m_nAggiornamentiLista, 0);
}

// The percentage is the space saved: a stored file has equal sizes and gives 0%. An empty Zip has
// no sizes to compare and is expected to show 100%.
void TestComandiArchivio::proprieta_data()
{
    QTest::addColumn<QList<VoceProva>>("voci");
    QTest::addColumn<QStringList>("selezione");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QStringList>("campi");  // 1061, 1060, 1059, 1058, label 1062, 1057; "" = the path

    QTest::newRow("Zip vuoto") << QList<VoceProva>{} << QStringList{} << "Proprietà dello Zip"
                               << QStringList{"", "0.00 Kb", "0.00 Kb", "100%", "Totale files nello Zip", "0"};
    // Selecting a folder shows the properties of the Zip. The total of 2 includes the folder
    // entry, and 1536 bytes divided by 1024 give 1.50.
    QTest::newRow("un file memorizzato") << QList<VoceProva>{{"docs\\", {}},
                                                             {"docs\\a.bin", QByteArray(1536, 'x'), {}, 0}}
                                         << QStringList{"docs"} << "Proprietà dello Zip"
                                         << QStringList{"", "1.50 Kb", "1.50 Kb", "0%", "Totale files nello Zip", "2"};
    // One selected file gets its own caption, and its modification date in place of the number of
    // files. The word "data" marks where the test fills in that date.
    QTest::newRow("il file selezionato") << QList<VoceProva>{{"a.bin", QByteArray(1536, 'x'), {}, 0}, {"b.txt", "b"}}
                                         << QStringList{"a.bin"} << "Proprietà del File"
                                         << QStringList{"a.bin", "1.50 Kb", "1.50 Kb", "0%", "Data Ultima Modifica",
                                                        "data"};
    // The sizes are added up over the whole archive: 1536 and 512 bytes make 2048, shown as 2.00
    // Kb.
    QTest::newRow("due righe: lo Zip") << QList<VoceProva>{{"a.bin", QByteArray(1536, 'x'), {}, 0},
                                                           {"b.bin", QByteArray(512, 'y'), {}, 0}}
                                       << QStringList{"a.bin", "b.bin"} << "Proprietà dello Zip"
                                       << QStringList{"", "2.00 Kb", "2.00 Kb", "0%", "Totale files nello Zip", "2"};
}

void TestComandiArchivio::proprieta()
{
    QFETCH(QList<VoceProva>, voci);
    QFETCH(QStringList, selezione);
    QFETCH(QString, didascalia);
    QFETCH(QStringList, campi);

    // The decimal point stays a "." whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    BancoModifica prova;
    QVERIFY(prova.Crea(voci));
    prova.Doc().ImpostaCartellaCorrente({}, {"docs"});
    VistaListaProva vista(prova.Doc(), true);
    vista.Seleziona(selezione);
    // The archive's path is known only at run time, so the table leaves it empty.
    if (campi.at(0).isEmpty())
        campi[0] = prova.strPercorso;
    // Taken from the selected row itself, because the date depends on when the archive was made.
    if (campi.at(5) == QStringLiteral("data"))
        campi[5] = vista.RigheSelezionate().at(0).Data();

    CComandiArchivio(prova.Doc(), vista).Proprieta();

    QCOMPARE(prova.ui.shown().size(), 1);
    QCOMPARE(prova.ui.shown().at(0).caption, didascalia);
    // The six values are given to a single arg call, which replaces all markers together; percent
    // signs inside a value such as "100%" are then not mistaken for markers.
    QCOMPARE(prova.ui.shown().at(0).text,
             QStringLiteral("Nome File: %1\nDimensione Originale: %2\nDimensione Compressa: %3\n"
                            "Percentuale di Compressione: %4\n%5: %6")
                 .arg(campi.at(0), campi.at(1), campi.at(2), campi.at(3), campi.at(4), campi.at(5)));
    // The default locale belongs to the whole process, so it is set back for whatever runs next.
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(TestComandiArchivio)
#include "tst_comandi_archivio.moc"
