// Damaged archives through the use cases the front ends start: opening one from its entries' own
// headers, what is said about it, extracting and testing its entries, the changes it refuses, and
// "Ripara" with its copy, its questions and its report. The issue's three damaged 153-file
// archives end it, with the peer tools as judges of the copies.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CComandoAutoestraente.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "COperazioneApertura.h"
#include "COperazioneEliminazione.h"
#include "COperazioneEstrazione.h"
#include "COperazioneRiparazione.h"
#include "COperazioneVerifica.h"
#include "RecoveryTestSupport.h"
#include "StringTable.h"
#include "ZipTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Four stored entries of 300 bytes, "a.txt" to "d.txt".
QList<VoceProva> Voci()
{
    // Each entry's data is the first letter of its name repeated 300 times, so "b.txt" holds 300
    // times 'b'. The tests rely on this link: they rebuild the expected data from the name alone,
    // so changing one side means changing the other.
    QList<VoceProva> aVoci;
    for (const char c : {'a', 'b', 'c', 'd'})
        aVoci << VoceProva(QStringLiteral("%1.txt").arg(c), QByteArray(300, c), {}, 0);
    return aVoci;
}

// The kinds of damage Danneggia can do. The first three leave entries that can be read back; the
// last two give files that must not open at all.
enum class Danno { DirectoryTagliata, TagliatoNelTerzo, DirectoryAzzerata, NonZip, NienteDaLeggere };

// Works on a healthy archive held in memory and returns the damaged bytes. The directory is looked
// up before the switch, so even the two kinds that ignore "sano" need a real archive passed in.
QByteArray Danneggia(const QByteArray& sano, Danno danno)
{
    const qsizetype nDirectory = RecoveryTestSupport::directoryOffset(sano);
    switch (danno) {
    case Danno::DirectoryTagliata:
        // Keeps the four whole entries and drops everything from the directory on, the end record
        // included.
        return sano.left(nDirectory);
    case Danno::TagliatoNelTerzo:
        // Index 2 is the third entry. The cut falls 100 bytes after the start of its header, so
        // fewer than 100 of its 300 data bytes remain. "a.txt" and "b.txt" stay whole, "c.txt" is
        // cut short, and "d.txt" leaves no trace: that is why the tests expect two files found and
        // one lost, not two.
        return sano.left(RecoveryTestSupport::localHeaders(sano).at(2) + 100);
    case Danno::DirectoryAzzerata:
        return RecoveryTestSupport::directoryZeroed(sano);
    case Danno::NonZip:
        return "solo testo, niente zip";
    // The lengths 4 and 18 are given by hand because the data holds zero bytes, at which a plain C
    // string would end. Together they make the 22 bytes of an end record without a comment.
    case Danno::NienteDaLeggere:
        // An end record that points nowhere, and no entry anywhere.
        return QByteArray("PK\x05\x06", 4) + QByteArray("\0\0\0\0\x01\0\x01\0\x2e\0\0\0\xff\xff\0\0\0\0", 18);
    }
    // No named value gets here; the switch has no default, and this gives the function a result on
    // every path.
    return {};
}

// Maps each file below the folder, by its path relative to it, to its bytes. Hidden files are
// included, so a stray one makes a comparison fail. Folders themselves are not listed, and the
// map's sorted keys can be compared with an alphabetical list.
QMap<QString, QByteArray> Contenuto(const QString& strCartella)
{
    QMap<QString, QByteArray> contenuto;
    QDirIterator it(strCartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strFile = it.next();
        contenuto.insert(QDir(strCartella).relativeFilePath(strFile), ArchivioProva::Leggi(strFile));
    }
    return contenuto;
}

// The bench a test row works on, built anew each time so that no dialog, answer or file passes
// from one row to the next. Members are destroyed in reverse order: "doc" goes before "cartella",
// so the document is gone when the folder is deleted from disk.
struct BancoRecupero {
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    CKerboDoc doc;

    // Percorso reads "cartella", which is already built when the body runs. The temporary folder
    // is kept inside it but outside "archivio", whose exact contents the tests check.
    BancoRecupero() { contesto.ImpostaCartellaTemporanea(Percorso(QStringLiteral("temp"))); }
    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }
    // The damaged archive, alone in its folder.
    QString Zip() const { return Percorso(QStringLiteral("archivio/danneggiato.zip")); }
    // The copy's name is written out here and not asked of NomeRiparato, so the tests compare the
    // operation with an independent value.
    QString Copia() const { return Percorso(QStringLiteral("archivio/danneggiato (riparato).zip")); }
    QString Cartella() const { return Percorso(QStringLiteral("archivio")); }

    // Writes the healthy archive one level above "archivio", then its damaged version at Zip().
    // The healthy one must stay out of that folder, or the listings that expect "danneggiato.zip"
    // alone would fail. False means that the healthy archive could not be created.
    bool Prepara(Danno danno)
    {
        const QString strSano = Percorso(QStringLiteral("sano.zip"));
        if (!ArchivioProva::Crea(strSano, Voci()))
            return false;
        ArchivioProva::Scrivi(Zip(), Danneggia(ArchivioProva::Leggi(strSano), danno));
        return true;
    }
    // The dialogs of one kind, in the order they were shown; other kinds are passed over, so a
    // count taken here says nothing about them.
    QList<platform::ShownDialog> Mostrati(const QString& strTipo) const
    {
        QList<platform::ShownDialog> aMostrati;
        for (const platform::ShownDialog& mostrato : ambiente.ui.shown())
            if (mostrato.kind == strTipo)
                aMostrati << mostrato;
        return aMostrati;
    }
};

}  // namespace

// Qt Test runs each slot that has a "_data" partner once per row, and the others once. The column
// names and types given there must match the QFETCH lines of the test.
class TestRecupero : public QObject {
    Q_OBJECT

private slots:
    void apertura_data();
    void apertura();
    void nonApribile_data();
    void nonApribile();
    void modificheRifiutate_data();
    void modificheRifiutate();
    void riparazione_data();
    void riparazione();
    void copiaGiaPresente_data();
    void copiaGiaPresente();
    void cartellaNonScrivibile();
    void nomeRiparato_data();
    void nomeRiparato();
    void cifreDellIssue();
};

void TestRecupero::apertura_data()
{
    QTest::addColumn<Danno>("danno");
    QTest::addColumn<QStringList>("trovati");
    QTest::addColumn<QString>("messaggio");  // @: the archive's path
    QTest::newRow("directory tagliata via")
        << Danno::DirectoryTagliata << QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}
        << "Lo Zip \"@\" è danneggiato: manca la sua directory centrale (il file è stato troncato, per esempio da uno "
           "scaricamento interrotto).\nSono stati trovati 4 file integri, che si possono estrarre e verificare; lo Zip "
           "si può solo leggere.\n\n\"Ripara\" ne scrive una copia riparata accanto all'originale.";
    // The message names only "c.txt" as lost: with the directory gone, nothing in the file still
    // tells of "d.txt".
    QTest::newRow("tagliato nel terzo file")
        << Danno::TagliatoNelTerzo << QStringList{"a.txt", "b.txt"}
        << "Lo Zip \"@\" è danneggiato: manca la sua directory centrale (il file è stato troncato, per esempio da uno "
           "scaricamento interrotto).\nSono stati trovati 2 file integri, che si possono estrarre e verificare; lo Zip "
           "si può solo leggere.\n\n1 file è andato perso:\nc.txt  -  lo Zip finisce prima della fine dei suoi "
           "dati\n\n\"Ripara\" ne scrive una copia riparata accanto all'originale.";
    // Here the directory's place is still in the file but its content is not usable, so the
    // message says "danneggiata" where the two rows above say "manca".
    QTest::newRow("directory azzerata")
        << Danno::DirectoryAzzerata << QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}
        << "Lo Zip \"@\" è danneggiato: la sua directory centrale è danneggiata.\nSono stati trovati 4 file integri, "
           "che si possono estrarre e verificare; lo Zip si può solo leggere.\n\n\"Ripara\" ne scrive una copia "
           "riparata accanto all'originale.";
}

// A file of the hard disk that lost its directory opens read-only on the entries found, with no
// question about floppies: a front end without a window says what is wrong and what was found,
// extraction and test work on those entries, and the file stays as it was.
void TestRecupero::apertura()
{
    QFETCH(Danno, danno);
    QFETCH(QStringList, trovati);
    QFETCH(QString, messaggio);
    BancoRecupero banco;
    QVERIFY(banco.Prepara(danno));
    // Taken before the opening, so that a change made by any later step, the opening included,
    // shows in the comparison at the end.
    const QByteArray prima = ArchivioProva::Leggi(banco.Zip());

    QVERIFY(COperazioneApertura::ApriDocumento(banco.doc, banco.contesto, banco.Zip()));
    QVERIFY(banco.doc.ZipAperto());
    QVERIFY(banco.doc.Recuperato());
    QVERIFY(banco.doc.SolaLettura());
    QStringList aNomi;
    for (int i = 0; i < banco.doc.NumeroFile(); ++i)
        aNomi << banco.doc.NomeVoce(i);
    QCOMPARE(aNomi, trovati);
    const auto aMessaggi = banco.Mostrati(QStringLiteral("messaggio"));
    QCOMPARE(aMessaggi.size(), 1);
    QCOMPARE(aMessaggi.first().icon, platform::MessageIcon::Warning);
    QCOMPARE(aMessaggi.first().text, messaggio.replace('@', banco.Zip()));

    // No archive is named in the request: the extraction works on the document already open.
    // cifreDellIssue goes the other way and lets the extraction open the archive.
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = banco.Percorso(QStringLiteral("uscita"));
    richiesta.rapporto = COperazioneEstrazione::Rapporto::Fallimenti;
    QVERIFY(COperazioneEstrazione(banco.doc, banco.contesto).Esegui(richiesta).Riuscita());
    const QMap<QString, QByteArray> estratti = Contenuto(richiesta.strDestinazione);
    // The names must match exactly, so a half-written "c.txt" left by the cut archive would fail
    // here as a third key.
    QCOMPARE(estratti.keys(), trovati);
    for (auto it = estratti.cbegin(); it != estratti.cend(); ++it)
        QCOMPARE(it.value(), QByteArray(300, it.key().at(0).toLatin1()));
    QVERIFY(COperazioneVerifica(banco.doc, banco.contesto).Esegui({}, {}).Riuscita());

    // The document is closed first, so the two checks below also cover whatever closing does to
    // the file and its folder.
    banco.doc.Chiudi();
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), prima);
    QCOMPARE(QDir(banco.Cartella()).entryList(QDir::Files | QDir::Hidden), QStringList{"danneggiato.zip"});
}

void TestRecupero::nonApribile_data()
{
    QTest::addColumn<Danno>("danno");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("non uno zip") << Danno::NonZip << "Il file \"@\" non è uno Zip e non può essere aperto.";
    QTest::newRow("niente da leggere") << Danno::NienteDaLeggere
                                       << "Lo Zip \"@\" è danneggiato: la sua directory centrale è danneggiata, e non "
                                          "contiene nessun file che si possa leggere.";
}

// Said once, by name, and nothing is opened.
void TestRecupero::nonApribile()
{
    QFETCH(Danno, danno);
    QFETCH(QString, messaggio);
    BancoRecupero banco;
    QVERIFY(banco.Prepara(danno));
    QVERIFY(!COperazioneApertura::ApriDocumento(banco.doc, banco.contesto, banco.Zip()));
    QVERIFY(!banco.doc.ZipAperto());
    // Counts dialogs of every kind, so a question asked before the error would fail the test too.
    QCOMPARE(banco.ambiente.ui.shown().size(), 1);
    QCOMPARE(banco.ambiente.ui.shown().first().icon, platform::MessageIcon::Error);
    QCOMPARE(banco.ambiente.ui.shown().first().text, messaggio.replace('@', banco.Zip()));
}

void TestRecupero::modificheRifiutate_data()
{
    QTest::addColumn<QString>("operazione");
    // The number of the caption's text in StringTable::kerbo(); the body of the refusal is the
    // same for all three operations.
    QTest::addColumn<int>("didascalia");
    QTest::newRow("eliminazione") << "eliminazione" << 61279;
    QTest::newRow("aggiunta") << "aggiunta" << 61279;
    // The program would carry the damaged archive.
    QTest::newRow("autoestraente") << "autoestraente" << 61271;
}

// A damaged archive takes no change: the refusal says why and what to do instead.
void TestRecupero::modificheRifiutate()
{
    QFETCH(QString, operazione);
    QFETCH(int, didascalia);
    BancoRecupero banco;
    QVERIFY(banco.Prepara(Danno::DirectoryTagliata));
    QVERIFY(COperazioneApertura::ApriDocumento(banco.doc, banco.contesto, banco.Zip()));
    const QByteArray prima = ArchivioProva::Leggi(banco.Zip());
    // Opening the damaged archive has already shown its own warning. Counting from here lets the
    // test require exactly one more dialog, the refusal.
    const qsizetype nMostrati = banco.ambiente.ui.shown().size();
    if (operazione == "eliminazione") {
        // NonChiedere keeps a confirmation question from being mixed up with the refusal in the
        // count.
        COperazioneEliminazione(banco.doc, banco.contesto).Esegui({0}, COperazioneEliminazione::Conferma::NonChiedere);
    } else if (operazione == "autoestraente") {
        QVERIFY(!CComandoAutoestraente(banco.doc).Esegui());
    } else {
        // A real file to add, so that the refusal cannot come from a missing source. It lies
        // outside "archivio", whose listing is checked below.
        ArchivioProva::Scrivi(banco.Percorso(QStringLiteral("nuovo.txt")), "nuovo");
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.aFile = {banco.Percorso(QStringLiteral("nuovo.txt"))};
        COperazioneAggiunta(banco.doc, banco.contesto).Esegui(richiesta);
    }
    QCOMPARE(banco.ambiente.ui.shown().size(), nMostrati + 1);
    const platform::ShownDialog& rifiuto = banco.ambiente.ui.shown().last();
    QCOMPARE(rifiuto.caption, StringTable::kerbo().text(didascalia));
    QCOMPARE(rifiuto.text, QStringLiteral("Lo Zip attualmente aperto è danneggiato e si può solo leggere.\nPer "
                                          "modificarlo usa \"Ripara\" nel menu Zip e apri la copia riparata."));
    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), prima);
    QCOMPARE(QDir(banco.Cartella()).entryList(QDir::Files | QDir::Hidden), QStringList{"danneggiato.zip"});
    // The document's own list must be untouched as well: a deletion let through would leave 3
    // entries, an addition 5.
    QCOMPARE(banco.doc.NumeroFile(), 4);
}

void TestRecupero::riparazione_data()
{
    QTest::addColumn<Danno>("danno");
    QTest::addColumn<bool>("bAperto");  // the document holds the archive as read back already
    QTest::addColumn<QStringList>("salvati");
    QTest::addColumn<QString>("rapporto");  // @: the copy's path
    // Shared by two rows: the report must be the same whether the archive was closed or already
    // open in the document.
    const QString strTutti =
        "Lo Zip riparato è stato scritto in \"@\".\nSono stati salvati 4 file: nessun file è andato perso.\n\nFile "
        "salvati:\n  a.txt\n  b.txt\n  c.txt\n  d.txt";
    QTest::newRow("directory azzerata") << Danno::DirectoryAzzerata << false
                                        << QStringList{"a.txt", "b.txt", "c.txt", "d.txt"} << strTutti;
    QTest::newRow("già aperto nella finestra")
        << Danno::DirectoryTagliata << true << QStringList{"a.txt", "b.txt", "c.txt", "d.txt"} << strTutti;
    QTest::newRow("tagliato nel terzo file")
        << Danno::TagliatoNelTerzo << false << QStringList{"a.txt", "b.txt"}
        << "Lo Zip riparato è stato scritto in \"@\".\nSono stati salvati 2 file; 1 file è andato perso.\n\nFile "
           "salvati:\n  a.txt\n  b.txt\n\nFile persi:\n  c.txt  -  lo Zip finisce prima della fine dei suoi dati";
}

// The copy beside the archive holds every entry found, each byte for byte, passes the peers, and
// the report names what was saved and what was lost; the damaged file is never touched.
void TestRecupero::riparazione()
{
    QFETCH(Danno, danno);
    QFETCH(bool, bAperto);
    QFETCH(QStringList, salvati);
    QFETCH(QString, rapporto);
    BancoRecupero banco;
    QVERIFY(banco.Prepara(danno));
    const QByteArray prima = ArchivioProva::Leggi(banco.Zip());
    if (bAperto)
        QVERIFY(COperazioneApertura::ApriDocumento(banco.doc, banco.contesto, banco.Zip()));
    // With "bAperto" the opening has already shown its warning. The mid() below drops it, so that
    // just the dialogs of the repair are judged.
    const qsizetype nPrima = banco.ambiente.ui.shown().size();

    COperazioneRiparazione riparazione(banco.doc, banco.contesto);
    QVERIFY(riparazione.Esegui({banco.Zip()}));
    QCOMPARE(riparazione.Copia(), banco.Copia());
    QCOMPARE(riparazione.Esito().Fatti(), salvati);
    const auto aDialoghi = banco.ambiente.ui.shown().mid(nPrima);
    // One dialog, the report: no copy existed before, so there is nothing to ask.
    QCOMPARE(aDialoghi.size(), 1);
    QCOMPARE(aDialoghi.first().caption, QStringLiteral("Ripara"));
    QCOMPARE(aDialoghi.first().text, rapporto.replace('@', banco.Copia()));

    QCOMPARE(ArchivioProva::Leggi(banco.Zip()), prima);
    const QMap<QString, QByteArray> copiati = RecoveryTestSupport::filesOf(banco.Copia());
    QCOMPARE(copiati.keys(), salvati);
    for (auto it = copiati.cbegin(); it != copiati.cend(); ++it)
        QCOMPARE(it.value(), QByteArray(300, it.key().at(0).toLatin1()));
    // An empty verdict means that no peer tool complained; otherwise its text becomes the failure
    // message.
    const QString strGiudizio = RecoveryTestSupport::peerVerdict(banco.Copia());
    QVERIFY2(strGiudizio.isEmpty(), qPrintable(strGiudizio));
    // Nothing else beside them: no copy left halfway.
    QCOMPARE(QDir(banco.Cartella()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"danneggiato (riparato).zip", "danneggiato.zip"}));
    // Repairing an archive the document already holds leaves that document open and still marked
    // as recovered; it does not move on to the copy.
    if (bAperto)
        QVERIFY(banco.doc.Recuperato() && banco.doc.ZipAperto());
}

void TestRecupero::copiaGiaPresente_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::newRow("sostituita") << "si";
    QTest::newRow("tenuta") << "no";
}

// A file of the copy's name is replaced only when the person says so.
void TestRecupero::copiaGiaPresente()
{
    QFETCH(QString, risposta);
    BancoRecupero banco;
    QVERIFY(banco.Prepara(Danno::DirectoryTagliata));
    // Not an archive on purpose: these bytes can only be found later if the old file was kept.
    ArchivioProva::Scrivi(banco.Copia(), "vecchio");
    // The answer is queued before Esegui, because the question is asked and answered inside that
    // call.
    banco.ambiente.ui.addAnswer(risposta);
    COperazioneRiparazione riparazione(banco.doc, banco.contesto);
    // A "no" makes Esegui return false, since no copy was written.
    QCOMPARE(riparazione.Esegui({banco.Zip()}), risposta == "si");
    // The document was not opened beforehand, so the first dialog recorded is the question itself,
    // ahead of any report.
    QCOMPARE(banco.ambiente.ui.shown().first().text,
             "Il file " + banco.Copia() + " esiste già : vuoi sovrascriverlo ?");
    if (risposta == "si")
        QCOMPARE(RecoveryTestSupport::filesOf(banco.Copia()).size(), 4);
    else
        QCOMPARE(ArchivioProva::Leggi(banco.Copia()), QByteArray("vecchio"));
}

// An archive in a folder this user cannot write (a CD, another user's folder): the copy goes where
// the person says.
void TestRecupero::cartellaNonScrivibile()
{
    if (::geteuid() == 0)
        QSKIP("root writes into any folder; run as another user");
    BancoRecupero banco;
    QVERIFY(banco.Prepara(Danno::DirectoryTagliata));
    // The owner may still enter the folder and read the archive, but cannot create the copy there.
    QVERIFY(QFile::setPermissions(banco.Cartella(), QFile::ReadOwner | QFile::ExeOwner));
    const QString strAltrove = banco.Percorso(QStringLiteral("salvato.zip"));
    banco.ambiente.ui.addAnswer("percorso:" + strAltrove);
    COperazioneRiparazione riparazione(banco.doc, banco.contesto);
    // The result is kept and checked only after the permissions are back. A failing QVERIFY
    // returns at once, and the folder would then stay unwritable and QTemporaryDir could not empty
    // it.
    const bool bRiparato = riparazione.Esegui({banco.Zip()});
    QFile::setPermissions(banco.Cartella(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(bRiparato);
    // The first thing shown is the request for a place to save, not an error about the folder.
    QCOMPARE(banco.ambiente.ui.shown().first().kind, QStringLiteral("salva-file"));
    QCOMPARE(riparazione.Copia(), strAltrove);
    QCOMPARE(RecoveryTestSupport::filesOf(strAltrove).size(), 4);
}

void TestRecupero::nomeRiparato_data()
{
    QTest::addColumn<QString>("archivio");
    QTest::addColumn<QString>("copia");
    QTest::newRow("zip") << "/a/b/x.zip"
                         << "/a/b/x (riparato).zip";
    QTest::newRow("maiuscole") << "/a/x.ZIP"
                               << "/a/x (riparato).zip";
    // Only the last suffix is taken off: "x.v2.zip" keeps its ".v2".
    QTest::newRow("due punti") << "/a/x.v2.zip"
                               << "/a/x.v2 (riparato).zip";
    // The copy of a self-extracting program is named as a plain Zip, whatever the suffix of the
    // source.
    QTest::newRow("autoestraente") << "/a/x.exe"
                                   << "/a/x (riparato).zip";
    QTest::newRow("senza estensione") << "/a/dati"
                                      << "/a/dati (riparato).zip";
}

void TestRecupero::nomeRiparato()
{
    QFETCH(QString, archivio);
    QFETCH(QString, copia);
    QCOMPARE(COperazioneRiparazione::NomeRiparato(archivio), copia);
}

// The three damaged copies of one 153-file archive of the issue, cut at 60 %, its directory
// zeroed, five bytes hit in entry data: the verbs' extraction writes at least every good file
// zip -FF saves (153 and 148 for the last two), none of them wrong, and "Ripara" writes copies
// every peer reads with those files. The data hit opens the ordinary way (its directory is
// sound) and stays so.
void TestRecupero::cifreDellIssue()
{
    if (ZipTestSupport::tool("zip").isEmpty() || ZipTestSupport::tool("unzip").isEmpty())
        QSKIP("zip and unzip are not installed");
    QTemporaryDir lavoro;
    const QMap<QString, QByteArray> vero =
        RecoveryTestSupport::filesOnly(RecoveryTestSupport::makeTree(lavoro.filePath("albero"), 148, 3));
    // The expected numbers below rest on this count: 153 with every file good, 148 when five are
    // hit.
    QCOMPARE(vero.size(), 153);
    const QString strSano = lavoro.filePath("153.zip");
    // The "-n .dat" option makes zip store files with that suffix without compressing them.
    QCOMPARE(ZipTestSupport::run(ZipTestSupport::tool("zip"), {"-qr", "-n", ".dat", strSano, "albero"},
                                 lavoro.filePath("albero"))
                 .exitCode,
             0);
    const QByteArray sano = ArchivioProva::Leggi(strSano);
    // One damaged archive and what to expect of it. "bDirectorySana" decides both whether the
    // document must be marked as recovered and how many failures the extraction must report.
    struct Caso {
        const char* nome;
        QByteArray danneggiato;
        bool bDirectorySana;
        int nAttesi;  // the good files there are to save; -1: as many as zip -FF saves
    };
    const QList<Caso> aCasi = {{"tagliato al 60 %", RecoveryTestSupport::cutAt(sano, 0.60), false, -1},
                               {"directory azzerata", RecoveryTestSupport::directoryZeroed(sano), false, 153},
                               {"dati colpiti", RecoveryTestSupport::dataHit(sano, 5, 3), true, 148}};
    // The bench objects are new in each round but the "lavoro" folder is shared, so what one round
    // writes there must be removed or overwritten before the next counts files.
    for (const Caso& caso : aCasi) {
        AmbienteProva ambiente;
        CContestoApplicazione contesto;
        const QString strZip = lavoro.filePath(QStringLiteral("danneggiato.zip"));
        ArchivioProva::Scrivi(strZip, caso.danneggiato);
        // What zip -FF saves, as unzip reads its copy back (bad entries left out).
        const QString strFF = RecoveryTestSupport::fixedByZip(strZip, lavoro.filePath("ff.zip"));
        // Files left by the round before would be counted as saved by zip and raise the minimum
        // asked of the program.
        QDir(lavoro.filePath("ff")).removeRecursively();
        // The exit code is not checked: unzip reports an error as soon as one entry is bad, and
        // here bad entries are expected. "-o" keeps it from stopping to ask about overwriting.
        ZipTestSupport::run(ZipTestSupport::tool("unzip"), {"-qq", "-o", strFF, "-d", lavoro.filePath("ff")});
        const qsizetype nAlmeno =
            RecoveryTestSupport::saved(ZipTestSupport::treeContents(lavoro.filePath("ff")), vero).size();
        qInfo("%s: zip -FF saves %lld", caso.nome, qlonglong(nAlmeno));
        // With a minimum of zero the comparisons below would pass without any file being saved.
        QVERIFY(nAlmeno > 0);
        const QString strUscita = lavoro.filePath(QStringLiteral("uscita"));
        QDir(strUscita).removeRecursively();
        CKerboDoc doc;
        COperazioneEstrazione::Richiesta richiesta;
        richiesta.strArchivio = strZip;
        richiesta.strDestinazione = strUscita;
        richiesta.rapporto = COperazioneEstrazione::Rapporto::Fallimenti;
        // The outcome is kept and not required to be a success, because the archive with hit data
        // must report its bad entries.
        const CEsitoOperazione esito = COperazioneEstrazione(doc, contesto).Esegui(richiesta);
        QCOMPARE(doc.Recuperato(), !caso.bDirectorySana);
        const QMap<QString, QByteArray> estratti = Contenuto(strUscita);
        int nGiusti = 0;
        for (auto it = estratti.cbegin(); it != estratti.cend(); ++it) {
            // A name unknown to "vero" yields an empty value, so a file with data under a wrong
            // name fails here just like one with wrong bytes.
            QVERIFY2(vero.value(it.key()) == it.value(), qPrintable(it.key()));
            ++nGiusti;
        }
        QVERIFY2(nGiusti >= nAlmeno, qPrintable(QString::number(nGiusti)));
        if (caso.nAttesi >= 0)
            QCOMPARE(nGiusti, caso.nAttesi);
        // Failures are entries that were listed and could not be extracted. With a sound directory
        // all 153 are listed and the five hit ones fail. Without it just the entries found whole
        // are listed, so the cut archive gives 0 although files are missing.
        QCOMPARE(esito.Fallimenti().size(), caso.bDirectorySana ? 5 : 0);

        // The document is the one the extraction has just used, so the repair starts from an
        // archive already read; the check after it makes sure that its state did not change.
        COperazioneRiparazione riparazione(doc, contesto);
        QVERIFY(riparazione.Esegui({strZip}));
        QCOMPARE(doc.Recuperato(), !caso.bDirectorySana);
        const QMap<QString, QByteArray> copiati = RecoveryTestSupport::filesOf(riparazione.Copia());
        int nSalvati = 0;
        for (auto it = copiati.cbegin(); it != copiati.cend(); ++it) {
            // Folder entries end with a slash. "vero" holds files only, so they are left out of
            // the comparison and of the count.
            if (it.key().endsWith('/'))
                continue;
            QVERIFY2(vero.value(it.key()) == it.value(), qPrintable(it.key()));
            ++nSalvati;
        }
        QVERIFY2(nSalvati >= nAlmeno, qPrintable(QString::number(nSalvati)));
        if (caso.nAttesi >= 0)
            QCOMPARE(nSalvati, caso.nAttesi);
        const QString strGiudizio = RecoveryTestSupport::peerVerdict(riparazione.Copia());
        QVERIFY2(strGiudizio.isEmpty(), qPrintable(strGiudizio));
        QCOMPARE(ArchivioProva::Leggi(strZip), caso.danneggiato);
        // The next round uses the same archive name and therefore the same copy name. A copy left
        // here would bring up the question about overwriting, for which no answer is queued.
        QFile::remove(riparazione.Copia());
    }
}

QTEST_MAIN(TestRecupero)
#include "tst_recupero.moc"
