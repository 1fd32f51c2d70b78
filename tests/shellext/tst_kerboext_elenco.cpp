// The "Lumvane Kerbo" menu as kerboext --list prints it, through the real library: every case,
// its items, help texts and verb lines, line for line.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "ProvaKerboExt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs kerboext as a separate process on files laid out in a temporary folder and compares the
// lines it prints with the expected ones exactly, with numbers, tabs and order included. The
// tables write that folder as "@", because its path is known only at run time; Sostituisci puts
// the real path into arguments and expected lines just before they are used. The files and the
// settings have to be in place before kerboext starts, since it looks at both while building the
// menu. MenuArchivio and MenuArchiviazione build the expected menus, so a changed text is changed
// there for the rows that share it.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The archive menu of "@/Lavoro/a.zip" acting in PLACE, without and with the smart items.
QStringList MenuArchivio(const QString& strLuogo, bool bSmart)
{
    // A line has four fields parted by tabs: number, text, help text and verb line. Items 0 and 1
    // carry the place, while 2, 3 and 4 name just the archive. With the place "@/Destinazione",
    // item 1 ends in "?EstraiPath?@/Destinazione/a?@/Lavoro/a.zip?". The space before the tab in
    // item 2's help text is part of the expected output.
    QStringList aRighe{
        "0\tEstrai in questa cartella\tLumvane Kerbo: Estrai lo Zip nella cartella corrente\t?Estrai?" + strLuogo +
            "?@/Lavoro/a.zip?",
        "1\tEstrai nella cartella \"a\"\tLumvane Kerbo: Estrai lo Zip nella cartella \"a\"\t?EstraiPath?" + strLuogo +
            "/a?@/Lavoro/a.zip?",
        "2\tEstrai nella cartella ...\tLumvane Kerbo: Estrai lo Zip scegliendo la cartella \t?EstraiScegli?@/Lavoro/a.zip?",
        "3\tSposta Zip su Floppy\tLumvane Kerbo: Sposta lo Zip dal Disco Rigido ai Dischetti\t?Sposta2Floppy?@/Lavoro/a.zip?",
        "4\tApri con Lumvane Kerbo\tLumvane Kerbo: Apre il file con Kerbo\t?Apri?@/Lavoro/a.zip?",
    };
    // The smart items come after the first five, so numbers 0 to 4 mean the same with ShellSmart
    // on or off. They repeat the places of items 0 and 1 under other verbs.
    if (bSmart) {
        aRighe
            << "5\tEstrai Intelligente in Questa Cartella\tLumvane Kerbo: Estrai in modo intelligente lo Zip nella "
               "cartella corrente\t?SmartEstrai?" +
                   strLuogo + "?@/Lavoro/a.zip?"
            << "6\tEstrai Intelligente nella cartella \"a\"\tLumvane Kerbo: Estrai in modo intelligente lo Zip nella "
               "cartella \"a\"\t?SmartEstraiPath?" +
                   strLuogo + "/a?@/Lavoro/a.zip?";
    }
    return aRighe;
}

// The archiving items for proposed name N, place P and the items' part of the line.
QStringList MenuArchiviazione(const QString& strNome, const QString& strLuogo, const QString& strElementi)
{
    // strElementi must already end each path with "?", as the callers write it. The proposed name
    // is a field of its own between place and items: "report.zip" in "@/Lavoro" gives
    // "?ArchiviaPath?@/Lavoro?report.zip?@/Lavoro/report.txt?". Item 0 has no name field, because
    // the name is asked for later.
    return {
        "0\tZippa...\tLumvane Kerbo: Zippa i files selezionati permettendo di specificare il nome dello Zip\t?Archivia?" +
            strLuogo + "?" + strElementi,
        "1\tZippa come \"" + strNome + "\"\tLumvane Kerbo: Zippa i files selezionati nello Zip \"" + strNome +
            "\"\t?ArchiviaPath?" + strLuogo + "?" + strNome + "?" + strElementi,
        "2\tZippa come \"" + strNome +
            "\" e Invia\tLumvane Kerbo: Crea lo Zip e lo Invia via Mail\t?ArchiviaPathInvia?" + strLuogo + "?" +
            strNome + "?" + strElementi,
    };
}

}  // namespace

// The temporary folder lives as long as the test object, so files made for one row are still there
// for the next. Rows therefore name the items they mean in the arguments, and Crea empties a file
// again when a later row reuses it.
class TestKerboExtElenco : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    QString Radice() const { return m_cartella.path(); }
    // Replaces each "@" in its own copy, so a row can't use that character for anything else. The
    // path put in is absolute.
    QString Sostituisci(QString strTesto) const { return strTesto.replace(QLatin1Char('@'), Radice()); }

    // "x/" makes a folder, "x/!" a read-only folder, anything else an empty file.
    void Crea(const QStringList& aElementi) const
    {
        for (const QString& strElemento : aElementi) {
            const QString strPercorso = Sostituisci("@/" + strElemento);
            if (strElemento.endsWith("/!")) {
                // chopped(2) takes off the "/!" mark: "Lavoro/Progetto/!" makes the folder
                // "Lavoro/Progetto". Without this branch the mark would become a file named "!"
                // inside it.
                QDir().mkpath(strPercorso.chopped(2));
                // Reading and entering stay allowed and writing does not, so nothing has to be
                // created in this folder by later rows.
                QFile::setPermissions(strPercorso.chopped(2), QFile::ReadOwner | QFile::ExeOwner);
            } else if (strElemento.endsWith('/')) {
                QDir().mkpath(strPercorso);
            } else {
                // The parent folders come first, because opening a file for writing does not
                // create them.
                QDir().mkpath(QFileInfo(strPercorso).absolutePath());
                QFile file(strPercorso);
                // Opening for writing also empties a file that exists, which turns an a.zip left
                // by archivioDanneggiato back into an empty one. A failed QVERIFY leaves just this
                // helper: the row is marked as failed, but its test goes on.
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
    }

private slots:
    // Qt Test calls this before each row of a table as well as before each plain test. The object
    // is gone when init returns, so the tests rely on what its construction leaves behind.
    void init() { AmbienteProva ambiente; }

    // The column "elementi" is for Crea, relative to the temporary folder and without "@".
    // "argomenti" follows --list on the command line, "smart" is stored as ShellSmart, and "righe"
    // holds the whole expected output, where an empty list means no menu.
    void elenco_data()
    {
        QTest::addColumn<QStringList>("elementi");
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("smart");
        QTest::addColumn<QStringList>("righe");

        const QStringList aArchivio{"Lavoro/a.zip"};
        QTest::newRow("archivio nella sua cartella")
            << aArchivio << QStringList{"--place", "@/Lavoro", "@/Lavoro/a.zip"} << 1 << MenuArchivio("@/Lavoro", true);
        QTest::newRow("archivio senza cartella data: quella che lo tiene")
            << aArchivio << QStringList{"@/Lavoro/a.zip"} << 1 << MenuArchivio("@/Lavoro", true);
        QTest::newRow("archivio con ShellSmart 0: cinque voci")
            << aArchivio << QStringList{"--place", "@/Lavoro", "@/Lavoro/a.zip"} << 0
            << MenuArchivio("@/Lavoro", false);
        // The place and the archive's own folder differ here, which shows which field comes from
        // which: the target folders follow --place, and the archive keeps its source path.
        QTest::newRow("archivio trascinato su un'altra cartella")
            << QStringList{"Lavoro/a.zip", "Destinazione/"}
            << QStringList{"--place", "@/Destinazione", "@/Lavoro/a.zip"} << 1 << MenuArchivio("@/Destinazione", true);
        QTest::newRow("archivio dato come indirizzo file:")
            << aArchivio << QStringList{"--place", "file://@/Lavoro", "file://@/Lavoro/a.zip"} << 0
            << MenuArchivio("@/Lavoro", false);
        // A place with no local path is dropped and the archive's folder takes over. An item with
        // no local path is treated differently: the last row expects no menu at all.
        QTest::newRow("cartella data come indirizzo non locale: quella che lo tiene")
            << aArchivio << QStringList{"--place", "trash:///", "@/Lavoro/a.zip"} << 0
            << MenuArchivio("@/Lavoro", false);

        QTest::newRow("file") << QStringList{"Lavoro/report.txt"}
                              << QStringList{"--place", "@/Lavoro", "@/Lavoro/report.txt"} << 1
                              << MenuArchiviazione("report.zip", "@/Lavoro", "@/Lavoro/report.txt?");
        // The proposed names for single files fit cutting the last four characters: "report.txt"
        // gives "report" and "Makefile" gives "Make", whether or not there is a dot. "abc" in the
        // next row is too short for that and gets the fixed name.
        QTest::newRow("file senza estensione: Makefile propone Make.zip")
            << QStringList{"Lavoro/Makefile"} << QStringList{"@/Lavoro/Makefile"} << 1
            << MenuArchiviazione("Make.zip", "@/Lavoro", "@/Lavoro/Makefile?");
        QTest::newRow("file di tre lettere: Archivio.zip")
            << QStringList{"Lavoro/abc"} << QStringList{"@/Lavoro/abc"} << 1
            << MenuArchiviazione("Archivio.zip", "@/Lavoro", "@/Lavoro/abc?");
        QTest::newRow("nomi con spazi e accenti")
            << QStringList{"Città vecchia/foto mare.jpg"} << QStringList{"@/Città vecchia/foto mare.jpg"} << 1
            << MenuArchiviazione("foto mare.zip", "@/Città vecchia", "@/Città vecchia/foto mare.jpg?");

        QTest::newRow("cartella in sola lettura")
            << QStringList{"Lavoro/Progetto/!"} << QStringList{"@/Lavoro/Progetto"} << 1
            << MenuArchiviazione("Progetto.zip", "@/Lavoro", "@/Lavoro/Progetto?");
        // A folder keeps its whole name before ".zip" is added, hence "vecchio.zip.zip". It also
        // gets the archiving menu, so the ending alone does not make something an archive.
        QTest::newRow("cartella chiamata come un archivio")
            << QStringList{"Lavoro/vecchio.zip/"} << QStringList{"@/Lavoro/vecchio.zip"} << 1
            << MenuArchiviazione("vecchio.zip.zip", "@/Lavoro", "@/Lavoro/vecchio.zip?");
        // The root has no name to propose and no folder above it, so the fixed name is used and
        // "/" is both the place and the item.
        QTest::newRow("la radice: Archivio.zip")
            << QStringList{} << QStringList{"/"} << 1 << MenuArchiviazione("Archivio.zip", "/", "/?");

        QTest::newRow("collegamento .lnk")
            << QStringList{"Lavoro/a.lnk"} << QStringList{"@/Lavoro/a.lnk"} << 1 << QStringList{};
        QTest::newRow("collegamento .url")
            << QStringList{"Lavoro/b.url"} << QStringList{"@/Lavoro/b.url"} << 1 << QStringList{};
        // The ending is in capitals, so it must be compared without regard to case.
        QTest::newRow("collegamento .PIF")
            << QStringList{"Lavoro/c.PIF"} << QStringList{"@/Lavoro/c.PIF"} << 1 << QStringList{};
        // The empty menu applies to a single shortcut. With several items the proposed name comes
        // from the folder that holds them, here "Collegamenti".
        QTest::newRow("due collegamenti: il menu di più elementi")
            << QStringList{"Collegamenti/a.lnk", "Collegamenti/b.url"}
            << QStringList{"@/Collegamenti/a.lnk", "@/Collegamenti/b.url"} << 1
            << MenuArchiviazione("Collegamenti.zip", "@/Collegamenti", "@/Collegamenti/a.lnk?@/Collegamenti/b.url?");

        // Written out in full because MenuArchivio has "a.zip" built in. The ending is matched in
        // capitals too, while the name "A" keeps its case in the texts and in the target folder.
        QTest::newRow("A.ZIP in maiuscolo: il menu dell'archivio")
            << QStringList{"Lavoro/A.ZIP"} << QStringList{"@/Lavoro/A.ZIP"} << 0
            << QStringList{
                   "0\tEstrai in questa cartella\tLumvane Kerbo: Estrai lo Zip nella cartella corrente\t?Estrai?@/Lavoro?@/Lavoro/A.ZIP?",
                   "1\tEstrai nella cartella \"A\"\tLumvane Kerbo: Estrai lo Zip nella cartella \"A\"\t?EstraiPath?@/Lavoro/A?@/Lavoro/A.ZIP?",
                   "2\tEstrai nella cartella ...\tLumvane Kerbo: Estrai lo Zip scegliendo la cartella \t?EstraiScegli?@/Lavoro/A.ZIP?",
                   "3\tSposta Zip su Floppy\tLumvane Kerbo: Sposta lo Zip dal Disco Rigido ai Dischetti\t?Sposta2Floppy?@/Lavoro/A.ZIP?",
                   "4\tApri con Lumvane Kerbo\tLumvane Kerbo: Apre il file con Kerbo\t?Apri?@/Lavoro/A.ZIP?"};
        // No file is made: the path is taken as an item as it stands and goes into the verb lines
        // with its backslash. The name "dischetto" is what lies between the backslash and the
        // ending. Item 3 changes direction, with the verb Sposta2HD in place of Sposta2Floppy.
        QTest::newRow("archivio su A:: verso il disco fisso")
            << QStringList{} << QStringList{"--place", "@", "A:\\dischetto.zip"} << 0
            << QStringList{
                   "0\tEstrai in questa cartella\tLumvane Kerbo: Estrai lo Zip nella cartella corrente\t?Estrai?@?A:\\dischetto.zip?",
                   "1\tEstrai nella cartella \"dischetto\"\tLumvane Kerbo: Estrai lo Zip nella cartella \"dischetto\"\t?EstraiPath?@/dischetto?A:\\dischetto.zip?",
                   "2\tEstrai nella cartella ...\tLumvane Kerbo: Estrai lo Zip scegliendo la cartella \t?EstraiScegli?A:\\dischetto.zip?",
                   "3\tSposta Zip su Disco Fisso\tLumvane Kerbo: Sposta lo Zip dal Dischetto al Disco Rigido\t?Sposta2HD?A:\\dischetto.zip?",
                   "4\tApri con Lumvane Kerbo\tLumvane Kerbo: Apre il file con Kerbo\t?Apri?A:\\dischetto.zip?"};

        // The extra item follows the three archiving ones, hence number 3. Its target is the place
        // plus the first archive's name without the ending, "@/Misti/uno", and "due.ZIP" counts as
        // an archive in spite of its capitals.
        QTest::newRow("due archivi: Estrai Tutti")
            << QStringList{"Misti/uno.zip", "Misti/due.ZIP"} << QStringList{"@/Misti/uno.zip", "@/Misti/due.ZIP"} << 1
            << MenuArchiviazione("Misti.zip", "@/Misti", "@/Misti/uno.zip?@/Misti/due.ZIP?") +
                   QStringList{"3\tEstrai Tutti in \"@/Misti/uno\"\tLumvane Kerbo: Estrae tutti gli Zip selezionati\t"
                               "?EstraiTutti?@/Misti/uno?@/Misti/uno.zip?@/Misti/due.ZIP?"};
        // One item that is no archive is enough to lose the extra item.
        QTest::newRow("due archivi e un testo: senza Estrai Tutti")
            << QStringList{"Misti/uno.zip", "Misti/due.zip", "Misti/nota.txt"}
            << QStringList{"@/Misti/uno.zip", "@/Misti/due.zip", "@/Misti/nota.txt"} << 1
            << MenuArchiviazione("Misti.zip", "@/Misti", "@/Misti/uno.zip?@/Misti/due.zip?@/Misti/nota.txt?");
        // The name and the place have different sources: "Sorgente.zip" comes from the folder the
        // items are in, the place from --place.
        QTest::newRow("trascinati con il tasto destro sulla cartella Destinazione")
            << QStringList{"Sorgente/a.txt", "Sorgente/b.txt", "Destinazione/"}
            << QStringList{"--place", "@/Destinazione", "@/Sorgente/a.txt", "@/Sorgente/b.txt"} << 1
            << MenuArchiviazione("Sorgente.zip", "@/Destinazione", "@/Sorgente/a.txt?@/Sorgente/b.txt?");

        // "?" separates the fields of a verb line: such a path would be read as other paths.
        QTest::newRow("un elemento con ? nel nome")
            << QStringList{"Lavoro/chi?.zip"} << QStringList{"@/Lavoro/chi?.zip"} << 1 << QStringList{};
        QTest::newRow("una cartella di destinazione con ?")
            << QStringList{"Lavoro/a.zip", "dove?/"} << QStringList{"--place", "@/dove?", "@/Lavoro/a.zip"} << 1
            << QStringList{};
        QTest::newRow("un elemento non locale")
            << QStringList{} << QStringList{"sftp://altrove/a.zip"} << 1 << QStringList{};
    }

    void elenco()
    {
        QFETCH(QStringList, elementi);
        QFETCH(QStringList, argomenti);
        QFETCH(int, smart);
        QFETCH(QStringList, righe);
        Crea(elementi);
        ImpostaEstensione(1, smart);
        QStringList aArgomenti{"--list"};
        for (const QString& strArgomento : argomenti)
            aArgomenti << Sostituisci(strArgomento);

        const EsecuzioneKerboExt esecuzione = EseguiKerboExt(aArgomenti);
        // Checked for the rows without a menu as well: having nothing to offer is a success, and a
        // crash would show as -1.
        QCOMPARE(esecuzione.nUscita, 0);
        QStringList aAttese;
        for (const QString& strRiga : righe)
            aAttese << Sostituisci(strRiga);
        // Righe() drops empty parts, so the newline after the last item adds no entry and an empty
        // output equals an empty list.
        QCOMPARE(esecuzione.Righe(), aAttese);
    }

    void archivioDanneggiato_data()
    {
        // The word in "danno" selects what the test does to the file. "sano" matches no branch and
        // leaves the archive whole; "commento" acts when the archive is created.
        QTest::addColumn<QString>("danno");
        QTest::addColumn<int>("smart");
        QTest::addColumn<bool>("ripara");
        QTest::newRow("senza directory") << "senza directory" << 0 << true;
        QTest::newRow("senza directory, con le voci intelligenti") << "senza directory" << 1 << true;
        QTest::newRow("directory azzerata") << "directory azzerata" << 0 << true;
        QTest::newRow("sano") << "sano" << 0 << false;
        QTest::newRow("con un commento") << "commento" << 0 << false;
        QTest::newRow("testo chiamato .zip") << "testo" << 0 << false;
    }
    // An archive that lost its directory gets one more item, last, to repair it; a sound one, or
    // a file that is no archive at all, does not.
    void archivioDanneggiato()
    {
        QFETCH(QString, danno);
        QFETCH(int, smart);
        QFETCH(bool, ripara);
        const QString strZip = Sostituisci("@/Lavoro/a.zip");
        QDir().mkpath(Sostituisci("@/Lavoro"));
        QVERIFY(ArchivioProva::Crea(strZip, {{"uno.txt", "uno"}, {"due.txt", "due"}}, {},
                                    danno == "commento" ? QStringLiteral("un commento") : QString()));
        const QByteArray sano = ArchivioProva::Leggi(strZip);
        // In the ZIP format this signature starts a central directory entry, so its first
        // occurrence is where the directory begins. The last occurrence of the signature below is
        // the end record, which closes the file apart from a comment.
        const qsizetype nDirectory = sano.indexOf(QByteArray("PK\x01\x02", 4));
        const qsizetype nFine = sano.lastIndexOf(QByteArray("PK\x05\x06", 4));
        // Cutting at nDirectory removes the directory and the end record and leaves the files' own
        // data. The next branch keeps the length and the end record but zeroes what lies between:
        // with the directory at 100 and the end record at 200, bytes 100 to 199 become zero.
        if (danno == "senza directory")
            ArchivioProva::Scrivi(strZip, sano.left(nDirectory));
        else if (danno == "directory azzerata")
            ArchivioProva::Scrivi(strZip,
                                  sano.left(nDirectory) + QByteArray(nFine - nDirectory, '\0') + sano.mid(nFine));
        else if (danno == "testo")
            ArchivioProva::Scrivi(strZip, "solo testo");
        ImpostaEstensione(1, smart);

        const EsecuzioneKerboExt esecuzione = EseguiKerboExt({"--list", strZip});
        QCOMPARE(esecuzione.nUscita, 0);
        QStringList aAttese;
        QStringList aMenu = MenuArchivio("@/Lavoro", smart != 0);
        // The repair item takes the next free number, 5 without the smart items and 7 with them.
        // It is added after MenuArchivio has run, so the size is already the right one.
        if (ripara)
            aMenu << QString::number(aMenu.size()) +
                         "\tRipara lo Zip danneggiato\tLumvane Kerbo: Scrive accanto allo Zip danneggiato una copia "
                         "riparata con i file integri\t?Ripara?@/Lavoro/a.zip?";
        for (const QString& strRiga : aMenu)
            aAttese << Sostituisci(strRiga);
        QCOMPARE(esecuzione.Righe(), aAttese);
    }

    // A file manager's script passes names relative to the folder it shows.
    void percorsiRelativi()
    {
        Crea({"Lavoro/a.zip"});
        ImpostaEstensione(1, 1);
        // The third argument is the folder kerboext starts in. The bare name "a.zip" must come
        // back as a full path in the verb lines, and the same folder serves as the place.
        const EsecuzioneKerboExt esecuzione =
            EseguiKerboExt({"--list", "a.zip"}, QProcessEnvironment::systemEnvironment(), Sostituisci("@/Lavoro"));
        QCOMPARE(esecuzione.nUscita, 0);
        QStringList aAttese;
        for (const QString& strRiga : MenuArchivio("@/Lavoro", true))
            aAttese << Sostituisci(strRiga);
        QCOMPARE(esecuzione.Righe(), aAttese);
    }

    void estensioneSpenta_data()
    {
        // An empty optional makes ImpostaEstensione remove the value, which is a different start
        // from a stored 0. The column type is the reason for the metatype declaration at the top.
        QTest::addColumn<std::optional<int>>("usaShellExt");
        QTest::newRow("UsaShellExt 0") << std::optional<int>(0);
        QTest::newRow("UsaShellExt mancante") << std::optional<int>();
    }

    // Nothing listed; a missing value is written as 0.
    void estensioneSpenta()
    {
        QFETCH(std::optional<int>, usaShellExt);
        Crea({"Lavoro/a.zip"});
        ImpostaEstensione(usaShellExt, 1);

        const EsecuzioneKerboExt esecuzione = EseguiKerboExt({"--list", Sostituisci("@/Lavoro/a.zip")});
        QCOMPARE(esecuzione.nUscita, 0);
        // The raw output is compared here, because Righe() would hide blank lines.
        QCOMPARE(esecuzione.strUscita, QString());
        const QString strChiave = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
        // Read after kerboext has ended, so in the row with no value the 0 found here was stored
        // by that run.
        const auto valore =
            platform::Registry::shared().value(platform::RegistryRoot::CurrentUser, strChiave, "UsaShellExt");
        QCOMPARE(valore, std::optional<platform::RegistryValue>(platform::RegistryValue::dword(0)));
    }

    // A user Kerbo never ran for, with the extension installed for the whole machine: the menu
    // as the options' defaults make it, and nothing written into the user's settings.
    void maiAvviato()
    {
        // ImpostaEstensione is not called here, because it would create the settings. With
        // settings present but no UsaShellExt the menu is empty; with no settings at all it has
        // all seven items.
        Crea({"Lavoro/a.zip"});
        const EsecuzioneKerboExt esecuzione = EseguiKerboExt({"--list", Sostituisci("@/Lavoro/a.zip")});
        QCOMPARE(esecuzione.nUscita, 0);
        QStringList aAttese;
        for (const QString& strRiga : MenuArchivio("@/Lavoro", true))
            aAttese << Sostituisci(strRiga);
        QCOMPARE(esecuzione.Righe(), aAttese);
        // The key above "Impostazioni" is checked, so even an empty settings key left by the run
        // would fail the test.
        QVERIFY(!platform::Registry::shared().keyExists(platform::RegistryRoot::CurrentUser,
                                                        QStringLiteral("Software\\Lumvane\\Kerbo")));
    }
};

QTEST_GUILESS_MAIN(TestKerboExtElenco)
#include "tst_kerboext_elenco.moc"
