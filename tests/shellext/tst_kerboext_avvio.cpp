// kerboext running items: the program in PathExe started with exactly the verb line, the popup
// menu answered without a person, the info tip, and the command line's bad usage.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "ProvaKerboExt.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the kerboext program as a separate process and checks its exit code, its output and what it
// started. Most cases put a file in a temporary folder, point PathExe at a recording script and
// compare the single argument that script received. Menu cases take their answer from a file named
// in the environment and leave a transcript beside it. The exit codes expected here are 0 for a
// run that went well, even if nothing was chosen, 1 when there is nothing to do or show, and 2 for
// bad usage. The folder and settings are reset before each test row.
Q_DECLARE_METATYPE(std::optional<int>)

class TestKerboExtAvvio : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

    // The name may include a folder, as in "Lavoro/a.zip", so the parent is made before the empty
    // file is written.
    void Vuoto(const QString& strNome) const
    {
        QDir().mkpath(QFileInfo(Percorso(strNome)).absolutePath());
        ArchivioProva::Scrivi(Percorso(strNome), {});
    }

    // An unattended environment: these answers, and the transcript in "trascrizione".
    QProcessEnvironment SenzaPersona(const QStringList& aRisposte) const
    {
        // One answer per line; an empty list still writes a file, holding a single newline.
        ArchivioProva::Scrivi(Percorso("risposte"), (aRisposte.join('\n') + '\n').toUtf8());
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("KERBO_RISPOSTE", Percorso("risposte"));
        ambiente.insert("KERBO_TRASCRIZIONE", Percorso("trascrizione"));
        return ambiente;
    }

private slots:
    void init()
    {
        AmbienteProva ambiente;
        // Qt calls init before each data row too. Without this wipe, an "avvio" file from the row
        // before would satisfy Argomenti at once, and an old transcript could pass for a new one.
        QDir(m_cartella.path()).removeRecursively();
        QDir().mkpath(m_cartella.path());
        // The starting point is the extension on with its smart items; tests that need something
        // else override it afterwards.
        ImpostaEstensione(1, 1);
    }

    // In the expected line '@' stands for the temporary folder and '?' closes each field. Item 1
    // on Lavoro/a.zip therefore expects the verb EstraiPath, the target folder Lavoro/a and the
    // archive itself, all in one string.
    void avviaKerbo_data()
    {
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<int>("voce");
        QTest::addColumn<QString>("riga");
        QTest::newRow("Estrai nella cartella") << "Lavoro/a.zip" << 1 << "?EstraiPath?@/Lavoro/a?@/Lavoro/a.zip?";
        QTest::newRow("Zippa come") << "Lavoro/report.txt" << 1
                                    << "?ArchiviaPath?@/Lavoro?report.zip?@/Lavoro/report.txt?";
        QTest::newRow("Estrai Intelligente nella cartella")
            << "Lavoro/a.zip" << 6 << "?SmartEstraiPath?@/Lavoro/a?@/Lavoro/a.zip?";
        // One argument of an argv: no shell sees the line, so nothing in a name runs.
        QTest::newRow("un nome che una shell eseguirebbe")
            << "Lavoro/a b $(touch preso) `touch preso` 'c'.txt" << 0
            << "?Archivia?@/Lavoro?@/Lavoro/a b $(touch preso) `touch preso` 'c'.txt?";
    }

    void avviaKerbo()
    {
        QFETCH(QString, elemento);
        QFETCH(int, voce);
        QFETCH(QString, riga);
        Vuoto(elemento);
        const RegistratoreAvvio kerbo(m_cartella.path());
        ImpostaPathExe(kerbo.Programma());

        // The working folder is the temporary one, so if a shell did run the "touch preso" in the
        // item's name, the file would land where the last check looks.
        const auto esecuzione =
            EseguiKerboExt({"--invoke", QString::number(voce), "--place", Percorso("Lavoro"), Percorso(elemento)},
                           QProcessEnvironment::systemEnvironment(), m_cartella.path());
        QCOMPARE(esecuzione.nUscita, 0);
        // The list holds exactly one string: a line split at its spaces would give more arguments
        // and fail. Argomenti also waits for the start, so "preso" is looked for only after the
        // program has run.
        QCOMPARE(kerbo.Argomenti(), std::optional<QStringList>(QStringList{riga.replace('@', m_cartella.path())}));
        QVERIFY(!QFileInfo::exists(Percorso("preso")));
    }

    // An empty PathExe is no error: the item is found and the exit code is 0, but nothing starts.
    // The recorder is there just to prove that.
    void pathExeVuoto()
    {
        Vuoto("a.zip");
        const RegistratoreAvvio kerbo(m_cartella.path());
        ImpostaPathExe(QString());
        QCOMPARE(EseguiKerboExt({"--invoke", "1", Percorso("a.zip")}).nUscita, 0);
        // Absence can be shown only by letting time pass, so this check takes the full half
        // second; the shorter limit keeps such tests quick.
        QCOMPARE(kerbo.Argomenti(500), std::nullopt);
    }

    // Item numbers start at 0. A single archive has seven items with ShellSmart 1, so 7 is the
    // first number past the end, and item 5 goes away with ShellSmart 0. A plain file has three, 0
    // to 2, which is why 3 and 4 are refused for nota.txt. A missing UsaShellExt counts as
    // switched off.
    void nienteDaAvviare_data()
    {
        QTest::addColumn<std::optional<int>>("usaShellExt");
        QTest::addColumn<int>("smart");
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<int>("voce");
        QTest::newRow("estensione spenta") << std::optional<int>(0) << 1 << "a.zip" << 0;
        QTest::newRow("UsaShellExt mancante") << std::optional<int>() << 1 << "a.zip" << 0;
        QTest::newRow("Estrai Tutti senza archivi") << std::optional<int>(1) << 1 << "nota.txt" << 3;
        QTest::newRow("voce intelligente con ShellSmart 0") << std::optional<int>(1) << 0 << "a.zip" << 5;
        QTest::newRow("voce dell'archivio nel menu di un file") << std::optional<int>(1) << 1 << "nota.txt" << 4;
        QTest::newRow("oltre l'ultima voce") << std::optional<int>(1) << 1 << "a.zip" << 7;
        QTest::newRow("un collegamento") << std::optional<int>(1) << 1 << "b.lnk" << 0;
    }

    void nienteDaAvviare()
    {
        QFETCH(std::optional<int>, usaShellExt);
        QFETCH(int, smart);
        QFETCH(QString, elemento);
        QFETCH(int, voce);
        Vuoto(elemento);
        const RegistratoreAvvio kerbo(m_cartella.path());
        ImpostaPathExe(kerbo.Programma());
        // Replaces the values set by init; an empty optional removes UsaShellExt instead of
        // writing 0.
        ImpostaEstensione(usaShellExt, smart);

        const auto esecuzione = EseguiKerboExt({"--invoke", QString::number(voce), Percorso(elemento)});
        QCOMPARE(esecuzione.nUscita, 1);
        QVERIFY2(esecuzione.strErrori.contains("il menu non ha la voce " + QString::number(voce)),
                 qPrintable(esecuzione.strErrori));
        QCOMPARE(kerbo.Argomenti(500), std::nullopt);
    }

    // The popup menu without a person: the answer names the item by its text.
    void menuSenzaPersona()
    {
        Vuoto("Lavoro/a.zip");
        const RegistratoreAvvio kerbo(m_cartella.path());
        ImpostaPathExe(kerbo.Programma());

        // The place is given as a file URL, yet the verb line must hold plain paths. The "--" ends
        // the options.
        const auto esecuzione =
            EseguiKerboExt({"--place", "file://" + Percorso("Lavoro"), "--", Percorso("Lavoro/a.zip")},
                           SenzaPersona({"testo:Estrai nella cartella \"a\""}));
        QCOMPARE(esecuzione.nUscita, 0);
        const QString strLavoro = Percorso("Lavoro");
        QCOMPARE(kerbo.Argomenti(),
                 std::optional<QStringList>(QStringList{"?EstraiPath?" + strLavoro + "/a?" + strLavoro + "/a.zip?"}));
        // One transcript line with fields parted by tabs: the kind, the title, the items and the
        // answer given. The items are joined by a backslash and the letter n, not by real line
        // breaks.
        QCOMPARE(ArchivioProva::Leggi(Percorso("trascrizione")),
                 QByteArray("dialogo\tLumvane Kerbo\tEstrai in questa cartella\\nEstrai nella cartella \"a\"\\n"
                            "Estrai nella cartella ...\\nSposta Zip su Floppy\\nApri con Lumvane Kerbo\\n"
                            "Estrai Intelligente in Questa Cartella\\nEstrai Intelligente nella cartella \"a\"\t"
                            "testo:Estrai nella cartella \"a\"\n"));
    }

    // Three ways to leave the menu without a choice: a cancel, an answer file with no answer in
    // it, and a text that a single archive's menu does not have. They end alike, with exit code 0
    // and no start.
    void menuChiusoSenzaScelta_data()
    {
        QTest::addColumn<QStringList>("risposte");
        QTest::newRow("annullato") << QStringList{"annulla"};
        QTest::newRow("nessuna risposta") << QStringList{};
        QTest::newRow("una voce che non c'è") << QStringList{"testo:Estrai Tutti"};
    }

    void menuChiusoSenzaScelta()
    {
        QFETCH(QStringList, risposte);
        Vuoto("a.zip");
        const RegistratoreAvvio kerbo(m_cartella.path());
        ImpostaPathExe(kerbo.Programma());
        QCOMPARE(EseguiKerboExt({Percorso("a.zip")}, SenzaPersona(risposte)).nUscita, 0);
        QCOMPARE(kerbo.Argomenti(500), std::nullopt);
    }

    // The whole road: the item starts the real Kerbo, which extracts the archive and ends.
    void kerboVeroEstrae()
    {
        QDir().mkpath(Percorso("Lavoro"));
        QVERIFY(ArchivioProva::Crea(Percorso("Lavoro/foto.zip"), {{"mare/onda.txt", "blu"}}));
        ImpostaPathExe(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"));
        // Kerbo's first start asks about the association first.
        const auto ambiente = SenzaPersona({"no casella:1"});
        QCOMPARE(EseguiKerboExt({"--invoke", "1", Percorso("Lavoro/foto.zip")}, ambiente).nUscita, 0);

        // kerboext has returned by now, but Kerbo is still working in its own process. The test
        // takes the "suono" entry in the transcript as the sign that extraction is over, and shows
        // the transcript if a minute passes without it.
        QDeadlineTimer limite(60000);
        while (!ArchivioProva::Leggi(Percorso("trascrizione")).contains("suono\t") && !limite.hasExpired())
            QTest::qWait(50);
        QVERIFY2(!limite.hasExpired(), ArchivioProva::Leggi(Percorso("trascrizione")).constData());
        QCOMPARE(ArchivioProva::Leggi(Percorso("Lavoro/foto/mare/onda.txt")), QByteArray("blu"));
    }

    // None of these files is created, so the tip depends on the name alone. The name has to
    // contain ".zip" in either case, not end with it: c.zip.bak gets the tip and nota.txt gives
    // exit code 1 with no text.
    void suggerimento_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QString>("testo");
        QTest::newRow("archivio") << "a.zip" << 0 << "Lumvane Kerbo \n";
        QTest::newRow("archivio in maiuscolo") << "B.ZIP" << 0 << "Lumvane Kerbo \n";
        QTest::newRow("un nome che contiene .zip") << "c.zip.bak" << 0 << "Lumvane Kerbo \n";
        QTest::newRow("testo") << "nota.txt" << 1 << "";
    }

    void suggerimento()
    {
        QFETCH(QString, file);
        QFETCH(int, uscita);
        QFETCH(QString, testo);
        const auto esecuzione = EseguiKerboExt({"--tip", Percorso(file)});
        QCOMPARE(esecuzione.nUscita, uscita);
        QCOMPARE(esecuzione.strUscita, testo);
    }

    // 65536 is one past the largest 16-bit number. In the --place row "/tmp" is taken as the
    // option's value, so --list is left without items.
    void usoErrato_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::newRow("niente") << QStringList{};
        QTest::newRow("--list senza elementi") << QStringList{"--list"};
        QTest::newRow("--list con solo --place") << QStringList{"--list", "--place", "/tmp"};
        QTest::newRow("--invoke senza numero") << QStringList{"--invoke"};
        QTest::newRow("--invoke con una parola") << QStringList{"--invoke", "due", "a.zip"};
        QTest::newRow("--invoke oltre 16 bit") << QStringList{"--invoke", "65536", "a.zip"};
        QTest::newRow("--invoke negativo") << QStringList{"--invoke", "-1", "a.zip"};
        QTest::newRow("due comandi") << QStringList{"--list", "--invoke", "1", "a.zip"};
        QTest::newRow("opzione sconosciuta") << QStringList{"--elenca", "a.zip"};
        QTest::newRow("--tip senza file") << QStringList{"--tip"};
        QTest::newRow("--tip con due file") << QStringList{"--tip", "a.zip", "b.zip"};
        QTest::newRow("--register con un file") << QStringList{"--register", "a.zip"};
        QTest::newRow("--unregister con --place") << QStringList{"--place", "/tmp", "--unregister"};
        QTest::newRow("--place due volte") << QStringList{"--place", "/a", "--place", "/b", "x"};
    }

    void usoErrato()
    {
        QFETCH(QStringList, argomenti);
        const auto esecuzione = EseguiKerboExt(argomenti);
        QCOMPARE(esecuzione.nUscita, 2);
        // The complaint goes to the error stream with the program's name in front, and standard
        // output stays empty, so a caller reading the output gets no half answer.
        QVERIFY2(esecuzione.strErrori.startsWith("kerboext: "), qPrintable(esecuzione.strErrori));
        QCOMPARE(esecuzione.strUscita, QString());
    }

    // After "--" a name that looks like an option is an item.
    void nomeComeOpzione()
    {
        Vuoto("--list");
        // The item is given as a bare name and found through the working folder; the verb line
        // must carry its full path.
        const auto esecuzione =
            EseguiKerboExt({"--list", "--", "--list"}, QProcessEnvironment::systemEnvironment(), m_cartella.path());
        QCOMPARE(esecuzione.nUscita, 0);
        QCOMPARE(esecuzione.Righe().size(), 3);
        // The second of the file's three lines is the one that names the new archive. The expected
        // names fit a swap of the last four characters for ".zip": report.txt gives report.zip,
        // and --list gives --.zip.
        QVERIFY(esecuzione.Righe().at(1).endsWith("?ArchiviaPath?" + m_cartella.path() + "?--.zip?" +
                                                  Percorso("--list") + "?"));
    }

    void aiuto()
    {
        const auto esecuzione = EseguiKerboExt({"--help"});
        QCOMPARE(esecuzione.nUscita, 0);
        for (const char* opzione : {"--list", "--invoke N", "--tip FILE", "--register", "--unregister", "--place"})
            QVERIFY2(esecuzione.strUscita.contains(QLatin1String(opzione)), opzione);
    }

    // Interactive, the menu needs a screen; offscreen it would wait for nobody.
    void senzaSchermo()
    {
        Vuoto("a.zip");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Both variables are taken out in case the test run itself has them set, which would make
        // the menu count as unattended.
        ambiente.remove("KERBO_RISPOSTE");
        ambiente.remove("KERBO_TRASCRIZIONE");
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
        const auto esecuzione = EseguiKerboExt({Percorso("a.zip")}, ambiente);
        QCOMPARE(esecuzione.nUscita, 1);
        QVERIFY(esecuzione.strErrori.contains("nessuno schermo"));
    }
};

// No display is needed by the test itself, while QTest::qWait still gets the application object it
// works with.
QTEST_GUILESS_MAIN(TestKerboExtAvvio)
#include "tst_kerboext_avvio.moc"
