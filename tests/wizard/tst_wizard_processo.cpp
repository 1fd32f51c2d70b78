// The real kerbo binary, started as a new user starts it and driven through the wizard by its
// links: the tasks from their first page to their last, each refusal balloon where it belongs,
// and the switch to the classic window.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CLVRegistro.h"
#include "FloppyImages.h"
#include "FolderVolumeProvider.h"
#include "InstanceChannel.h"
#include "KerboReale.h"
#include "StringTable.h"
#include "Testi.h"

#include <QDirIterator>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// The answer to the dialog "Associazione degli Zip", which comes up before the wizard does. Each
// start of the program in these tests has it as its first answer, or the answers after it would go
// to the wrong question.
const QString associazione = QStringLiteral("no casella:1");

QStringList Collegamenti(const QStringList& aRisposte)
{
    QStringList aTutte{associazione};
    // Bare words are taken as links, while "si", "no", "ok" and whatever has a colon go through
    // unchanged. {"avanti", "ok", "percorso:/x"} becomes {"no casella:1", "collegamento:avanti",
    // "ok", "percorso:/x"}. A link named like one of those answers has to be written with its
    // prefix.
    for (const QString& strRisposta : aRisposte)
        aTutte << (strRisposta.contains(QLatin1Char(':')) || strRisposta == QLatin1String("si") ||
                           strRisposta == QLatin1String("no") || strRisposta == QLatin1String("ok")
                       ? strRisposta
                       : QStringLiteral("collegamento:") + strRisposta);
    return aTutte;
}

}  // namespace

// The temporary folder and the program copied into it serve the whole class, so pages rewritten by
// one run and archives made by one test are still there for the next. A test should use file names
// of its own, or write its files again before using them.
class TestWizardProcesso : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    // Empty until PreparaProgramma has run in initTestCase. Pagina, Kerbo and the test of the
    // classic window build their paths from it.
    QString m_strProgramma;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }
    // A page in the copied program folder. Read after a run has ended, it shows what the wizard
    // last wrote into it.
    QString Pagina(const QString& strNome) const { return m_strProgramma + "/Vela/wizhtm/" + strNome; }

    // The program folder of these runs: the binary and a copy of the pages, which the wizard
    // rewrites in place, apart from the build's own.
    void PreparaProgramma()
    {
        m_strProgramma = Percorso(QStringLiteral("programma"));
        QDir().mkpath(m_strProgramma);
        // A hard link: the program folder is where the binary is called from.
        const QString strKerbo = m_strProgramma + "/kerbo";
        // link() returns 0 on success. It cannot cross file systems, and the temporary folder may
        // be on another one than the build, in which case the binary is copied.
        if (::link(KERBO_PROGRAM_DIR "/kerbo", QFile::encodeName(strKerbo).constData()) != 0)
            QVERIFY(QFile::copy(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), strKerbo));
        const QString strOrigine = QStringLiteral(KERBO_PROGRAM_DIR "/Vela");
        QDirIterator voci(strOrigine, QDir::Files, QDirIterator::Subdirectories);
        while (voci.hasNext()) {
            const QString strVoce = voci.next();
            const QString strCopia = m_strProgramma + "/Vela/" + QDir(strOrigine).relativeFilePath(strVoce);
            // QFile::copy makes no folders, so the one for this file has to exist first. The path
            // relative to Vela keeps the tree as it was, with the pages under wizhtm where Pagina
            // looks for them.
            QDir().mkpath(QFileInfo(strCopia).absolutePath());
            QVERIFY(QFile::copy(strVoce, strCopia));
        }
    }

    EsecuzioneKerbo Kerbo(const QStringList& aArgomenti, const QStringList& aRisposte)
    {
        return EseguiKerbo(m_strProgramma + "/kerbo", aArgomenti, Collegamenti(aRisposte));
    }

    static QStringList Pagine(const EsecuzioneKerbo& esecuzione)
    {
        QStringList aPagine;
        // The fields are separated by tabs and counted from 0: in "pagina\t\tindex\t" field 2 is
        // "index". A page shown twice in a row gives two entries, and the tests count on that.
        for (const QString& strRiga : esecuzione.Righe(QStringLiteral("pagina")))
            aPagine << strRiga.section(QLatin1Char('\t'), 2, 2);
        return aPagine;
    }

    QString ZipProva(const QString& strNome)
    {
        QDir().mkpath(QFileInfo(Percorso(strNome)).absolutePath());
        // A short text and 70000 equal bytes in a subfolder, written with a backslash as in
        // archives from Windows. estraiDallaRigaDiComando expects exactly these contents back, so
        // change both together.
        ArchivioProva::Crea(Percorso(strNome), {{QStringLiteral("leggimi.txt"), "Kerbo"},
                                                {QStringLiteral("dati\\tabella.bin"), QByteArray(70000, '\x5a')}});
        return Percorso(strNome);
    }

private slots:
    void initTestCase() { PreparaProgramma(); }
    // QtTest calls init before each test function and each row of a table. The object is gone at
    // the closing brace, so the tests use it only for what making it does to the surroundings of
    // the run.
    void init() { AmbienteProva ambiente; }

    void primoAvvioMostraLaSceltaDelCompito()
    {
        const auto esecuzione = Kerbo({}, {});
        // With no answer left after the one about the association, the program must still end by
        // itself and with exit code 0.
        QCOMPARE(esecuzione.nUscita, 0);
        // Checked before the lines below take the entries 0, 1 and 2, which would be out of range
        // in a shorter transcript.
        QVERIFY(esecuzione.aTrascrizione.size() >= 3);
        QVERIFY(esecuzione.aTrascrizione.at(0).startsWith("dialogo\tAssociazione degli Zip\t"));
        QCOMPARE(esecuzione.aTrascrizione.at(1), QStringLiteral("dialogo\tLumvane Kerbo Wizard\t\t"));
        QCOMPARE(esecuzione.aTrascrizione.at(2), QStringLiteral("pagina\t\tindex\t"));
    }

    void estraiDallaRigaDiComando()
    {
        // The space in the name is there on purpose: the path has to come through the command line
        // as one argument.
        const QString strZip = ZipProva(QStringLiteral("archivi/a b.zip"));
        const QString strDestinazione = Percorso(QStringLiteral("estratti"));
        QDir().mkpath(strDestinazione);
        const auto esecuzione = Kerbo({strZip}, {"comandoestrai", "estraidove", "percorso:" + strDestinazione, "avanti",
                                                 "estraiestrai", "avanti"});
        QCOMPARE(esecuzione.nUscita, 0);
        // Following a link that acts on its own page shows that page again. So estraidove appears
        // on arrival and after the folder is chosen, and estraiestrai on arrival and after the
        // extraction.
        QCOMPARE(Pagine(esecuzione), (QStringList{"rigacomando", "estraidove", "estraidove", "estraiestrai",
                                                  "estraiestrai", "estraifine"}));
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/leggimi.txt"), QByteArray("Kerbo"));
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/dati/tabella.bin"), QByteArray(70000, '\x5a'));
        QCOMPARE(esecuzione.Righe(QStringLiteral("fumetto")),
                 QStringList{"fumetto\tEstrai.Estratto\tLo zip " + strZip +
                             "\nè stato correttamente estratto nella cartella\n" + strDestinazione + "\t"});
        // Looks at the page file itself: the wizard has put the path from the command line between
        // the two markers of its copy.
        QVERIFY(
            ArchivioProva::Leggi(Pagina("rigacomando.htm")).contains("<!--FILE-->" + strZip.toUtf8() + "<!--/FILE-->"));
    }

    void creaUnArchivio()
    {
        const QString strUno = Percorso(QStringLiteral("da/uno.txt"));
        const QString strDue = Percorso(QStringLiteral("da/due.txt"));
        ArchivioProva::Scrivi(strUno, "primo file");
        ArchivioProva::Scrivi(strDue, QByteArray("secondo file ").repeated(500));
        const QString strZip = Percorso(QStringLiteral("nuovo.zip"));
        // One answer can give several files, separated by a bar, as when they are selected
        // together in the dialog. The "ok" after it goes to the question that adding them brings
        // up.
        const auto esecuzione = Kerbo({}, {"crea", "avanti", "creaapri", "percorso:" + strZip, "avanti", "creaaggiungi",
                                           "percorso:" + strUno + "|" + strDue, "ok", "avanti", "fine"});
        QCOMPARE(esecuzione.nUscita, 0);
        QCOMPARE(Pagine(esecuzione), (QStringList{"index", "creaindex", "creaapri", "creaapri", "creaaggiungi",
                                                  "creaaggiungi", "creafine", "index"}));
        QByteArray uscita;
        // unzip is a program independent of this one. With -t it reads each entry and checks its
        // CRC, and exit code 0 means it found no error.
        QCOMPARE(ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-t"), strZip}, &uscita), 0);
        QVERIFY(uscita.contains("uno.txt"));
        QVERIFY(uscita.contains("due.txt"));
    }

    void aggiungeEUnisce()
    {
        const QString strZip = Percorso(QStringLiteral("esistente.zip"));
        QVERIFY(ArchivioProva::Crea(strZip, {{QStringLiteral("vecchio.txt"), "vecchio"}}));
        const QString strAltro = Percorso(QStringLiteral("altro.zip"));
        QVERIFY(ArchivioProva::Crea(strAltro, {{QStringLiteral("unito\\x.txt"), "unito"}}));
        const QString strNuovo = Percorso(QStringLiteral("nuovo.txt"));
        ArchivioProva::Scrivi(strNuovo, "nuovo");
        // The second file added is itself an archive, so the wizard asks whether to merge it. With
        // "si" its entry arrives as unito/x.txt, as the listing below confirms.
        const auto esecuzione = Kerbo({}, {"aggiungi", "avanti", "aggiungiapri", "percorso:" + strZip, "avanti",
                                           "aggiungiaggiungi", "percorso:" + strNuovo, "ok", "aggiungiaggiungi",
                                           "percorso:" + strAltro, "si", "avanti", "fine"});
        QCOMPARE(esecuzione.nUscita, 0);
        // The first four pages lead up to the choice of the archive. After them aggiungiaggiungi
        // appears three times: on arrival and after each of the two additions.
        QCOMPARE(Pagine(esecuzione).mid(4),
                 (QStringList{"aggiungiaggiungi", "aggiungiaggiungi", "aggiungiaggiungi", "aggiungifine", "index"}));
        QByteArray uscita;
        QCOMPARE(ArchivioProva::Esegui(QStringLiteral("unzip"), {QStringLiteral("-t"), strZip}, &uscita), 0);
        for (const char* nome : {"vecchio.txt", "nuovo.txt", "unito/x.txt"})
            QVERIFY2(uscita.contains(nome), nome);
        QVERIFY(esecuzione.Righe(QStringLiteral("messaggio"))
                    .contains("messaggio\t" + Testo::Stringa(Testo::TitoloUnire) + "\t" +
                              Testo::Stringa(Testo::DomandaUnire) + "\tsi"));
    }

    void fumettiDiRifiuto_data()
    {
        QTest::addColumn<QString>("archivio");  // the command line: "a", "rotto", "guasto", "dischi" or none
        QTest::addColumn<QStringList>("risposte");
        QTest::addColumn<QString>("fumetto");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("pagina");  // where the wizard stays

        // The test creates this folder under the same name before it starts the program, so the
        // two places have to be changed together.
        const QString dest = "percorso:" + QDir::temp().filePath(QStringLiteral("kerbo-wizard-dest"));
        QTest::newRow("Estrai.MancaFile") << "" << QStringList{"estrai", "avanti", "avanti"} << "Estrai.MancaFile"
                                          << Testo::Stringa(Testo::EstraiMancaFile) << "estraiapri";
        // Estrai.MancaDir needs an archive on the drive A:, the one kind for which no folder is
        // proposed (tst_wizard_estrai).
        QTest::newRow("Estrai.NonEstratto, pagina")
            << "a" << QStringList{"comandoestrai", "estraidove", dest, "avanti", "avanti"} << "Estrai.NonEstratto"
            << Testo::Stringa(Testo::EstraiNonEstratto) << "estraiestrai";
        // The same balloon as in the row above, reached by another way: here the extraction is
        // tried and fails on the damaged entry, so the text is a different one.
        QTest::newRow("Estrai.NonEstratto, estrazione")
            << "guasto" << QStringList{"comandoestrai", "estraidove", dest, "avanti", "estraiestrai"}
            << "Estrai.NonEstratto"
            << "Impossibile estrarre lo zip"
            << "estraiestrai";
        // The wizard goes on to estraidove although the archive could not be opened, and the
        // balloon is shown there.
        QTest::newRow("Estrai.ErrApertura") << "rotto" << QStringList{"comandoestrai", "no"} << "Estrai.ErrApertura"
                                            << Testo::Stringa(Testo::ZipIlleggibile) << "estraidove";
        QTest::newRow("Crea.MancaFile") << "" << QStringList{"crea", "avanti", "avanti"} << "Crea.MancaFile"
                                        << Testo::Stringa(Testo::CreaMancaFile) << "creaapri";
        // The folders in this path are not expected to exist, so the archive cannot be created and
        // the wizard stays on creaapri.
        QTest::newRow("Crea.NonCreato") << ""
                                        << QStringList{"crea", "avanti", "creaapri",
                                                       "percorso:/non-esiste/kerbo/nuovo.zip"}
                                        << "Crea.NonCreato" << Testo::Stringa(Testo::CreaNonCreato) << "creaapri";
        QTest::newRow("Aggiungi.MancaFile") << "" << QStringList{"aggiungi", "avanti", "avanti"} << "Aggiungi.MancaFile"
                                            << Testo::Stringa(Testo::AggiungiMancaFile) << "aggiungiapri";
        QTest::newRow("Aggiungi.ErroreApertura")
            << "rotto" << QStringList{"comandoaggiungi", "no"} << "Aggiungi.ErroreApertura"
            << Testo::Stringa(Testo::ZipIlleggibile) << "aggiungiaggiungi";
        // The archive on several disks does open, after an "ok". It is the attempt to add to it
        // that is refused.
        QTest::newRow("Aggiungi.ErroreSpam")
            << "dischi" << QStringList{"comandoaggiungi", "ok", "aggiungiaggiungi"} << "Aggiungi.ErroreSpam"
            << Testo::Stringa(Testo::ZipSuPiuDischi) << "aggiungiaggiungi";
        QTest::newRow("Sposta.MancaFile") << "" << QStringList{"sposta", "avanti", "avanti"} << "Sposta.MancaFile"
                                          << Testo::Stringa(Testo::SpostaMancaFile) << "spostaapri";
        QTest::newRow("Sposta.NonSpostato") << "a" << QStringList{"comandosposta", "avanti"} << "Sposta.NonSpostato"
                                            << Testo::Stringa(Testo::SpostaNonSpostato) << "spostasposta";
        QTest::newRow("Sposta.ErroreApertura")
            << "rotto" << QStringList{"comandosposta", "no"} << "Sposta.ErroreApertura"
            << Testo::Stringa(Testo::ZipIlleggibile) << "spostasposta";
    }
    void fumettiDiRifiuto()
    {
        QFETCH(QString, archivio);
        QFETCH(QStringList, risposte);
        QFETCH(QString, fumetto);
        QFETCH(QString, testo);
        QFETCH(QString, pagina);
        QDir().mkpath(QDir::temp().filePath(QStringLiteral("kerbo-wizard-dest")));
        // Without an archive the command line stays empty, so the run starts from the index page
        // and the answers of those rows begin with the choice of a task.
        QStringList aArgomenti;
        if (archivio == QLatin1String("a"))
            aArgomenti << ZipProva(QStringLiteral("a.zip"));
        if (archivio == QLatin1String("rotto")) {
            ArchivioProva::Scrivi(Percorso(QStringLiteral("rotto.zip")), "non uno zip");
            aArgomenti << Percorso(QStringLiteral("rotto.zip"));
        }
        if (archivio == QLatin1String("guasto")) {
            QVERIFY(ArchivioProva::Crea(Percorso(QStringLiteral("guasto.zip")), {{"g.txt", "AAAAAAAAAAAA", {}, 0}}));
            QByteArray guasto = ArchivioProva::Leggi(Percorso(QStringLiteral("guasto.zip")));
            // The entry is stored uncompressed, so its letters can be found in the file. Changing
            // one and keeping the length leaves the archive readable but its CRC wrong, and the
            // failure comes at extraction and not at opening.
            guasto.replace("AAAAAAAAAAAA", "AAAAABAAAAAA");
            ArchivioProva::Scrivi(Percorso(QStringLiteral("guasto.zip")), guasto);
            aArgomenti << Percorso(QStringLiteral("guasto.zip"));
        }
        if (archivio == QLatin1String("dischi"))
            aArgomenti << ZipSuPiuDischi();

        const auto esecuzione = Kerbo(aArgomenti, risposte);
        QCOMPARE(esecuzione.nUscita, 0);
        // The whole list is compared, so the refusal has to bring exactly one balloon with this
        // key and text. The last page then shows that the wizard did not move on.
        QCOMPARE(esecuzione.Righe(QStringLiteral("fumetto")), QStringList{"fumetto\t" + fumetto + "\t" + testo + "\t"});
        QCOMPARE(Pagine(esecuzione).constLast(), pagina);
    }

    // The move task from its pages onto two floppy images, and back from the command line with
    // the last disk in the drive.
    void spostaSuiDischiEIndietro()
    {
        const QString strZip = Percorso(QStringLiteral("floppy/pacco.zip"));
        QDir().mkpath(Percorso(QStringLiteral("floppy")));
        QByteArray dati;
        // Pseudo-random bytes hardly compress, so 1800000 of them are too many for one floppy of
        // 1474560 bytes and fit on two. The unsigned arithmetic wraps round by rule, and the fixed
        // start gives the same data at each run.
        for (quint32 n = 1; dati.size() < 1800000; n = n * 1103515245u + 12345u)
            dati.append(char(n >> 24));
        QVERIFY(ArchivioProva::Crea(strZip, {{QStringLiteral("dati.bin"), dati}}));
        const QByteArray prima = ArchivioProva::Leggi(strZip);
        FloppyImages immagini(Percorso(QStringLiteral("floppy/immagini")));
        const QString strDisco1 = immagini.blank(QStringLiteral("disco1.img"));
        const QString strDisco2 = immagini.blank(QStringLiteral("disco2.img"));
        const QString strConfigurazione = Percorso(QStringLiteral("floppy/mtoolsrc"));
        // Puts a disk into the user's drive: the mtools configuration is written again with this
        // image as a: and MTOOLSRC points to it. It has to be called before Kerbo, which passes
        // the environment on to the program.
        auto unitaDellUtente = [&](const QString& strImmagine) {
            ArchivioProva::Scrivi(strConfigurazione, "drive a: file=\"" + QFile::encodeName(strImmagine) + "\"\n");
            qputenv("MTOOLSRC", QFile::encodeName(strConfigurazione));
        };
        unitaDellUtente(strDisco1);

        // After the first "ok" the program fills disk 1 and asks for another. "disco:" changes the
        // image in the drive and the next "ok" lets it go on.
        const auto andata = Kerbo({}, {"sposta", "avanti", "spostaapri", "percorso:" + strZip, "avanti", "spostasposta",
                                       "ok", "disco:" + strDisco2, "ok", "avanti", "fine"});
        QCOMPARE(andata.nUscita, 0);
        QCOMPARE(Pagine(andata).mid(Pagine(andata).size() - 3), (QStringList{"spostasposta", "spostafine", "index"}));
        QVERIFY(ArchivioProva::Leggi(Pagina("spostafine.htm")).contains("<!--DRIVE-->Floppy<!--/DRIVE-->"));
        // The labels PKBACK# 001 and 002 are how a set of ZIP disks numbers its parts, so they
        // prove both that two disks were used and in which order.
        QCOMPARE(FloppyImages::label(strDisco1), QStringLiteral("PKBACK# 001"));
        QCOMPARE(FloppyImages::label(strDisco2), QStringLiteral("PKBACK# 002"));
        // Moving to floppies copies: the archive on the hard disk is still there, the same byte
        // for byte.
        QCOMPARE(ArchivioProva::Leggi(strZip), prima);

        {
            AmbienteProva ambiente;
        }
        // The directory of a ZIP archive is at its end, so a set is opened from its last disk. The
        // answers below then give disk 1, where the data begin, and disk 2 again for the rest.
        unitaDellUtente(strDisco2);
        const QString strDestinazione = Percorso(QStringLiteral("floppy/ritorno"));
        QDir().mkpath(strDestinazione);
        const auto ritorno = Kerbo({QStringLiteral("A:\\pacco.zip")},
                                   {"comandosposta", "ok", "spostasposta", "percorso:" + strDestinazione,
                                    "disco:" + strDisco1, "disco:" + strDisco2, "ok", "avanti", "fine"});
        // The variable belongs to the test process, so without this the programs started by later
        // tests would inherit a drive with the last image in it.
        qunsetenv("MTOOLSRC");
        QCOMPARE(ritorno.nUscita, 0);
        QVERIFY(ArchivioProva::Leggi(Pagina("spostafine.htm")).contains("<!--DRIVE-->Disco Fisso<!--/DRIVE-->"));
        zip::Archive tornato;
        tornato.open((strDestinazione + QStringLiteral("/pacco.zip")).toStdString(), zip::OpenMode::readOnly);
        QCOMPARE(tornato.entryCount(), 1);
        QByteArray letti;
        // Compares the content of the entry and not the archive file, because joining the parts
        // may lay the archive out differently from the one that was split.
        tornato.extractToSink(
            0, [&](const uint8_t* p, size_t n) { letti.append(reinterpret_cast<const char*>(p), qsizetype(n)); });
        QCOMPARE(letti, dati);
    }

    // "classico" asks for the classic window at the next start, which a second Kerbo then
    // hands its archive to.
    void versoIlClassico()
    {
        const auto wizard = Kerbo({}, {"classico"});
        QCOMPARE(wizard.nUscita, 0);
        // The program asks the shell to start it again, and in these runs the request is only
        // written down. The test therefore does the start itself further on.
        QCOMPARE(wizard.Righe(QStringLiteral("shell")), QStringList{"shell\tavvia\t" + m_strProgramma + "/kerbo\t"});
        CLVRegistro impostazioni;
        QVERIFY(impostazioni.Open(QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"), false));
        QCOMPARE(impostazioni.ReadDWORD(QStringLiteral("KerboClassico"), false, -1), 1);

        // The start the shell was asked for.
        QTemporaryDir lavoro;
        // The classic window has to stay open while a second program is run, so it is started
        // through QProcess and not through EseguiKerbo, which returns when the program has ended.
        // Its answers and transcript are files named by the two variables set below.
        ArchivioProva::Scrivi(lavoro.filePath(QStringLiteral("risposte")), (associazione + "\n").toUtf8());
        QProcess classico;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("KERBO_RISPOSTE"), lavoro.filePath(QStringLiteral("risposte")));
        ambiente.insert(QStringLiteral("KERBO_TRASCRIZIONE"), lavoro.filePath(QStringLiteral("trascrizione")));
        classico.setProcessEnvironment(ambiente);
        classico.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        classico.start(m_strProgramma + "/kerbo", {});
        QVERIFY(classico.waitForStarted());
        // A new client is made at each try, since the socket may not be there yet. The title makes
        // sure that the one answering is the classic window.
        auto inAscolto = [] {
            platform::InstanceClient cliente;
            return cliente.connectTo(platform::PrivateRuntime::instanceSocketPath(), 200) &&
                   cliente.windowTitle().contains(QStringLiteral("Lumvane Kerbo v.1.03"));
        };
        // The second program must not start before this one is listening, or it would find nobody
        // to hand its archive to.
        QTRY_VERIFY_WITH_TIMEOUT(inAscolto(), 30000);

        ArchivioProva::Scrivi(Percorso(QStringLiteral("passato.zip")), "non uno zip");
        const auto secondo =
            EseguiKerbo(m_strProgramma + "/kerbo", {Percorso(QStringLiteral("passato.zip"))}, {associazione});
        QCOMPARE(secondo.nUscita, 0);
        // No wizard dialog in the second run: it passed the archive on and ended without opening a
        // window of its own.
        QVERIFY(secondo.Righe(QStringLiteral("dialogo")).filter(QStringLiteral("Wizard")).isEmpty());
        // The classic window tries the archive handed over: its message shows it.
        const auto domandaNelClassico = [&lavoro] {
            // The transcript is read again at each call, because the other program is still
            // writing it. The message may come after the second program has already ended, hence
            // the wait below.
            return ArchivioProva::Leggi(lavoro.filePath(QStringLiteral("trascrizione")))
                .contains(QByteArrayLiteral("non è uno Zip e non può essere aperto"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(domandaNelClassico(), 30000);
        // The classic window would stay open by itself. It is waited for after the kill, so that
        // the QProcess is not destroyed while its program still runs.
        classico.kill();
        classico.waitForFinished();
    }

private:
    // Makes an archive spread over several disks without a floppy, using one folder for each disk,
    // and returns the path of its last part.
    QString ZipSuPiuDischi()
    {
        QByteArray dati;
        // Varied numbers keep the text from shrinking into a single part: the first are 0, 7919
        // and 5831, the last being 15838 less 10007. The largest product, 39999 times 7919, still
        // fits an int of 32 bits.
        for (int i = 0; i < 40000; ++i)
            dati += QByteArray::number(i * 7919 % 10007) + ',';
        ArchivioProva::Scrivi(Percorso(QStringLiteral("grande.txt")), dati);
        // Each disk holds 32768 bytes. The provider is kept in a shared pointer because it is
        // still needed after the archive is closed, to find the folders.
        auto pUnita =
            std::make_shared<zip::FolderVolumeProvider>(Percorso(QStringLiteral("unita")).toStdString(), 32 * 1024);
        zip::Archive scrittore;
        scrittore.setVolumeProvider(pUnita);
        // Returning true says that the next disk is ready, so the writer goes through its folders
        // without anybody answering.
        scrittore.setDiskChangeCallback([](int, zip::DiskRequest) { return true; });
        scrittore.open("a:/pacco.zip", zip::OpenMode::createSpanned, 0);
        scrittore.addFile(Percorso(QStringLiteral("grande.txt")).toStdString(), "grande.txt", 0);
        // Closing writes the end of the archive, so the parts can be counted only after this.
        scrittore.close();
        int nDischi = 0;
        // Disks are numbered from 1: with three parts the test holds for 1, 2 and 3, fails for 4
        // and leaves nDischi at 3, the part that holds the directory.
        while (QFile::exists(QString::fromStdString(pUnita->diskFolder(nDischi + 1)) + "/pacco.zip"))
            ++nDischi;
        return QString::fromStdString(pUnita->diskFolder(nDischi)) + "/pacco.zip";
    }
};

QTEST_MAIN(TestWizardProcesso)
#include "tst_wizard_processo.moc"
