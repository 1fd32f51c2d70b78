// The real kerbo binary, run unattended as the file manager and the tests run it.

#include "AmbienteProva.h"
#include "CLVRegistro.h"
#include "InstanceChannel.h"
#include "KerboReale.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Esecuzione {
    int uscita = -1;
    QStringList trascrizione;
};

// Without answers the first dialog ends as "chiuso", which primoAvvioConVerbo relies on. Tests
// about something else pass "no" to get past the association question of a first start.
Esecuzione Esegui(const QStringList& argomenti, const QStringList& risposte = {})
{
    const EsecuzioneKerbo esecuzione = EseguiKerbo(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), argomenti, risposte);
    return {esecuzione.nUscita, esecuzione.aTrascrizione};
}

// As started from a terminal with no screen and nothing scripted.
struct SenzaSchermo {
    int uscita = -1;  // -1: still waiting after the time allowed
    QString uscitaStandard;
    QString errori;
};

// Starts the program directly and not through EseguiKerbo, since scripted answers are what this
// case must do without. The result in uscita is -1 if it was still running after 20 seconds, -2 if
// it crashed, and otherwise its exit code.
SenzaSchermo EseguiSenzaSchermo(const QStringList& argomenti)
{
    QProcess kerbo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes along with the two display variables because it could name a platform
    // that needs no screen, and the window would then open after all.
    for (const char* variabile :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KERBO_RISPOSTE", "KERBO_TRASCRIZIONE"})
        ambiente.remove(QString::fromLatin1(variabile));
    kerbo.setProcessEnvironment(ambiente);
    kerbo.start(QStringLiteral(KERBO_PROGRAM_DIR "/kerbo"), argomenti);
    SenzaSchermo esito;
    if (!kerbo.waitForFinished(20000)) {
        kerbo.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        kerbo.waitForFinished();
        return esito;
    }
    esito.uscita = kerbo.exitStatus() == QProcess::NormalExit ? kerbo.exitCode() : -2;
    esito.uscitaStandard = QString::fromLocal8Bit(kerbo.readAllStandardOutput());
    esito.errori = QString::fromLocal8Bit(kerbo.readAllStandardError());
    return esito;
}

}  // namespace

class TestKerboProcesso : public QObject {
    Q_OBJECT
private slots:
    void primoAvvioConVerbo()
    {
        AmbienteProva ambiente;
        const Esecuzione esecuzione = Esegui({"?Estrai?/tmp/non-esiste?/tmp/non-esiste.zip?"});
        QCOMPARE(esecuzione.uscita, 1);  // the archive is not there
        QVERIFY2(!esecuzione.trascrizione.isEmpty(), "no transcript");
        // A transcript line has its fields parted by tabs: kind, caption, text and answer. Line
        // breaks inside the text are written as a backslash and an "n", which keeps each message
        // on one line.
        QCOMPARE(esecuzione.trascrizione.first(),
                 QString("dialogo\tAssociazione degli Zip\tVuoi associare gli  Zip a Lumvane Kerbo in modo"
                         "\\nche vengano aperti automaticamente ?\\n(Scelta consigliata)\tchiuso"));
        QVERIFY(esecuzione.trascrizione.last().startsWith("suono\t"));
        CLVRegistro kerbo;
        QVERIFY(kerbo.Open("Software\\Lumvane\\Kerbo", false));
        // Both sides are made canonical, so a link in the path of the build folder does not make
        // the same program look like two.
        QCOMPARE(QFileInfo(kerbo.ReadString("PathExe", false)).canonicalFilePath(),
                 QFileInfo(KERBO_PROGRAM_DIR "/kerbo").canonicalFilePath());
    }

    void senzaSchermo_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QString>("uscitaStandard");
        QTest::addColumn<QString>("errori");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Uso: kerbo"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "?ArchiviaPath?CARTELLA?NOME?ELEMENTO?"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Lumvane Kerbo 1.03\n"
                                   << "";
        QTest::newRow("the window") << QStringList{} << 1 << ""
                                    << "nessuno schermo disponibile";
        QTest::newRow("an archive") << QStringList{"/tmp/a.zip"} << 1 << ""
                                    << "nessuno schermo disponibile";
        QTest::newRow("Apri") << QStringList{"?Apri?/tmp/a.zip?"} << 1 << ""
                              << "nessuno schermo disponibile";
        // The one row that runs real work without a screen: the exit code 1 comes from the archive
        // that is not there, and the message goes to the error output.
        QTest::newRow("a verb line") << QStringList{"?Estrai?/tmp/non-esiste?/tmp/non-esiste.zip?"} << 1 << ""
                                     << "Impossibile leggere lo Zip";
    }
    // Nothing waits for a person who cannot see it: the usage and the version need no screen,
    // a window with no screen says so at once, and a verb line runs with its messages on the
    // terminal.
    void senzaSchermo()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, uscita);
        QFETCH(QString, uscitaStandard);
        QFETCH(QString, errori);
        AmbienteProva ambiente;
        const SenzaSchermo esito = EseguiSenzaSchermo(argomenti);
        QCOMPARE(esito.uscita, uscita);
        // An empty expectation means two things here: standard output must then be empty, but the
        // error output is not checked, as every text contains the empty one.
        QVERIFY2(uscitaStandard.isEmpty() ? esito.uscitaStandard.isEmpty()
                                          : esito.uscitaStandard.contains(uscitaStandard),
                 qPrintable(esito.uscitaStandard));
        QVERIFY2(esito.errori.contains(errori), qPrintable(esito.errori));
    }

    // The answer of the very first start, on an empty settings store, holds for the next one.
    void primoAvvioRicordaLaRisposta()
    {
        AmbienteProva ambiente;
        const QString riga = "?Estrai?/tmp/non-esiste?/tmp/non-esiste.zip?";
        const Esecuzione prima = Esegui({riga}, {"no casella:1"});
        QVERIFY(prima.trascrizione.first().startsWith("dialogo\tAssociazione degli Zip\t"));
        CLVRegistro impostazioni;
        QVERIFY(impostazioni.Open("Software\\Lumvane\\Kerbo\\Impostazioni", false));
        // The fallback -1 is neither of the values an answer can store, so a setting that was
        // never written fails the comparison.
        QCOMPARE(impostazioni.ReadDWORD("NonMostrareAssociazioni", false, -1), 1);
        QCOMPARE(impostazioni.ReadDWORD("AssociaZip", false, -1), 0);
        const Esecuzione seconda = Esegui({riga});
        // Checked first because first() must not be called on an empty list. The second run has no
        // answers, so the question would show up as its first line if it were asked again.
        QVERIFY(!seconda.trascrizione.isEmpty());
        QVERIFY(!seconda.trascrizione.first().startsWith("dialogo\tAssociazione degli Zip"));
    }

    // The test plays the window that is already open: it listens on the instance socket, and the
    // kerbo started next must hand its request over and leave with 0. The signal carries only the
    // length of the line, while the text travels in the hand-over file.
    void richiestaPassataAllIstanzaInEsecuzione()
    {
        AmbienteProva ambiente;
        platform::InstanceServer server([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
        QVERIFY(server.listen(platform::PrivateRuntime::instanceSocketPath()));
        QSignalSpy ricevute(&server, &platform::InstanceServer::newInstance);

        const QString archivio = "/home/u/archivi/a b.zip";
        const Esecuzione esecuzione = Esegui({archivio}, {"no"});
        QCOMPARE(esecuzione.uscita, 0);
        // The length is counted in UTF-8 bytes: 6 for "?Apri?", 23 for the path and 1 for the
        // closing mark make 30.
        const QByteArray riga = ("?Apri?" + archivio + "?").toUtf8();
        // Keeps the event loop running while it waits, as the server lives in this process and may
        // not have handled the connection yet when kerbo ends.
        QTRY_COMPARE(ricevute.size(), 1);
        QCOMPARE(ricevute.first().first().toLongLong(), qint64(riga.size()));
        QFile passaggio(platform::PrivateRuntime::handOverFilePath());
        QVERIFY(passaggio.open(QIODevice::ReadOnly));
        QCOMPARE(passaggio.readAll(), riga);
    }

    // A path relative to the folder Kerbo was started in reaches the window made absolute: the
    // window works in a folder of its own.
    void richiestaRelativaResaAssoluta_data()
    {
        QTest::addColumn<QString>("argomento");
        QTest::newRow("archivio") << "sotto/a.zip";
        QTest::newRow("riga di comando") << "?Apri?sotto/a.zip?";
    }
    // A plain path and a verb line must both arrive as the same "?Apri?" line. The child inherits
    // the current folder, so it is changed just for the run and put back before any comparison can
    // leave the test.
    void richiestaRelativaResaAssoluta()
    {
        QFETCH(QString, argomento);
        AmbienteProva ambiente;
        platform::InstanceServer server([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
        QVERIFY(server.listen(platform::PrivateRuntime::instanceSocketPath()));
        QSignalSpy ricevute(&server, &platform::InstanceServer::newInstance);
        QTemporaryDir cartella;
        const QString strPrima = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cartella.path()));
        const Esecuzione esecuzione = Esegui({argomento}, {"no"});
        QDir::setCurrent(strPrima);
        QCOMPARE(esecuzione.uscita, 0);
        QTRY_COMPARE(ricevute.size(), 1);
        QFile passaggio(platform::PrivateRuntime::handOverFilePath());
        QVERIFY(passaggio.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(passaggio.readAll()), "?Apri?" + cartella.filePath("sotto/a.zip") + "?");
    }

    // A TMPDIR far longer than a socket path may be: the hand-over still reaches the window.
    void richiestaPassataConTmpdirLungo()
    {
        AmbienteProva ambiente;
        const QByteArray tmpdirPrima = qgetenv("TMPDIR");
        // The two names and their slashes add 142 characters to the temporary path, while a Unix
        // socket address on Linux has room for 108 bytes.
        const QString profonda = QDir::tempPath() + "/" + QString(70, 'x') + "/" + QString(70, 'y');
        QVERIFY(QDir().mkpath(profonda));
        // Set before the folder is prepared, so that the server here and the kerbo started below,
        // which inherits the variable, work out the same socket path.
        qputenv("TMPDIR", QFile::encodeName(profonda));
        QString errore;
        QVERIFY2(platform::PrivateRuntime::prepareBase(&errore), qPrintable(errore));
        platform::InstanceServer server([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
        // The result is kept and checked later, because a QVERIFY failing here would return with
        // TMPDIR still changed.
        const bool ascolta = server.listen(platform::PrivateRuntime::instanceSocketPath());
        QSignalSpy ricevute(&server, &platform::InstanceServer::newInstance);
        const Esecuzione esecuzione = Esegui({"/home/u/a.zip"}, {"no"});
        qputenv("TMPDIR", tmpdirPrima);
        QVERIFY(ascolta);
        QCOMPARE(esecuzione.uscita, 0);
        QTRY_COMPARE(ricevute.size(), 1);
        QCOMPARE(ricevute.first().first().toLongLong(), qint64(QByteArray("?Apri?/home/u/a.zip?").size()));
    }

    void puliziaAllaFine_data()
    {
        QTest::addColumn<bool>("altraIstanza");
        QTest::newRow("sola") << false;
        QTest::newRow("con un'altra istanza") << true;
    }
    // What is left in the private folder is removed when the last instance ends. With another one
    // listening on the socket, the extracted file and the hand-over file must both stay, as that
    // instance may still need them.
    void puliziaAllaFine()
    {
        QFETCH(bool, altraIstanza);
        AmbienteProva ambiente;
        QString errore;
        QVERIFY(platform::PrivateRuntime::prepareBase(&errore));
        const QString temporanea = platform::PrivateRuntime::temporaryFolder();
        QVERIFY(QDir().mkpath(temporanea + "/estratti"));
        QFile file(temporanea + "/estratti/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A request handed over earlier: its file lies beside the temporary folder.
        QFile passaggio(platform::PrivateRuntime::handOverFilePath());
        QVERIFY(passaggio.open(QIODevice::WriteOnly));
        passaggio.close();
        // Held outside the block so that the server goes on listening during the run; in the first
        // row it stays null and kerbo is alone.
        std::unique_ptr<platform::InstanceServer> server;
        if (altraIstanza) {
            server = std::make_unique<platform::InstanceServer>([] { return QStringLiteral("Lumvane Kerbo v.1.03"); });
            QVERIFY(server->listen(platform::PrivateRuntime::instanceSocketPath()));
        }
        // An unknown verb ends with 2, the usage error, and does no work of its own, yet the
        // cleaning at exit has to take place all the same.
        QCOMPARE(Esegui({"?Ignoto?"}, {"no"}).uscita, 2);
        QCOMPARE(QFileInfo::exists(file.fileName()), altraIstanza);
        QCOMPARE(QFileInfo::exists(passaggio.fileName()), altraIstanza);
    }

    // A private folder left open to others, with a link planted where the temporary folder
    // goes: the run must neither trust it nor empty the link's target at exit.
    void collegamentoPiantatoNonSeguito()
    {
        AmbienteProva ambiente;
        QTemporaryDir altrove;
        QVERIFY(altrove.isValid());
        QFile prezioso(altrove.filePath("prezioso.txt"));
        QVERIFY(prezioso.open(QIODevice::WriteOnly) && prezioso.write("dati") == 4);
        prezioso.close();
        const QString base = platform::PrivateRuntime::basePath();
        QVERIFY(QDir(base).removeRecursively());
        QVERIFY(QDir().mkdir(base));
        QVERIFY(QFile::link(altrove.path(), platform::PrivateRuntime::temporaryFolder()));
        // In Qt's permission bits each hexadecimal digit is one class of user, so 0x7777 opens the
        // folder to all. This comes after the link is made, and the mask 0x0077 further down picks
        // out group and others, who must have nothing left after the run.
        QVERIFY(QFile::setPermissions(base, QFileDevice::Permissions(0x7777)));

        const Esecuzione esecuzione = Esegui({"?Ignoto?"}, {"no"});
        // Any exit code will do: what matters is that the target keeps its file and that the
        // folder is closed again.
        QVERIFY(esecuzione.uscita >= 0);
        QVERIFY(QFile::exists(prezioso.fileName()));
        QCOMPARE(QFileInfo(base).permissions() & 0x0077, QFileDevice::Permissions());
        // Holds both when the temporary folder was made anew as a real folder and when it is
        // simply absent.
        QVERIFY(!QFileInfo(platform::PrivateRuntime::temporaryFolder()).isSymLink());
    }
};

QTEST_MAIN(TestKerboProcesso)
#include "tst_kerbo_processo.moc"
