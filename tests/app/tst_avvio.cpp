/*
 * Drives CKerboApp through whole starts, from the command line and the stored settings to
 * ExitInstance, and checks which window appears, what is opened or handed to a running instance,
 * and what is left behind. A test sets up AmbienteProva first, then writes the settings with
 * Scrivi, because InitInstance reads them. AppProva replaces the opening of archives and the verb
 * handlers with recorders, while AltraIstanza answers on the instance socket from its own thread
 * as a second running program would. The two sides meet in the PrivateRuntime folder, which holds
 * the socket and the hand-over file. Tests that start the program twice clear that folder in
 * between.
 */
#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CKerboApp.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "InstanceChannel.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QString impostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");

// Opening with true also works when the key is not there yet, so a test that calls this starts
// with an existing key, unlike primoAvvio. A failed QVERIFY returns only from this helper.
void Scrivi(const QString& nome, int valore)
{
    CLVRegistro registro;
    QVERIFY(registro.Open(impostazioni, true));
    QVERIFY(registro.WriteDWORD(nome, valore));
}

// The two fallbacks tell different failures apart: -99 means the key exists without the value,
// -100 that the key could not be opened. Neither can be -1, which is a real value of Compressione.
int Leggi(const QString& nome)
{
    CLVRegistro registro;
    return registro.Open(impostazioni, false) ? registro.ReadDWORD(nome, false, -99) : -100;
}

// Records what reached the entry points instead of running the archive operations.
class AppProva : public CKerboApp {
public:
    using CKerboApp::CKerboApp;
    // One "verb|line" entry for each handler call, in call order.
    QStringList verbi;
    QStringList aperti;

protected:
    // The path is recorded in both modes, but the result is the mode flag, so opening counts as
    // successful only in the classic one.
    bool ApriArchivio(const QString& percorso) override
    {
        aperti << percorso;
        return m_bClassico;
    }
    // The names passed to Registra must be spelled as in CKerboApp::Verbi(), because verbi_data
    // takes the expected handler from that table. A verb added there needs an override here.
    bool VerboEstrai(const QString& r) override { return Registra("Estrai", r); }
    bool VerboEstraiPath(const QString& r) override { return Registra("EstraiPath", r); }
    bool VerboSmartEstrai(const QString& r) override { return Registra("SmartEstrai", r); }
    bool VerboSmartEstraiPath(const QString& r) override { return Registra("SmartEstraiPath", r); }
    bool VerboEstraiScegli(const QString& r) override { return Registra("EstraiScegli", r); }
    bool VerboEstraiTutti(const QString& r) override { return Registra("EstraiTutti", r); }
    bool VerboArchivia(const QString& r) override { return Registra("Archivia", r); }
    bool VerboArchiviaPath(const QString& r) override { return Registra("ArchiviaPath", r); }
    bool VerboArchiviaPathInvia(const QString& r) override { return Registra("ArchiviaPathInvia", r); }
    bool VerboSposta2HD(const QString& r) override { return Registra("Sposta2HD", r); }
    bool VerboSposta2Floppy(const QString& r) override { return Registra("Sposta2Floppy", r); }
    bool VerboRipara(const QString& r) override { return Registra("Ripara", r); }

private:
    // Handler and line are joined into one string, so a single comparison shows both that the
    // right handler ran and that it received the line unchanged. Returning true makes the verb
    // look successful to the caller.
    bool Registra(const QString& verbo, const QString& riga)
    {
        verbi << verbo + QLatin1Char('|') + riga;
        return true;
    }
};

// Another instance: its window answers on the socket from a thread of its own.
class AltraIstanza : public QThread {
public:
    explicit AltraIstanza(QString titolo) : m_titolo(std::move(titolo)) {}
    // quit() ends the event loop in run(), and wait() holds the members alive until that thread
    // has finished with them. Destroying a QThread that is still running aborts the program.
    ~AltraIstanza() override
    {
        quit();
        wait();
    }
    // Returns a copy taken under the lock, since the list grows in the other thread.
    QList<qint64> ricevute() const
    {
        QMutexLocker lock(&m_mutex);
        return m_ricevute;
    }
    void avvia()
    {
        start();
        // Returns once listen() has been called, so an application started afterwards cannot look
        // for the instance too early.
        QTRY_VERIFY(m_pronta.loadAcquire());
    }

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread, whose event loop serves the
        // socket even while the test's thread is busy in InitInstance.
        platform::InstanceServer server([this] { return m_titolo; });
        // With the server as context object the lambda runs in this thread, hence the lock around
        // the append.
        QObject::connect(&server, &platform::InstanceServer::newInstance, &server, [this](qint64 n) {
            QMutexLocker lock(&m_mutex);
            m_ricevute << n;
        });
        server.listen(platform::PrivateRuntime::instanceSocketPath());
        // Pairs with loadAcquire in avvia(): a test that sees 1 also sees everything done before
        // it here.
        m_pronta.storeRelease(1);
        exec();
    }

private:
    QString m_titolo;
    mutable QMutex m_mutex;
    QList<qint64> m_ricevute;
    QAtomicInt m_pronta;
};

// A missing file and an empty one both give an empty string.
QString ContenutoPassaggio()
{
    QFile file(platform::PrivateRuntime::handOverFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestAvvio : public QObject {
    Q_OBJECT
private slots:
    // A delete killed halfway left its copy beside an archive of the recent files: the next start
    // removes it, and only it.
    void copiaDiUnaRiscritturaInterrotta()
    {
        AmbienteProva ambiente;
        // Keeps the question about the zip association from being asked; without the value a start
        // shows it, as primoAvvio checks.
        Scrivi("NonMostrareAssociazioni", 1);
        Scrivi("KerboClassico", 1);
        QTemporaryDir cartella;
        const QString strArchivio = cartella.filePath("a.zip");
        QVERIFY(ArchivioProva::Crea(strArchivio, {{"a.txt", "contenuto"}}));
        const QByteArray archivio = ArchivioProva::Leggi(strArchivio);
        // The leftover is recognised by its name: the archive's own, then ".kerbo-" and six
        // characters. It is given only half of the archive's bytes, as an interrupted copy would
        // have.
        const QString strAvanzo = strArchivio + ".kerbo-Ab12Cd";
        ArchivioProva::Scrivi(strAvanzo, archivio.left(archivio.size() / 2));
        // Shares the prefix but has three characters after the dash, not six. A clean-up that
        // matched the prefix alone would delete this file of the user's.
        const QString strUtente = strArchivio + ".kerbo-mia";
        ArchivioProva::Scrivi(strUtente, archivio);
        CLVRegistro registro;
        // The recent files tell the start which folders to look in, so the archive has to be
        // listed before InitInstance.
        QVERIFY(registro.Open("Software\\Lumvane\\Kerbo\\Recent File List", true));
        QVERIFY(registro.WriteString("File1", strArchivio));
        registro.Close();

        AppProva app;
        QVERIFY(app.InitInstance());
        QVERIFY(!QFileInfo::exists(strAvanzo));
        QCOMPARE(ArchivioProva::Leggi(strUtente), archivio);
        QCOMPARE(ArchivioProva::Leggi(strArchivio), archivio);
        app.ExitInstance();
    }

    void decisione_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("classico");     // KerboClassico
        QTest::addColumn<int>("cambio");       // CambioKerbo
        QTest::addColumn<QString>("istanza");  // title of a running window; empty: none
        QTest::addColumn<bool>("ciclo");       // InitInstance's result
        QTest::addColumn<QString>("modo");     // "classico", "wizard" or "" (nothing shown)
        QTest::addColumn<QStringList>("aperti");
        QTest::addColumn<QString>("passato");  // the line handed over

        const QString kerbo = "Lumvane Kerbo v.1.03 - [a.zip]";
        const QString wizard = "Lumvane Kerbo Wizard";
        QTest::newRow("vuota, classico") << QStringList{} << 1 << 0 << "" << true << "classico" << QStringList{} << "";
        QTest::newRow("vuota, wizard") << QStringList{} << 0 << 0 << "" << false << "wizard" << QStringList{} << "";
        QTest::newRow("apri, classico") << QStringList{"?Apri?/x/a.zip?"} << 1 << 0 << "" << true << "classico"
                                        << QStringList{"/x/a.zip"} << "";
        // The wizard does not open the archive itself at this point; apriNelWizardPassaIlPercorso
        // checks where the path goes instead.
        QTest::newRow("apri, wizard") << QStringList{"?Apri?/x/a.zip?"} << 0 << 0 << "" << false << "wizard"
                                      << QStringList{} << "";
        QTest::newRow("percorso, classico")
            << QStringList{"/x/a b.zip"} << 1 << 0 << "" << true << "classico" << QStringList{"/x/a b.zip"} << "";
        QTest::newRow("percorso tra virgolette")
            << QStringList{"\"/x/a.zip\""} << 1 << 0 << "" << true << "classico" << QStringList{"/x/a.zip"} << "";
        // A bare path is handed over as a verb line, so "/x/a.zip" leaves as "?Apri?/x/a.zip?".
        QTest::newRow("percorso, istanza")
            << QStringList{"/x/a.zip"} << 1 << 0 << kerbo << false << "" << QStringList{} << "?Apri?/x/a.zip?";
        // The running window takes the archive even though the stored mode is the wizard; the
        // instance is looked for before the mode matters.
        QTest::newRow("percorso, istanza, modo wizard")
            << QStringList{"/x/a.zip"} << 0 << 0 << kerbo << false << "" << QStringList{} << "?Apri?/x/a.zip?";
        QTest::newRow("apri, istanza") << QStringList{"?Apri?/x/a.zip?"} << 1 << 0 << kerbo << false << ""
                                       << QStringList{} << "?Apri?/x/a.zip?";
        // Only a classic window can take an archive. A title of "Lumvane Kerbo Wizard" does not
        // count, and the program starts its own window.
        QTest::newRow("solo un wizard in esecuzione")
            << QStringList{"/x/a.zip"} << 1 << 0 << wizard << true << "classico" << QStringList{"/x/a.zip"} << "";
        // CambiaInWizard sets CambioKerbo to 1 and then launches the program, so a window found
        // right after may be the one being left. Nothing is handed to it.
        QTest::newRow("dopo il cambio di modo")
            << QStringList{"/x/a.zip"} << 1 << 1 << kerbo << true << "classico" << QStringList{"/x/a.zip"} << "";
        // Verbs other than Apri are carried out by the new process itself, so the running window
        // hears nothing.
        QTest::newRow("verbo, istanza") << QStringList{"?Estrai?/o?/a.zip?"} << 1 << 0 << kerbo << false << ""
                                        << QStringList{} << "";
    }
    void decisione()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, classico);
        QFETCH(int, cambio);
        QFETCH(QString, istanza);
        QFETCH(bool, ciclo);
        QFETCH(QString, modo);
        QFETCH(QStringList, aperti);
        QFETCH(QString, passato);

        AmbienteProva ambiente;
        Scrivi("KerboClassico", classico);
        Scrivi("CambioKerbo", cambio);
        Scrivi("NonMostrareAssociazioni", 1);
        // Declared after the environment and before the application, so on return the application
        // goes first, then the thread, then the environment both rely on.
        std::unique_ptr<AltraIstanza> altra;
        if (!istanza.isEmpty()) {
            altra = std::make_unique<AltraIstanza>(istanza);
            altra->avvia();
        }

        AppProva app(argomenti);
        QCOMPARE(app.InitInstance(), ciclo);
        QCOMPARE(app.aperti, aperti);
        const bool bWizardMostrato = ambiente.Mostrati("dialogo").contains("Lumvane Kerbo Wizard");
        const bool bClassicoMostrato = app.MainFrame() && app.MainFrame()->isVisible();
        QCOMPARE(bWizardMostrato, modo == "wizard");
        QCOMPARE(bClassicoMostrato, modo == "classico");
        // The maximized start page lends its title to the frame.
        if (bClassicoMostrato)
            QCOMPARE(app.MainFrame()->windowTitle(),
                     app.m_bMostraStartPage ? QString("Lumvane Kerbo v.1.03 - [Benvenuto in Lumvane Kerbo]")
                                            : QString("Lumvane Kerbo v.1.03"));
        if (!passato.isEmpty()) {
            // The message carries only the length in UTF-8 bytes, 15 for "?Apri?/x/a.zip?"; the
            // text itself is in the file read next. The retry is needed because the other thread
            // receives it in its own time.
            QTRY_COMPARE(altra->ricevute(), QList<qint64>{passato.toUtf8().size()});
            QCOMPARE(ContenutoPassaggio(), passato);
        } else if (altra) {
            // There is no event to wait for when nothing should arrive, so a stray message gets 50
            // ms to show up.
            QTest::qWait(50);
            QVERIFY(altra->ricevute().isEmpty());
        }
        // The flag serves for one start only: even the row that wrote 1 must find 0 afterwards.
        QCOMPARE(Leggi("CambioKerbo"), 0);
        app.ExitInstance();
    }

    void apriNelWizardPassaIlPercorso()
    {
        AmbienteProva ambiente;
        Scrivi("KerboClassico", 0);
        Scrivi("NonMostrareAssociazioni", 1);
        AppProva app({"?Apri?/x/a.zip?"});
        // No answer is queued for the wizard, so it closes at once and InitInstance returns false.
        QVERIFY(!app.InitInstance());
        QVERIFY(app.m_bArchivioRigaComando);
        QCOMPARE(app.m_strArchivioRigaComando, QString("/x/a.zip"));
        QVERIFY(!app.m_bClassico);
        app.ExitInstance();
    }

    void apriRipristinaLaFinestra()
    {
        AmbienteProva ambiente;
        Scrivi("KerboClassico", 1);
        Scrivi("NonMostrareAssociazioni", 1);
        AppProva app({"?Apri?/x/a.zip?"});
        QVERIFY(app.InitInstance());
        QCOMPARE(app.ComandoMostra(), CKerboApp::Mostra::Ripristina);
        QVERIFY(app.MainFrame()->InAscolto());
        app.ExitInstance();
    }

    void startPage_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("vuota") << QStringList{} << 1 << true;
        QTest::newRow("vuota, spenta") << QStringList{} << 0 << false;
        // An archive on the command line suppresses the start page even when the setting is on.
        QTest::newRow("con archivio") << QStringList{"/x/a.zip"} << 1 << false;
    }
    void startPage()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, startPage);
        QFETCH(bool, mostra);
        AmbienteProva ambiente;
        Scrivi("KerboClassico", 1);
        Scrivi("StartPage", startPage);
        Scrivi("NonMostrareAssociazioni", 1);
        AppProva app(argomenti);
        app.InitInstance();
        QCOMPARE(app.m_bMostraStartPage, mostra);
        app.ExitInstance();
    }

    void verbi_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("gestore");  // empty: no handler runs
        QTest::addColumn<bool>("suono");

        // The rows come from the program's own table, so each verb is tried with exactly its
        // minimum of fields and, where that is more than one, with one fewer.
        for (const CKerboApp::Verbo& verbo : CKerboApp::Verbi()) {
            const QString nome = QString::fromLatin1(verbo.nome);
            QString riga = "?" + nome + "?";
            // The verb counts as the first field: a minimum of 3 gives "?Nome?/campo1?/campo2?".
            for (int i = 1; i < std::max(verbo.nCampiMinimi, 1); ++i)
                riga += QString("/campo%1?").arg(i);
            QTest::newRow(qPrintable(nome + " minimo")) << riga << nome << true;
            if (verbo.nCampiMinimi > 1) {
                // Searching from the last but one character skips the closing mark, so
                // "?Nome?/campo1?/campo2?" is cut to "?Nome?/campo1?". The line stays well formed
                // and lacks one field.
                const QString corta = riga.left(riga.lastIndexOf('?', -2) + 1);
                QTest::newRow(qPrintable(nome + " corta")) << corta << "" << true;
            }
        }
        // Fields beyond the minimum are accepted and reach the handler with the rest of the line.
        QTest::newRow("selezione in più") << "?Archivia?/d?/d/a?/d/b?/d/c?"
                                          << "Archivia" << true;
        QTest::newRow("verbo sconosciuto") << "?Ignoto?/a?"
                                           << "" << true;
        // Verb names are compared with case, so "estrai" is unknown.
        QTest::newRow("maiuscole diverse") << "?estrai?/o?/a.zip?"
                                           << "" << true;
        // Two marks enclose one empty field, which is enough for the sound; the single mark in the
        // next row encloses none and stays silent.
        QTest::newRow("un campo vuoto") << "??"
                                        << "" << true;
        QTest::newRow("nessun campo") << "?"
                                      << "" << false;
    }
    void verbi()
    {
        QFETCH(QString, riga);
        QFETCH(QString, gestore);
        QFETCH(bool, suono);
        AmbienteProva ambiente;
        Scrivi("KerboClassico", 1);
        Scrivi("NonMostrareAssociazioni", 1);
        AppProva app({riga});
        QVERIFY(!app.InitInstance());
        QCOMPARE(app.verbi, gestore.isEmpty() ? QStringList{} : QStringList{gestore + "|" + riga});
        // The sound does not depend on a handler having run: unknown verbs and short lines make it
        // too, and never more than once.
        QCOMPARE(ambiente.Mostrati("suono").size(), suono ? 1 : 0);
        QVERIFY(!app.MainFrame() || !app.MainFrame()->isVisible());
        app.ExitInstance();
    }

    void primoAvvio()
    {
        AmbienteProva ambiente;
        // The only answer goes to the association question, which comes first. The wizard then
        // finds none left and closes.
        ambiente.ui.addAnswer("no");
        AppProva app;
        QVERIFY(!app.InitInstance());  // the wizard, closed for want of answers
        QCOMPARE(ambiente.Mostrati("dialogo"), (QStringList{"Associazione degli Zip", "Lumvane Kerbo Wizard"}));
        // Without the settings key the value is 0; the second start below finds the key and gets
        // the default of -1.
        QCOMPARE(app.Compressione(), 0);
        QVERIFY(!app.m_bClassico);
        // The first step reads without creating the key; the association's answer is kept.
        QCOMPARE(Leggi("CambioKerbo"), -99);
        QCOMPARE(Leggi("AssociaZip"), 0);
        CLVRegistro kerbo;
        QVERIFY(kerbo.Open("Software\\Lumvane\\Kerbo", false));
        QCOMPARE(kerbo.ReadString("PathExe", false), QCoreApplication::applicationFilePath());
        QCOMPARE(app.m_strCartellaProgramma, QCoreApplication::applicationDirPath() + "/");
        CLVRegistro dir;
        QVERIFY(dir.Open("Software\\Lumvane\\Kerbo\\Dir", false));
        QCOMPARE(dir.ReadString("DirEstrai4", false), QString());
        app.ExitInstance();

        // The next start finds the key and creates the values with their defaults.
        QDir(platform::PrivateRuntime::basePath()).removeRecursively();
        AppProva seconda;
        seconda.InitInstance();
        QCOMPARE(seconda.Compressione(), -1);
        QCOMPARE(Leggi("Compressione"), -1);
        QCOMPARE(Leggi("StartPage"), 1);
        seconda.ExitInstance();
    }

    void cartelleRicordate()
    {
        AmbienteProva ambiente;
        Scrivi("NonMostrareAssociazioni", 1);
        {
            // An unknown verb lets InitInstance and ExitInstance run without showing a window or
            // waiting for an answer.
            AppProva app({"?Ignoto?"});
            app.InitInstance();
            app.ImpostaDirApri("/home/u/archivi");
            app.ImpostaCartellaEstrazione(2, "/home/u/estratti");
            app.ExitInstance();
        }
        // A second object has nothing in memory from the first, so the folders can only come from
        // what was stored.
        AppProva app({"?Ignoto?"});
        app.InitInstance();
        QCOMPARE(app.DirApri(), QString("/home/u/archivi"));
        QCOMPARE(app.CartellaEstrazione(2), QString("/home/u/estratti"));
        app.ExitInstance();
    }

    void pulizia_data()
    {
        QTest::addColumn<bool>("altraIstanza");
        QTest::newRow("sola") << false;
        QTest::newRow("con un'altra istanza") << true;
    }
    void pulizia()
    {
        QFETCH(bool, altraIstanza);
        AmbienteProva ambiente;
        Scrivi("NonMostrareAssociazioni", 1);
        std::unique_ptr<AltraIstanza> altra;
        if (altraIstanza) {
            altra = std::make_unique<AltraIstanza>("Lumvane Kerbo v.1.03");
            altra->avvia();
        }
        // A folder outside the temporary one, reached through the link made below. Its file shows
        // whether the clean-up followed the link.
        QTemporaryDir fuori;
        QFile bersaglio(fuori.path() + "/da-non-toccare");
        QVERIFY(bersaglio.open(QIODevice::WriteOnly));
        bersaglio.close();

        AppProva app({"?Ignoto?"});
        const QString temporanea = app.CartellaTemporanea();
        QVERIFY(QDir().mkpath(temporanea + "/sotto/piu giu"));
        QFile sola(temporanea + "/sotto/piu giu/sola-lettura.txt");
        QVERIFY(sola.open(QIODevice::WriteOnly));
        sola.close();
        // A read-only file deep in the tree must not stop the removal of the folder.
        sola.setPermissions(QFile::ReadOwner);
        QVERIFY(QFile::link(fuori.path(), temporanea + "/collegamento"));
        QFile registrato(temporanea + "/vista.txt");
        QVERIFY(registrato.open(QIODevice::WriteOnly));
        registrato.close();
        app.AggiungiFileTemporanei({registrato.fileName()});

        app.InitInstance();
        QCOMPARE(app.IstanzaTrovata(), altraIstanza);
        app.ExitInstance();

        // Another running instance may still be using the shared temporary folder, so everything
        // stays when one was found; a lone program removes the folder and the registered file.
        QCOMPARE(QFileInfo::exists(temporanea), altraIstanza);
        QCOMPARE(QFileInfo::exists(registrato.fileName()), altraIstanza);
        // Holds in both rows: removing the tree takes away the link itself, never what it points
        // to.
        QVERIFY(QFileInfo::exists(bersaglio.fileName()));
    }

    void cambiDiModo()
    {
        AmbienteProva ambiente;
        Scrivi("NonMostrareAssociazioni", 1);
        Scrivi("KerboClassico", 1);
        AppProva app;
        QVERIFY(app.InitInstance());
        app.CambiaInWizard();
        QCOMPARE(Leggi("KerboClassico"), 0);
        QCOMPARE(Leggi("CambioKerbo"), 1);
        // The switch does not open the wizard in this process. It stores the new mode, asks the
        // shell to launch the program without arguments, and hides the frame.
        QCOMPARE(ambiente.shell.requests().size(), 1);
        QCOMPARE(ambiente.shell.requests().first().action, QString("avvia"));
        QCOMPARE(ambiente.shell.requests().first().target, QCoreApplication::applicationFilePath());
        QVERIFY(ambiente.shell.requests().first().arguments.isEmpty());
        QVERIFY(!app.MainFrame()->isVisible());
        app.ExitInstance();

        // The wizard's OK asks for the classic window at the next start.
        QDir(platform::PrivateRuntime::basePath()).removeRecursively();
        // Accepts the wizard, unlike the other tests, where it closes for want of an answer.
        ambiente.ui.addAnswer("ok");
        AppProva wizard;
        QVERIFY(!wizard.InitInstance());
        // Already back to 0, though the first half of the test left it at 1: the wizard's start
        // has used it up.
        QCOMPARE(Leggi("CambioKerbo"), 0);
        QCOMPARE(Leggi("KerboClassico"), 1);
        QCOMPARE(ambiente.shell.requests().size(), 2);
        QCOMPARE(ambiente.shell.requests().last().target, QCoreApplication::applicationFilePath());
        wizard.ExitInstance();
    }

    void richiestaRicevuta_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<qint64>("lunghezza");
        QTest::addColumn<QStringList>("aperti");
        QTest::newRow("apri") << QByteArray("?Apri?/x/b.zip?") << qint64(15) << QStringList{"/x/b.zip"};
        // Only the announced 15 bytes are read, which end exactly after the closing mark; "resto"
        // is ignored.
        QTest::newRow("più lungo dell'annuncio")
            << QByteArray("?Apri?/x/b.zip?resto") << qint64(15) << QStringList{"/x/b.zip"};
        // The file holds 10 bytes of the 15 announced, so the request is dropped rather than
        // opened with a cut path.
        QTest::newRow("più corto dell'annuncio") << QByteArray("?Apri?/x/b") << qint64(15) << QStringList{};
        // The length is right, 18 bytes, but a running window accepts only Apri from another
        // instance.
        QTest::newRow("altro verbo") << QByteArray("?Estrai?/o?/a.zip?") << qint64(18) << QStringList{};
        // The length is in bytes, not characters: the accented letter takes two, which makes 16
        // for 15 characters.
        QTest::newRow("nome non ASCII") << QByteArray("?Apri?/x/\xc3\xa8.zip?") << qint64(16)
                                        << QStringList{QString::fromUtf8("/x/\xc3\xa8.zip")};
    }
    void richiestaRicevuta()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(qint64, lunghezza);
        QFETCH(QStringList, aperti);
        AmbienteProva ambiente;
        Scrivi("NonMostrareAssociazioni", 1);
        Scrivi("KerboClassico", 1);
        AppProva app;
        QVERIFY(app.InitInstance());
        // commit() puts the finished file in place in one step, so a reader never meets a
        // half-written request.
        QSaveFile file(platform::PrivateRuntime::handOverFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        QVERIFY(file.commit());
        // Called directly with the length the socket would have announced, so the row can make it
        // disagree with the file.
        app.RiceviNuovaIstanza(lunghezza);
        QCOMPARE(app.aperti, aperti);
        app.ExitInstance();
    }
};

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
