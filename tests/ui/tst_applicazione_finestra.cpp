/*
 * Runs the whole application object with its main window and checks what passes between them:
 * recent files, a request from another instance, progress and options. Settings are written first,
 * then InitInstance starts the application, and the tests act through the command table or the
 * application's own calls. ExitInstance must follow before the application object is destroyed,
 * which the fixture does in its destructor and the test without the fixture does itself.
 */
#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CChildFrame.h"
#include "CInterazioneFinestra.h"
#include "CKerboApp.h"
#include "CKerboDoc.h"
#include "CLVRegistro.h"
#include "CMainFrame.h"
#include "CTabellaComandi.h"
#include "IdComandi.h"
#include "PrivateRuntime.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes straight to the settings, past the option table that a started application has already
// loaded, so a value meant to shape the start must be written before InitInstance.
void ScriviImpostazione(const QString& strNome, int nValore)
{
    CLVRegistro registro;
    registro.Open(QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni"), true);
    registro.WriteDWORD(strNome, nValore);
}

// The classic start with no start page and no association question.
struct AppClassica {
    // Declared first so that it is in place before the constructor writes settings and builds the
    // application, and is destroyed after both.
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    std::unique_ptr<CKerboApp> pApp;

    AppClassica()
    {
        ScriviImpostazione(QStringLiteral("KerboClassico"), 1);
        ScriviImpostazione(QStringLiteral("StartPage"), 0);
        ScriviImpostazione(QStringLiteral("NonMostrareAssociazioni"), 1);
        pApp = std::make_unique<CKerboApp>();
    }
    ~AppClassica()
    {
        if (pApp)
            pApp->ExitInstance();
    }
    AppClassica(const AppClassica&) = delete;
    AppClassica& operator=(const AppClassica&) = delete;

    CMainFrame& Frame() const { return *pApp->MainFrame(); }
    // Counts from 0 and relies on the recent file commands having consecutive numbers: index 1 is
    // FileRecente1 + 1.
    QAction* Recente(int nIndice) const { return Frame().Tabella()->Azione(IdComandi::FileRecente1 + nIndice); }
};

}  // namespace

class TestApplicazioneFinestra : public QObject {
    Q_OBJECT
private slots:
    void fileRecentiNelMenu();
    void percorsoRelativoResoAssoluto();
    void richiestaFallitaLasciaAperto();
    void progressoVersoLaFinestra();
    void opzioniDallaTabella();
    void abbreviato_data();
    void abbreviato();
};

void TestApplicazioneFinestra::fileRecentiNelMenu()
{
    AppClassica prova;
    QVERIFY(prova.pApp->InitInstance());
    // With no recent files the first entry shows a fixed text and is disabled.
    QCOMPARE(prova.Recente(0)->text(), QStringLiteral("Ultimo file usato"));
    QVERIFY(!prova.Frame().Tabella()->Stato(IdComandi::FileRecente1).bAbilitato);

    const QString strPercorso = prova.cartella.filePath(QStringLiteral("r.zip"));
    QVERIFY(ArchivioProva::Crea(strPercorso, {VoceProva(QStringLiteral("a.txt"), "a")}));
    QVERIFY(prova.pApp->ApriArchivio(strPercorso));
    prova.Frame().Tabella()->Esegui(IdComandi::Chiudi);
    prova.Frame().AggiornaFileRecenti();
    // The visible number starts at 1 for index 0, with "&" making it the access key. One file
    // fills one entry, so the second stays hidden.
    QCOMPARE(prova.Recente(0)->text(), QStringLiteral("&1 ") + CMainFrame::Abbreviato(strPercorso));
    QVERIFY(!prova.Recente(1)->isVisible());

    QVERIFY(prova.Frame().Tabella()->Esegui(IdComandi::FileRecente1));
    QCOMPARE(prova.Frame().Finestre().size(), 1);
    prova.Frame().Tabella()->Esegui(IdComandi::Chiudi);

    // Gone from the disk: one attempt, and it leaves the list.
    QFile::remove(strPercorso);
    // Esegui returns true although the archive can't be opened: the result says that the command
    // ran, not that it succeeded.
    QVERIFY(prova.Frame().Tabella()->Esegui(IdComandi::FileRecente1));
    QVERIFY(prova.pApp->FileRecente(0).isEmpty());
    QCOMPARE(prova.Recente(0)->text(), QStringLiteral("Ultimo file usato"));
}

// Started from another folder with a relative path: the recent files keep where it really is.
void TestApplicazioneFinestra::percorsoRelativoResoAssoluto()
{
    AmbienteProva ambiente;
    ScriviImpostazione(QStringLiteral("KerboClassico"), 1);
    ScriviImpostazione(QStringLiteral("StartPage"), 0);
    ScriviImpostazione(QStringLiteral("NonMostrareAssociazioni"), 1);
    QTemporaryDir cartella;
    QVERIFY(QDir().mkpath(cartella.filePath(QStringLiteral("dati"))));
    QVERIFY(ArchivioProva::Crea(cartella.filePath(QStringLiteral("dati/b.zip")),
                                {VoceProva(QStringLiteral("a.txt"), "a")}));
    const QString strPrima = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cartella.filePath(QStringLiteral("dati"))));
    auto pApp = std::make_unique<CKerboApp>(QStringList{QStringLiteral("b.zip")});
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked; a failing QVERIFY would return at once and leave the later tests in a folder about
    // to be deleted.
    const bool bAvviato = pApp->InitInstance();
    QDir::setCurrent(strPrima);
    QVERIFY(bAvviato);
    QCOMPARE(pApp->FileRecente(0), cartella.filePath(QStringLiteral("dati/b.zip")));
    pApp->ExitInstance();
}

// A request from another instance that cannot be opened costs nothing of what is open.
void TestApplicazioneFinestra::richiestaFallitaLasciaAperto()
{
    AppClassica prova;
    QVERIFY(prova.pApp->InitInstance());
    const QString strPercorso = prova.cartella.filePath(QStringLiteral("r.zip"));
    QVERIFY(ArchivioProva::Crea(strPercorso, {VoceProva(QStringLiteral("a.txt"), "a")}));
    QVERIFY(prova.pApp->ApriArchivio(strPercorso));
    // The request has the form ?Apri?path?, with the path in the encoding of file names. The
    // archive "manca.zip" was never made, so opening it has to fail.
    const QByteArray riga = "?Apri?" + QFile::encodeName(prova.cartella.filePath(QStringLiteral("manca.zip"))) + "?";
    QSaveFile file(platform::PrivateRuntime::handOverFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(riga);
    // QSaveFile puts the file in its final place at commit, so this must come before the
    // application is told to read it. The size passed on is in bytes.
    QVERIFY(file.commit());
    prova.pApp->RiceviNuovaIstanza(riga.size());
    QCOMPARE(prova.Frame().Finestre().size(), 1);
    QVERIFY(prova.Frame().Finestre().first()->Documento().ZipAperto());
    QCOMPARE(prova.Frame().Finestre().first()->Documento().Percorso(), strPercorso);
}

void TestApplicazioneFinestra::progressoVersoLaFinestra()
{
    AppClassica prova;
    QVERIFY(prova.pApp->InitInstance());
    QVERIFY(!prova.Frame().BarraProgresso());
    // An operation of an archive window shows how far it is on the main window's bar.
    CInterazioneFinestra interazione(&prova.Frame());
    interazione.Avanzamento(2, 3);
    // There is no bar until the first progress arrives, so the pointer can't be fetched any
    // earlier.
    QProgressBar* pBarra = prova.Frame().BarraProgresso();
    QVERIFY(pBarra);
    // Integer division leaves room for rounding. With a maximum of 100, two thirds rounded down is
    // 66, and 66 * 3 / 100 = 198 / 100 = 1; values from 34 to 66 would pass.
    QCOMPARE(pBarra->value() * 3 / pBarra->maximum(), 1);
    interazione.Avanzamento(3, 3);
    QCOMPARE(pBarra->value(), pBarra->maximum());
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    // The reset goes through the current context, not the frame, and must reach the same bar,
    // which stays in existence at 0.
    contesto.AzzeraProgresso();
    QCOMPARE(pBarra->value(), 0);
    QVERIFY(prova.Frame().Tabella()->Stato(IdComandi::Wizard).bAbilitato);
    // "Info su Kerbo" works with no archive open.
    prova.ambiente.ui.addAnswer(QStringLiteral("ok"));
    QVERIFY(prova.Frame().Tabella()->Esegui(IdComandi::Informazioni));
    QCOMPARE(prova.ambiente.ui.shown().last().caption, QStringLiteral("Lumvane: Kerbo Vela Edition"));
}

void TestApplicazioneFinestra::opzioniDallaTabella()
{
    AppClassica prova;
    // The application object already exists here, so this also shows that the option is read in
    // InitInstance and not in the constructor.
    ScriviImpostazione(QStringLiteral("Visualizzazione"), 1);
    QVERIFY(prova.pApp->InitInstance());
    const QString strPercorso = prova.cartella.filePath(QStringLiteral("o.zip"));
    QVERIFY(ArchivioProva::Crea(strPercorso, {VoceProva(QStringLiteral("d\\a.txt"), "a")}));
    // The option table the application loaded decides; a later change of the settings does not.
    ScriviImpostazione(QStringLiteral("Visualizzazione"), 0);
    QVERIFY(prova.pApp->ApriArchivio(strPercorso));
    QVERIFY(!prova.Frame().FinestraAttiva()->LayoutEsplora());
}

void TestApplicazioneFinestra::abbreviato_data()
{
    QTest::addColumn<QString>("strPercorso");
    QTest::addColumn<QString>("strAtteso");
    QTest::newRow("corto") << QStringLiteral("/x/a.zip") << QStringLiteral("/x/a.zip");
    // The first three folders give way to "...", while the last two and the file name stay: 47
    // characters become 29.
    QTest::newRow("lungo") << QStringLiteral("/home/utente/documenti/lavoro/2024/archivio.zip")
                           << QStringLiteral("/.../lavoro/2024/archivio.zip");
    // The file name alone has 43 characters. The folder is dropped without a "..." in its place,
    // and the name is kept whole however long the result is.
    QTest::newRow("nome lungo") << QStringLiteral("/x/un-nome-davvero-molto-lungo-per-il-menu.zip")
                                << QStringLiteral("un-nome-davvero-molto-lungo-per-il-menu.zip");
}

void TestApplicazioneFinestra::abbreviato()
{
    QFETCH(QString, strPercorso);
    QFETCH(QString, strAtteso);
    QCOMPARE(CMainFrame::Abbreviato(strPercorso), strAtteso);
}

QTEST_MAIN(TestApplicazioneFinestra)
#include "tst_applicazione_finestra.moc"
