// The verb handlers, in-process: the handler document, the archive operations and the
// questions they ask, answered by script.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CKerboApp.h"
#include "CKerboDoc.h"
#include "CLVRegistro.h"
#include "StringTable.h"
#include "Testi.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the application on one verb line, as the file manager starts it.
QList<platform::ShownDialog> Esegui(AmbienteProva& ambiente, const QString& strRiga)
{
    // Written before the application starts, so that the question about the file association stays
    // away and the dialogs recorded belong to the verb line.
    CLVRegistro impostazioni;
    impostazioni.Open("Software\\Lumvane\\Kerbo\\Impostazioni", true);
    impostazioni.WriteDWORD("NonMostrareAssociazioni", 1);
    CKerboApp app({strRiga});
    app.InitInstance();
    app.ExitInstance();
    // The record includes sounds as well as dialogs, so callers that care about messages pass it
    // through Messaggi.
    return ambiente.ui.shown();
}

// Lists files with "/" between folders, relative to strCartella. Folders are not listed, so an
// empty one needs its own check; hidden files are, so leftovers with a dot name show up too.
QStringList File(const QString& strCartella)
{
    QStringList aFile;
    QDir radice(strCartella);
    QDirIterator it(strCartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        aFile << radice.relativeFilePath(it.next());
    // The iterator promises no order; sorting lets callers compare against a fixed list.
    aFile.sort();
    return aFile;
}

// What a file of the hard disk that is no ZIP gets instead of the floppy's retry question.
QString NonZip(const QString& strPercorso)
{
    return "Kerbo|Il file \"" + strPercorso + "\" non è uno Zip e non può essere aperto.";
}

// Gives each dialog as "caption|text" and drops the sounds. Dialogs for choosing a file or folder
// stay in, so an empty result means that nothing was asked or said.
QStringList Messaggi(const QList<platform::ShownDialog>& aMostrati)
{
    QStringList aTesti;
    for (const auto& mostrato : aMostrati)
        if (mostrato.kind != "suono")
            aTesti << mostrato.caption + "|" + mostrato.text;
    return aTesti;
}

// An application whose floppy moves only record the document they are handed.
class AppSpostamenti : public CKerboApp {
public:
    AppSpostamenti(const QString& strRiga, bool bRiesce) : CKerboApp({strRiga}), m_bRiesce(bRiesce) {}
    bool SpostaSuFloppy(CKerboDoc& doc) override { return Registra(QStringLiteral("su floppy"), doc); }
    bool SpostaSuDisco(CKerboDoc& doc) override { return Registra(QStringLiteral("su disco"), doc); }

    QStringList m_aSpostamenti;

private:
    // Notes the state of the document at the moment of the call, since it may be closed later: "su
    // floppy /tmp/d/buono.zip aperto", for example. Nothing is moved.
    bool Registra(const QString& strVerso, CKerboDoc& doc)
    {
        m_aSpostamenti << strVerso + QLatin1Char(' ') + doc.Percorso() + (doc.ZipAperto() ? " aperto" : " chiuso");
        return m_bRiesce;
    }
    // The result both moves report, fixed in the constructor; spostamenti checks that it reaches
    // the exit status.
    bool m_bRiesce;
};

}  // namespace

// The tests and their rows share one temporary folder, so what one leaves is there for the next.
// Each test therefore uses its own names or writes its archives anew, and takes a separate
// QTemporaryDir where it must list a whole folder.
class TestVerbi : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

private slots:
    // Each row gives the entry names of an archive and the deepest folder that holds all its
    // files, written with backslashes and without a trailing one; empty when there is none.
    void cartellaComune_data()
    {
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QString>("comune");
        QTest::newRow("proj") << QStringList{"proj\\src\\a.c", "proj\\doc\\b.txt"} << "proj";
        // readme.txt lies in no folder, so nothing is common even though the other two files share
        // proj.
        QTest::newRow("con un file alla radice")
            << QStringList{"proj\\src\\a.c", "proj\\doc\\b.txt", "readme.txt"} << "";
        // Two folders on Linux: sharing one would put the second one's files where the first's go.
        QTest::newRow("maiuscole diverse") << QStringList{"proj\\a.c", "PROJ\\b.c"} << "";
        QTest::newRow("due livelli") << QStringList{"a\\b\\f.txt", "a\\b\\c\\g.txt"} << "a\\b";
        // Folders compare by whole names: "doc" begins both paths as text, but it is not a folder
        // of the second.
        QTest::newRow("doc non è docs") << QStringList{"doc\\a.txt", "docs\\b.txt"} << "";
        QTest::newRow("solo cartelle") << QStringList{"a\\", "a\\b\\"} << "";
        // The folder entry "x\" has no say. The files lie in p\q and in p, which leaves p;
        // counting "x\" would leave nothing.
        QTest::newRow("cartelle ignorate") << QStringList{"x\\", "p\\q\\a.txt", "p\\b.txt"} << "p";
        QTest::newRow("un solo file") << QStringList{"p\\q\\a.txt"} << "p\\q";
    }
    void cartellaComune()
    {
        QFETCH(QStringList, nomi);
        QFETCH(QString, comune);
        QList<VoceProva> aVoci;
        // A trailing backslash marks a folder entry, which gets no content; the others get one
        // byte.
        for (const QString& strNome : nomi)
            aVoci << VoceProva(strNome, strNome.endsWith('\\') ? QByteArray() : QByteArray("x"));
        QVERIFY(ArchivioProva::Crea(Percorso("comune.zip"), aVoci));
        CKerboDoc doc;
        QCOMPARE(doc.ApriZip(Percorso("comune.zip"), zip::OpenMode::readOnly), int(CKerboDoc::Aperto));
        QCOMPARE(CKerboApp::CartellaComune(doc), comune);
    }

    void estrai()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("e.zip"), {{"a.txt", "uno"}, {"d\\b.txt", "due"}, {"vuota\\"}}));
        const QString strDestinazione = Percorso("estratti");
        // A verb line is the verb and its fields, each closed by "?": here the destination and
        // then the archive.
        const auto aMostrati = Esegui(ambiente, "?Estrai?" + strDestinazione + "?" + Percorso("e.zip") + "?");
        QCOMPARE(File(strDestinazione), (QStringList{"a.txt", "d/b.txt"}));
        QVERIFY(QFileInfo(strDestinazione + "/vuota").isDir());  // an empty folder comes back
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/d/b.txt"), QByteArray("due"));
        QCOMPARE(Messaggi(aMostrati), QStringList{});
        // Messaggi has dropped it, but the run ends with a sound, which is the last thing
        // recorded.
        QCOMPARE(aMostrati.last().kind, QString("suono"));
    }

    void estraiChiedePrimaDiSostituire()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("s.zip"), {{"a.txt", "nuovo"}, {"b.txt", "nuovo"}}));
        const QString strDestinazione = Percorso("sostituzione");
        ArchivioProva::Scrivi(strDestinazione + "/a.txt", "vecchio");
        ArchivioProva::Scrivi(strDestinazione + "/b.txt", "vecchio");
        // Answers are used up in the order they are added, and the questions follow the order of
        // the entries: "no" goes to a.txt, "si" to b.txt.
        ambiente.ui.addAnswer("no");
        ambiente.ui.addAnswer("si");
        const auto aMostrati = Esegui(ambiente, "?EstraiPath?" + strDestinazione + "?" + Percorso("s.zip") + "?");
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/a.txt"), QByteArray("vecchio"));
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/b.txt"), QByteArray("nuovo"));
        const QStringList aMessaggi = Messaggi(aMostrati);
        // One question for each file already there; a "no" skips that file and the run goes on to
        // the next.
        QCOMPARE(aMessaggi.size(), 2);
        QCOMPARE(aMessaggi.first(),
                 "Attenzione !|" + strDestinazione + "/a.txt\n" + Testo::Stringa(Testo::DomandaSovrascrivere));
    }

    void estrazioneIntelligente_data()
    {
        QTest::addColumn<QStringList>("nomi");  // a trailing "\\": a directory entry
        QTest::addColumn<QStringList>("file");
        QTest::newRow("tutto sotto proj") << QStringList{"proj\\src\\a.c", "proj\\doc\\b.txt", "proj\\vuota\\"}
                                          << QStringList{"doc/b.txt", "src/a.c"};
        // The file at the root leaves no common folder, so the paths are extracted whole, proj
        // included.
        QTest::newRow("un file alla radice")
            << QStringList{"proj\\src\\a.c", "readme.txt"} << QStringList{"proj/src/a.c", "readme.txt"};
    }
    void estrazioneIntelligente()
    {
        QFETCH(QStringList, nomi);
        QFETCH(QStringList, file);
        AmbienteProva ambiente;
        QList<VoceProva> aVoci;
        for (const QString& strNome : nomi)
            aVoci << VoceProva(strNome, strNome.endsWith('\\') ? QByteArray() : strNome.toUtf8());
        QVERIFY(ArchivioProva::Crea(Percorso("smart.zip"), aVoci));
        // A new folder for each row: File lists everything in it, and the files of an earlier row
        // would spoil the comparison.
        QTemporaryDir destinazione;
        Esegui(ambiente, "?SmartEstrai?" + destinazione.path() + "?" + Percorso("smart.zip") + "?");
        QCOMPARE(File(destinazione.path()), file);
    }

    // Unlike EstraiPath, the smart verb replaces a file without a question: no answer is scripted
    // and no message is expected. With the common folder p cut off, p\a.txt falls on the old
    // a.txt.
    void estrazioneIntelligenteSostituisceSenzaChiedere()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("smart2.zip"), {{"p\\a.txt", "nuovo"}}));
        QTemporaryDir destinazione;
        ArchivioProva::Scrivi(destinazione.filePath("a.txt"), "vecchio");
        const auto aMostrati =
            Esegui(ambiente, "?SmartEstraiPath?" + destinazione.path() + "?" + Percorso("smart2.zip") + "?");
        QCOMPARE(ArchivioProva::Leggi(destinazione.filePath("a.txt")), QByteArray("nuovo"));
        QCOMPARE(Messaggi(aMostrati), QStringList{});
    }

    void archivioIlleggibile_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("testo");  // @: the archive's path
        QTest::newRow("non uno zip") << QByteArray("testo") << "Il file \"@\" non è uno Zip e non può essere aperto.";
        QTest::newRow("vuoto") << QByteArray() << "Il file \"@\" non è uno Zip e non può essere aperto.";
        // An end record that points nowhere, and no entry anywhere.
        QTest::newRow("niente da leggere")
            << (QByteArray("PK\x05\x06", 4) + QByteArray("\0\0\0\0\x01\0\x01\0\x2e\0\0\0\xff\xff\0\0\0\0", 18))
            << "Lo Zip \"@\" è danneggiato: la sua directory centrale è danneggiata, e non contiene nessun file che si "
               "possa leggere.";
    }
    // A file of the hard disk says what is wrong with it: no retry question about floppies, and
    // nothing extracted.
    void archivioIlleggibile()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, testo);
        AmbienteProva ambiente;
        ArchivioProva::Scrivi(Percorso("rotto.zip"), contenuto);
        const auto aMostrati = Esegui(ambiente, "?Estrai?" + Percorso("x") + "?" + Percorso("rotto.zip") + "?");
        // The caption goes in front and "@" becomes the real path, known only at run time. The
        // comparison with a one-item list also proves that nothing else was said.
        QCOMPARE(Messaggi(aMostrati), QStringList{"Kerbo|" + testo.replace('@', Percorso("rotto.zip"))});
        // Not even the destination folder may be made when the archive cannot be read.
        QVERIFY(!QFileInfo::exists(Percorso("x")));
    }

    // The unreadable archive stands in the middle on purpose: it must cost one message and not
    // keep the third from being extracted.
    void estraiTutti()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("t1.zip"), {{"uno.txt", "1"}}));
        ArchivioProva::Scrivi(Percorso("t2.zip"), "non uno zip");
        QVERIFY(ArchivioProva::Crea(Percorso("t3.zip"), {{"tre\\tre.txt", "3"}}));
        QTemporaryDir destinazione;
        const auto aMostrati = Esegui(ambiente, "?EstraiTutti?" + destinazione.path() + "?" + Percorso("t1.zip") + "?" +
                                                    Percorso("t2.zip") + "?" + Percorso("t3.zip") + "?");
        QCOMPARE(File(destinazione.path()), (QStringList{"tre/tre.txt", "uno.txt"}));
        QCOMPARE(Messaggi(aMostrati), QStringList{NonZip(Percorso("t2.zip"))});
    }

    void estraiScegli()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("sc.zip"), {{"a.txt", "x"}}));
        QTemporaryDir destinazione;
        // An answer beginning with "percorso:" gives the path that the dialog returns as chosen.
        // The verb line itself holds no destination, just the archive.
        ambiente.ui.addAnswer("percorso:" + destinazione.path());
        const auto aMostrati = Esegui(ambiente, "?EstraiScegli?" + Percorso("sc.zip") + "?");
        QCOMPARE(aMostrati.first().caption, QString("Estrai file dallo Zip"));
        QCOMPARE(File(destinazione.path()), QStringList{"a.txt"});
        // The chosen folder must have been stored by the run, since nothing in this test writes
        // the value.
        CLVRegistro dir;
        QVERIFY(dir.Open("Software\\Lumvane\\Kerbo\\Dir", false));
        QCOMPARE(dir.ReadString("DirEstrai0", false), destinazione.path());
    }

    void estraiScegliAnnullato()
    {
        AmbienteProva ambiente;
        QVERIFY(ArchivioProva::Crea(Percorso("sc2.zip"), {{"a.txt", "x"}}));
        // No answer is scripted, so the folder dialog counts as closed and the verb stops there.
        const auto aMostrati = Esegui(ambiente, "?EstraiScegli?" + Percorso("sc2.zip") + "?");
        QCOMPARE(Messaggi(aMostrati).size(), 1);  // only the dialog, closed
    }

    void archiviaPath()
    {
        AmbienteProva ambiente;
        QTemporaryDir sorgente;
        ArchivioProva::Scrivi(sorgente.filePath("a.txt"), "a");
        ArchivioProva::Scrivi(sorgente.filePath("cartella/b.txt"), "b");
        ArchivioProva::Scrivi(sorgente.filePath("cartella/sotto/c.txt"), "c");
        QDir().mkpath(sorgente.filePath("cartella/vuota"));
        // The fields are the folder of the new archive, its name and then the sources. The last
        // source, "manca", does not exist and must not stop the others from being archived.
        const QString strRiga = "?ArchiviaPath?" + sorgente.path() + "?nuovo.zip?" + sorgente.filePath("a.txt") + "?" +
                                sorgente.filePath("cartella") + "?" + sorgente.filePath("manca") + "?";
        Esegui(ambiente, strRiga);

        CKerboDoc doc;
        QCOMPARE(doc.ApriZip(sorgente.filePath("nuovo.zip"), zip::OpenMode::readOnly), int(CKerboDoc::Aperto));
        doc.SegnaAperto(true);
        QStringList aNomi;
        // Joined, the two fields give the whole path inside the archive, such as
        // cartella\sotto\c.txt. Neither the empty folder nor the source that does not exist may
        // turn up among the rows.
        for (const auto& riga : doc.CostruisciRighe(false))
            aNomi << riga.m_strCommento + riga.m_strNome;
        aNomi.sort();
        QCOMPARE(aNomi, (QStringList{"a.txt", "cartella\\b.txt", "cartella\\sotto\\c.txt"}));
        // A second opinion from an independent program: unzip tests the entries and exits with 0
        // if it finds no error.
        QCOMPARE(ArchivioProva::Esegui("unzip", {"-tq", sorgente.filePath("nuovo.zip")}), 0);
    }

    // "Annulla" in a verb's wait dialog: exit status 1, nothing half done left behind.
    void verboAnnullato_data()
    {
        QTest::addColumn<QString>("strVerbo");
        QTest::addColumn<bool>("bEsistente");  // an archive of that name there before, to be replaced
        QTest::newRow("estrai") << "Estrai" << false;
        QTest::newRow("archivia") << "ArchiviaPath" << false;
        QTest::newRow("archivia sopra uno esistente") << "ArchiviaPath" << true;
    }
    void verboAnnullato()
    {
        QFETCH(QString, strVerbo);
        QFETCH(bool, bEsistente);
        AmbienteProva ambiente;
        QTemporaryDir sorgente;
        if (bEsistente) {
            QVERIFY(ArchivioProva::Crea(sorgente.filePath("nuovo.zip"), {{"vecchio.txt", "il vecchio archivio"}}));
            // Must be added before the answer for the wait dialog: the question about replacing
            // comes first, and answers are used in order.
            ambiente.ui.addAnswer("si");
        }
        // The content before the run, compared byte for byte after the cancelled one.
        const QByteArray prima = ArchivioProva::Leggi(sorgente.filePath("nuovo.zip"));
        QList<VoceProva> aVoci;
        // Twelve stored entries of 1 MiB each, enough work to be interrupted halfway. Each is
        // filled with its own letter, f0.bin with "a" and f3.bin with "d", so that content can be
        // checked from the name. The same files go to the disk as sources for ArchiviaPath.
        for (int i = 0; i < 12; ++i) {
            aVoci << VoceProva(QString("f%1.bin").arg(i), QByteArray(1 << 20, char('a' + i)), {}, 0);
            ArchivioProva::Scrivi(sorgente.filePath(aVoci.last().strNome), aVoci.last().contenuto);
        }
        QVERIFY(ArchivioProva::Crea(Percorso("grande.zip"), aVoci));
        const QString strUscita = Percorso("annullati");
        QString strRiga = "?Estrai?" + strUscita + "?" + Percorso("grande.zip") + "?";
        if (strVerbo == "ArchiviaPath") {
            strRiga = "?ArchiviaPath?" + sorgente.path() + "?nuovo.zip?";
            for (const VoceProva& voce : aVoci)
                strRiga += sorgente.filePath(voce.strNome) + "?";
        }
        // The same preparation as in Esegui, done here because the test needs the application
        // object afterwards to ask for its exit status.
        CLVRegistro impostazioni;
        impostazioni.Open("Software\\Lumvane\\Kerbo\\Impostazioni", true);
        impostazioni.WriteDWORD("NonMostrareAssociazioni", 1);
        ambiente.ui.addAnswer("interrompi:0");
        CKerboApp app({strRiga});
        // False says nothing about failure: a verb run returns it even when it succeeds, as
        // spostamenti shows with exit status 0. The outcome is in CodiceUscita.
        QVERIFY(!app.InitInstance());
        app.ExitInstance();

        QCOMPARE(app.CodiceUscita(), 1);
        QCOMPARE(ambiente.Mostrati("attesa").size(), 1);
        // Nothing said but the question whether to replace the archive there.
        QCOMPARE(ambiente.Mostrati("messaggio").size(), bEsistente ? 1 : 0);
        // The number between "f" and ".bin" gives back the fill letter: f11.bin gives 11, hence
        // "l". A file cut short would fail the comparison by its length.
        if (strVerbo == "Estrai") {
            // Whole files only.
            for (const QString& strFile : File(strUscita))
                QCOMPARE(ArchivioProva::Leggi(strUscita + "/" + strFile),
                         QByteArray(1 << 20, char('a' + strFile.mid(1).chopped(4).toInt())));
            // Fewer than twelve files prove that the cancel took effect before the end; without
            // this a run that ignored it could pass the content check.
            QVERIFY(File(strUscita).size() < aVoci.size());
        } else {
            // The archive that was there stays as it was; none is made where there was none.
            QCOMPARE(QFileInfo::exists(sorgente.filePath("nuovo.zip")), bEsistente);
            QCOMPARE(ArchivioProva::Leggi(sorgente.filePath("nuovo.zip")), prima);
            // No working file with "kerbo" in its name may stay beside the archive. Hidden has to
            // be asked for, or names that begin with a dot would go unseen.
            QCOMPARE(QDir(sorgente.path()).entryList(QDir::Hidden | QDir::Files).filter("kerbo"), QStringList{});
        }
    }

    void archiviaSuUnoEsistente_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<bool>("sostituito");
        QTest::newRow("no") << "no" << false;
        QTest::newRow("si") << "si" << true;
    }
    void archiviaSuUnoEsistente()
    {
        QFETCH(QString, risposta);
        QFETCH(bool, sostituito);
        AmbienteProva ambiente;
        QTemporaryDir sorgente;
        ArchivioProva::Scrivi(sorgente.filePath("a.txt"), "a");
        QVERIFY(ArchivioProva::Crea(sorgente.filePath("vecchio.zip"), {{"vecchio.txt", "v"}}));
        ambiente.ui.addAnswer(risposta);
        // The verb makes the archive as ArchiviaPath does and then passes it on by mail.
        const auto aMostrati = Esegui(ambiente, "?ArchiviaPathInvia?" + sorgente.path() + "?vecchio.zip?" +
                                                    sorgente.filePath("a.txt") + "?");
        QCOMPARE(aMostrati.first().caption, QString("Attenzione"));
        QCOMPARE(aMostrati.first().text,
                 "Il file " + sorgente.filePath("vecchio.zip") + " esiste già : vuoi sovrascriverlo ?");
        CKerboDoc doc;
        QCOMPARE(doc.ApriZip(sorgente.filePath("vecchio.zip"), zip::OpenMode::readOnly), int(CKerboDoc::Aperto));
        // The first entry tells which archive is on the disk: after "si" the new one has taken the
        // place of the old, after "no" the old one is still there.
        QCOMPARE(doc.NomeVoce(0), sostituito ? QString("a.txt") : QString("vecchio.txt"));
        // The mail step runs either way.
        QCOMPARE(ambiente.shell.requests().size(), 1);
        QCOMPARE(ambiente.shell.requests().first().action, QString("posta"));
        // The target is the same path in both rows, so after a "no" it is the old archive that
        // goes to the mail step.
        QCOMPARE(ambiente.shell.requests().first().target, sorgente.filePath("vecchio.zip"));
    }

    void spostamenti_data()
    {
        QTest::addColumn<QString>("strVerbo");
        QTest::addColumn<QString>("strArchivio");
        QTest::addColumn<bool>("bRiesce");
        QTest::addColumn<QString>("strSpostamento");  // empty: none
        QTest::addColumn<int>("nUscita");
        QTest::newRow("su floppy") << "Sposta2Floppy"
                                   << "buono.zip" << true << "su floppy" << 0;
        QTest::newRow("su disco, fallito") << "Sposta2HD"
                                           << "buono.zip" << false << "su disco" << 1;
        // The move is set to succeed, so the exit status 1 can come only from the archive that
        // does not open; no move may be recorded.
        QTest::newRow("archivio illeggibile") << "Sposta2Floppy"
                                              << "rotto.zip" << true << "" << 1;
    }
    // The floppy verbs open their archive and hand the open document to the application's moves,
    // whose result is the run's.
    void spostamenti()
    {
        QFETCH(QString, strVerbo);
        QFETCH(QString, strArchivio);
        QFETCH(bool, bRiesce);
        QFETCH(QString, strSpostamento);
        QFETCH(int, nUscita);
        AmbienteProva ambiente;
        // Both archives are made for every row; strArchivio picks the one that goes into the verb
        // line.
        QVERIFY(ArchivioProva::Crea(Percorso("buono.zip"), {{"a.txt", "a"}}));
        ArchivioProva::Scrivi(Percorso("rotto.zip"), "non uno zip");
        CLVRegistro impostazioni;
        impostazioni.Open("Software\\Lumvane\\Kerbo\\Impostazioni", true);
        impostazioni.WriteDWORD("NonMostrareAssociazioni", 1);
        AppSpostamenti app("?" + strVerbo + "?" + Percorso(strArchivio) + "?", bRiesce);
        QVERIFY(!app.InitInstance());
        app.ExitInstance();
        QCOMPARE(app.CodiceUscita(), nUscita);
        // "aperto" is part of the expected text: the move must receive the document with its
        // archive still open. A list of one also rules out a second move.
        QCOMPARE(app.m_aSpostamenti, strSpostamento.isEmpty()
                                         ? QStringList()
                                         : QStringList{strSpostamento + ' ' + Percorso(strArchivio) + " aperto"});
        if (strSpostamento.isEmpty())
            QCOMPARE(Messaggi(ambiente.ui.shown()), QStringList{NonZip(Percorso(strArchivio))});
    }

    void archiviaConDialogo()
    {
        AmbienteProva ambiente;
        QTemporaryDir sorgente;
        ArchivioProva::Scrivi(sorgente.filePath("a.txt"), "a");
        // Archivia has no field for the archive's name, unlike ArchiviaPath, so the save dialog
        // must supply it; this is the path it returns.
        ambiente.ui.addAnswer("percorso:" + sorgente.filePath("scelto.zip"));
        const auto aMostrati =
            Esegui(ambiente, "?Archivia?" + sorgente.path() + "?" + sorgente.filePath("a.txt") + "?");
        // The save dialog comes first, with no question or message ahead of it.
        QCOMPARE(aMostrati.first().kind, QString("salva-file"));
        QCOMPARE(ArchivioProva::Esegui("unzip", {"-tq", sorgente.filePath("scelto.zip")}), 0);
    }
};

QTEST_MAIN(TestVerbi)
#include "tst_verbi.moc"
