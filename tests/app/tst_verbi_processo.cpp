// The real binary, run unattended with the verb lines the file manager writes.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "KerboReale.h"
#include "StringTable.h"
#include "Testi.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Runs the program once and returns its exit status and the transcript of what it showed.
// aRisposte holds answers for the verb's own questions only, in the order they come up.
EsecuzioneKerbo Kerbo(const QString& strRiga, const QStringList& aRisposte = {})
{
    // The first start asks about the association: the first answer is for it.
    QStringList aTutte{QStringLiteral("no casella:1")};
    aTutte << aRisposte;
    // The whole verb line travels as a single argument, so spaces in its paths need no quoting.
    return EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), {strRiga}, aTutte);
}

}  // namespace

class TestVerbiProcesso : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

private slots:
    // Qt Test calls this before each test and each data row. The object lives only for this call,
    // so what counts is the state it leaves behind: Kerbo() relies on every run being a first
    // start, with the association question to use up the first answer.
    void init() { AmbienteProva ambiente; }

    // "@" stands for the temporary folder, whose path is known only at run time. The exit status
    // is 0 for work done, 1 for work that failed, was refused or was called off, and 2 for a line
    // that cannot be carried out as written.
    void statoDiUscita_data()
    {
        QTest::addColumn<QString>("strRiga");
        QTest::addColumn<QStringList>("aRisposte");
        QTest::addColumn<int>("nUscita");
        QTest::newRow("estratto") << "?Estrai?@/out?@/buono.zip?" << QStringList{} << 0;
        QTest::newRow("archivio mancante") << "?Estrai?@/out?@/manca.zip?" << QStringList{} << 1;
        QTest::newRow("non uno zip") << "?EstraiPath?@/out?@/testo.zip?" << QStringList{"no"} << 1;
        QTest::newRow("password sbagliata") << "?Estrai?@/out?@/cifrato.zip?" << QStringList{"testo:sbagliata"} << 1;
        // One entry of this archive is good and the other climbs out of the destination; refusing
        // that one is enough to make the run a failure.
        QTest::newRow("voce rifiutata") << "?Estrai?@/out?@/ostile.zip?" << QStringList{} << 1;
        QTest::newRow("uno di piu archivi manca")
            << "?EstraiTutti?@/out?@/buono.zip?@/manca.zip?" << QStringList{} << 1;
        QTest::newRow("cartella annullata") << "?EstraiScegli?@/buono.zip?" << QStringList{"annulla"} << 1;
        QTest::newRow("archiviato") << "?ArchiviaPath?@?nuovo.zip?@/a.txt?" << QStringList{} << 0;
        // Keeping the old archive means the one asked for was not made, hence 1 and not 0.
        QTest::newRow("vecchio archivio tenuto") << "?ArchiviaPath?@?buono.zip?@/a.txt?" << QStringList{"no"} << 1;
        QTest::newRow("verbo sconosciuto") << "?Ignoto?@?" << QStringList{} << 2;
        // Estrai wants a destination and an archive; with a single field the line counts as
        // malformed, like an unknown verb, and not as a failed extraction.
        QTest::newRow("campi insufficienti") << "?Estrai?@/buono.zip?" << QStringList{} << 2;
        QTest::newRow("nessun campo") << "?" << QStringList{} << 2;
        // Damaged: every entry found is extracted; one that is lost makes it a failure.
        QTest::newRow("senza directory") << "?Estrai?@/out?@/senzadir.zip?" << QStringList{} << 0;
        QTest::newRow("tagliato in un file") << "?Estrai?@/out?@/tagliato.zip?" << QStringList{} << 1;
        // The same cut archive that makes Estrai end with 1: repairing succeeds when it can save
        // what is left, even though one entry is lost.
        QTest::newRow("riparato") << "?Ripara?@/tagliato.zip?" << QStringList{} << 0;
        QTest::newRow("niente da riparare") << "?Ripara?@/buono.zip?" << QStringList{} << 0;
        QTest::newRow("riparare non uno zip") << "?Ripara?@/testo.zip?" << QStringList{} << 1;
    }
    void statoDiUscita()
    {
        QFETCH(QString, strRiga);
        QFETCH(QStringList, aRisposte);
        QFETCH(int, nUscita);
        QVERIFY(ArchivioProva::Crea(Percorso("buono.zip"), {{"a.txt", "a"}}));
        QVERIFY(ArchivioProva::Crea(Percorso("cifrato.zip"), {{"s.txt", "segreto"}}, "giusta"));
        QVERIFY(ArchivioProva::CreaAltrove(Percorso("ostile.zip"), {{"ok.txt", "ok"}, {"../fuori.txt", "x"}}, 3));
        ArchivioProva::Scrivi(Percorso("testo.zip"), "non uno zip");
        ArchivioProva::Scrivi(Percorso("a.txt"), "a");
        // Two stored entries: the directory cut off, or the file cut inside the second one.
        QVERIFY(ArchivioProva::Crea(Percorso("intero.zip"), {{"uno.txt", QByteArray(400, 'u'), {}, 0},
                                                             {"due.txt", QByteArray(400, 'd'), {}, 0}}));
        const QByteArray intero = ArchivioProva::Leggi(Percorso("intero.zip"));
        // These four bytes open the first record of the ZIP central directory, which follows the
        // entries. The fill letters cannot imitate them, so the first match is the right one.
        const qsizetype nDirectory = intero.indexOf(QByteArray("PK\x01\x02", 4));
        ArchivioProva::Scrivi(Percorso("senzadir.zip"), intero.left(nDirectory));
        // 200 bytes before the directory falls within the 400 of due.txt: uno.txt stays whole and
        // due.txt is lost.
        ArchivioProva::Scrivi(Percorso("tagliato.zip"), intero.left(nDirectory - 200));
        // The rows share the folder, so a repaired file from an earlier row would make the check
        // at the end find one where none was made.
        QFile::remove(Percorso("tagliato (riparato).zip"));
        const auto esecuzione = Kerbo(strRiga.replace('@', m_cartella.path()), aRisposte);
        QCOMPARE(esecuzione.nUscita, nUscita);
        // "../fuori.txt" seen from @/out would land here, right in the temporary folder.
        QVERIFY(!QFileInfo::exists(m_cartella.filePath("fuori.txt")));
        // A repaired copy appears for the cut archive alone; an intact one and a file that is no
        // ZIP leave none.
        if (strRiga.startsWith("?Ripara?"))
            QCOMPARE(QFileInfo::exists(Percorso("tagliato (riparato).zip")), strRiga.contains("tagliato"));
    }

    void cartelleDelloZipRipristinate_data()
    {
        QTest::addColumn<QString>("strFatto");
        QTest::newRow("su DOS") << "dos";
        QTest::newRow("su Unix, cartelle 0777") << "unix";
        QTest::newRow("con zip -r") << "zip";
    }
    // Empty folders come back, folders get the umask like files, and an entry naming the
    // destination itself is passed over without a question.
    void cartelleDelloZipRipristinate()
    {
        QFETCH(QString, strFatto);
        const QString strZip = Percorso(strFatto + ".zip");
        // The real zip program runs inside albero and archives ".", so the names are relative to
        // it and the folders get entries of their own.
        if (strFatto == "zip") {
            QVERIFY(QDir().mkpath(Percorso("albero/vuota")));
            QVERIFY(QDir().mkpath(Percorso("albero/sotto/vuota2")));
            ArchivioProva::Scrivi(Percorso("albero/sotto/a.txt"), "a");
            QCOMPARE(ArchivioProva::Esegui("zip", {"-qr", strZip, "."}, nullptr, Percorso("albero")), 0);
        } else {
            const bool bDos = strFatto == "dos";
            // The low byte holds the DOS attributes, 0x10 for a folder; the upper 16 bits hold the
            // Unix mode, here a folder with 0777. The DOS variant has no mode at all.
            const std::uint32_t nCartella = bDos ? 0x10 : (040777u << 16) | 0x10;
            const std::uint32_t nFile = bDos ? 0x20 : 0100644u << 16;
            // "./." is the entry that names the destination itself. The last argument is the
            // system the archive claims to come from, 0 for DOS and 3 for Unix, which decides how
            // the attributes are read.
            QVERIFY(ArchivioProva::CreaAltrove(strZip,
                                               {{"./.", "x", {}, -1, nFile},
                                                {"sotto/", {}, {}, -1, nCartella},
                                                {"sotto/a.txt", "a", {}, -1, nFile},
                                                {"vuota/", {}, {}, -1, nCartella},
                                                {"sotto/vuota2/", {}, {}, -1, nCartella}},
                                               bDos ? 0 : 3));
        }
        // The program inherits the umask, so a fixed one makes the result predictable: 0777
        // without 022 gives 0755. It is put back before the checks, because a failed check leaves
        // the function at once.
        const mode_t nMaschera = ::umask(022);
        const auto esecuzione = Kerbo("?EstraiPath?" + Percorso("out-" + strFatto) + "?" + strZip + "?");
        ::umask(nMaschera);

        QCOMPARE(esecuzione.nUscita, 0);
        const QString strOut = Percorso("out-" + strFatto);
        QCOMPARE(ArchivioProva::Leggi(strOut + "/sotto/a.txt"), QByteArray("a"));
        for (const QString& strCartella : {QString("sotto"), QString("vuota"), QString("sotto/vuota2")}) {
            const QFileInfo cartella(strOut + "/" + strCartella);
            QVERIFY2(cartella.isDir(), qPrintable(strCartella));
            // Qt writes permissions as hexadecimal digits for owner, user, group and others; the
            // mask drops the owner digit and 0x0755 reads like the octal mode. Folders stored with
            // 0777 must lose the write bits too.
            QCOMPARE(cartella.permissions() & 0x0777, QFileDevice::Permissions(0x0755) & 0x0777);
        }
        // Only the first start's association question.
        QCOMPARE(esecuzione.Righe("dialogo").size(), 1);
        QVERIFY(esecuzione.Righe("messaggio").isEmpty());
    }

    void estraiConDomanda()
    {
        ArchivioProva::Scrivi(Percorso("sorgente/a.txt"), "nuovo");
        ArchivioProva::Scrivi(Percorso("sorgente/sotto/b.txt"), "bi");
        // Made by the zip program instead of the test's own writer, with relative names because it
        // runs in the source folder.
        QCOMPARE(ArchivioProva::Esegui("zip", {"-qr", Percorso("peer.zip"), "a.txt", "sotto"}, nullptr,
                                       Percorso("sorgente")),
                 0);
        ArchivioProva::Scrivi(Percorso("dest/a.txt"), "vecchio");

        const auto esecuzione = Kerbo("?Estrai?" + Percorso("dest") + "?" + Percorso("peer.zip") + "?", {"si"});
        QCOMPARE(esecuzione.nUscita, 0);
        QCOMPARE(ArchivioProva::Leggi(Percorso("dest/a.txt")), QByteArray("nuovo"));
        QCOMPARE(ArchivioProva::Leggi(Percorso("dest/sotto/b.txt")), QByteArray("bi"));
        const QStringList aDialoghi = esecuzione.Righe("dialogo");
        // The association question of the first start and the one about a.txt; sotto/b.txt is new
        // and asks nothing.
        QCOMPARE(aDialoghi.size(), 2);
        // A line of the transcript has its fields split by tabs: kind, caption, text and the
        // answer given.
        QCOMPARE(aDialoghi.last(), "dialogo\tAttenzione !\t" + Percorso("dest/a.txt") + "\n" +
                                       Testo::Stringa(Testo::DomandaSovrascrivere) + "\tsi");
        QVERIFY(esecuzione.aTrascrizione.last().startsWith("suono\t"));
    }

    void estrazioneIntelligente()
    {
        QVERIFY(ArchivioProva::Crea(Percorso("proj.zip"), {{"proj\\src\\a.c", "c"}, {"proj\\doc\\b.txt", "t"}}));
        // Both files lie under proj, so that folder is cut off and src and doc land directly in
        // the destination.
        const auto esecuzione = Kerbo("?SmartEstraiPath?" + Percorso("smart") + "?" + Percorso("proj.zip") + "?");
        QCOMPARE(esecuzione.nUscita, 0);
        QCOMPARE(ArchivioProva::Leggi(Percorso("smart/src/a.c")), QByteArray("c"));
        QCOMPARE(ArchivioProva::Leggi(Percorso("smart/doc/b.txt")), QByteArray("t"));
    }

    void piuArchiviEUnoIlleggibile()
    {
        QVERIFY(ArchivioProva::Crea(Percorso("uno.zip"), {{"uno.txt", "1"}}));
        ArchivioProva::Scrivi(Percorso("due.zip"), "non uno zip");
        QVERIFY(ArchivioProva::Crea(Percorso("tre.zip"), {{"tre.txt", "3"}}));
        const auto esecuzione = Kerbo("?EstraiTutti?" + Percorso("tutti") + "?" + Percorso("uno.zip") + "?" +
                                      Percorso("due.zip") + "?" + Percorso("tre.zip") + "?");
        QCOMPARE(esecuzione.nUscita, 1);  // one of the three could not be read
        QVERIFY(QFileInfo::exists(Percorso("tutti/uno.txt")));
        QVERIFY(QFileInfo::exists(Percorso("tutti/tre.txt")));
        // The last field, "chiuso", records that the message was closed without a scripted answer.
        // The whole list is compared, so the two good archives must have produced no message.
        QCOMPARE(esecuzione.Righe("messaggio"), QStringList{"messaggio\tKerbo\tIl file \"" + Percorso("due.zip") +
                                                            "\" non è uno Zip e non può essere aperto.\tchiuso"});
    }

    void archiviaFileECartelle()
    {
        ArchivioProva::Scrivi(Percorso("lavoro/a.txt"), "a");
        ArchivioProva::Scrivi(Percorso("lavoro/progetto/b.txt"), "b");
        ArchivioProva::Scrivi(Percorso("lavoro/progetto/sotto/c.txt"), "c");
        const auto esecuzione = Kerbo("?ArchiviaPath?" + Percorso("lavoro") + "?nuovo.zip?" + Percorso("lavoro/a.txt") +
                                      "?" + Percorso("lavoro/progetto") + "?");
        QCOMPARE(esecuzione.nUscita, 0);
        QByteArray uscita;
        // unzip -t names each entry as it tests it, so the captured output serves both to check
        // the content and to find the names.
        QCOMPARE(ArchivioProva::Esegui("unzip", {"-t", Percorso("lavoro/nuovo.zip")}, &uscita), 0);
        // The source was given as an absolute path, but the entry must start at the folder chosen,
        // progetto, with the levels below it kept.
        QVERIFY(uscita.contains("progetto/sotto/c.txt"));
        QVERIFY(uscita.contains("a.txt"));
    }
};

QTEST_MAIN(TestVerbiProcesso)
#include "tst_verbi_processo.moc"
