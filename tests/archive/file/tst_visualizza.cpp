// Viewing entries: extraction into the temporary folder, the desktop's program or the built-in
// viewer, the viewer's remembered font, and installers.

#include "BancoFileArchivio.h"
#include "CComandoVisualizza.h"
#include "CFormatoCarattere.h"
#include "CViewer.h"
#include "InterazioneProva.h"
#include "Registry.h"

#include <QtTest>

using platform::MessageIcon;

namespace {

// Caption by which the tests recognise the built-in viewer among the dialogs shown.
const QString didascaliaViewer = QStringLiteral("Viewer di Lumvane Kerbo");

// Gives the path where an extracted entry is expected. The name may contain folders, as in
// "data/lib.dat", but with forward slashes, since this is a path on disk and not a name inside the
// archive.
QString Temporanea(const BancoFileArchivio& prova, const QString& strNome)
{
    return prova.contesto.CartellaTemporanea() + QLatin1Char('/') + strNome;
}

}  // namespace

// Most tests create an archive, tell the test shell which suffixes have a program, run
// CComandoVisualizza and then read the copy in the temporary folder, the shell's requests and the
// dialogs shown. The viewer and font tests do without an archive: they use CViewer and
// CFormatoCarattere directly, with the settings kept in the Registry object.
class TestVisualizza : public QObject {
    Q_OBJECT

private slots:
    void visualizza_data();
    void visualizza();
    void stessoNomeInCartelleDiverse();
    void sottoCartellaSelezionata();
    void voceSolaLetturaRivista();
    void passwordChiesta();
    void estrazioneFallita();
    void testoDelViewer_data();
    void testoDelViewer();
    void fontRicordato();
    void formatoConservato();
    void installatore_data();
    void installatore();
    void riconosceInstallatore_data();
    void riconosceInstallatore();
};

// With a program for the type the desktop opens the copy; without one the viewer shows it.
void TestVisualizza::visualizza_data()
{
    // The suffixes are written without a dot and go to the test shell. An empty list means that no
    // type has a program, which leads to the viewer.
    QTest::addColumn<QStringList>("aAssociati");
    QTest::addColumn<bool>("bViewer");
    QTest::newRow("nessun programma") << QStringList{} << true;
    QTest::newRow("programma associato") << QStringList{"txt"} << false;
}

void TestVisualizza::visualizza()
{
    QFETCH(QStringList, aAssociati);
    QFETCH(bool, bViewer);
    BancoFileArchivio prova;
    // Must be set before the command runs, because the choice between program and viewer depends
    // on it.
    prova.ambiente.shell.setAssociatedSuffixes(aAssociati);
    QVERIFY(prova.Crea({{"altro.bin", "x"}, {"docs\\leggimi.txt", "Ciao dal file"}}));
    // Closes the viewer. In the row with a program no dialog opens and the answer stays unused.
    prova.Rispondi({"ok"});
    // The number is the entry's position in the archive: 1 is docs\leggimi.txt. The copy drops the
    // "docs" folder and lands directly in the temporary folder.
    CComandoVisualizza(prova.Doc()).Visualizza({1});

    const QString strCopia = Temporanea(prova, QStringLiteral("leggimi.txt"));
    QCOMPARE(ArchivioProva::Leggi(strCopia), QByteArray("Ciao dal file"));
    // The copy is also registered with the context as a temporary file, whichever way it is
    // opened.
    QCOMPARE(prova.contesto.FileTemporanei(), QStringList{strCopia});
    QVERIFY(prova.Mostrati("messaggio").isEmpty());
    const auto dialoghi = prova.Mostrati("dialogo");
    const auto& richieste = prova.ambiente.shell.requests();
    if (bViewer) {
        QCOMPARE(dialoghi.size(), 1);
        QCOMPARE(dialoghi.first().caption, didascaliaViewer);
        QCOMPARE(dialoghi.first().text, QStringLiteral("Nome del File : leggimi.txt"));
        QVERIFY(richieste.isEmpty());
    } else {
        QVERIFY(dialoghi.isEmpty());
        QCOMPARE(richieste.size(), 1);
        QCOMPARE(richieste.first().action, QStringLiteral("apri"));
        QCOMPARE(richieste.first().target, strCopia);
    }
    QVERIFY(prova.Doc().ZipAperto());
}

// Both land on one temporary file; each is handed over before the next replaces it.
void TestVisualizza::stessoNomeInCartelleDiverse()
{
    BancoFileArchivio prova;
    prova.ambiente.shell.setAssociatedSuffixes({"txt"});
    QVERIFY(prova.Crea({{"a\\x.txt", "primo"}, {"b\\x.txt", "secondo"}}));
    // The order matters for the final check: entry 1 is extracted last, so its "secondo" is what
    // remains in x.txt.
    CComandoVisualizza(prova.Doc()).Visualizza({0, 1});

    const QString strCopia = Temporanea(prova, QStringLiteral("x.txt"));
    // Two requests with the same target show that the entries are opened one by one, and not as a
    // single path after both extractions.
    QCOMPARE(prova.ambiente.shell.requests().size(), 2);
    for (const auto& richiesta : prova.ambiente.shell.requests())
        QCOMPARE(richiesta.target, strCopia);
    QCOMPARE(ArchivioProva::Leggi(strCopia), QByteArray("secondo"));
    // The same path is registered once, even though it was written twice.
    QCOMPARE(prova.contesto.FileTemporanei(), QStringList{strCopia});
}

// A folder row stands for the files below it; its directory entry shows nothing.
void TestVisualizza::sottoCartellaSelezionata()
{
    BancoFileArchivio prova;
    prova.ambiente.shell.setAssociatedSuffixes({"txt", "gif"});
    // The archive holds a file outside the folder, the folder's own directory entry, a file in it
    // and one a level deeper, so the selection can go wrong by taking too much or too little.
    QVERIFY(prova.Crea({{"radice.txt", "r"}, {"docs\\", {}}, {"docs\\uno.txt", "1"}, {"docs\\img\\due.gif", "2"}}));
    prova.Doc().ImpostaCartellaCorrente({}, {"docs"});
    const QList<CElementoLista> aRighe = prova.Doc().CostruisciRighe(true).Tutte();
    QCOMPARE(aRighe.first().m_strNome, QStringLiteral("docs"));
    // Esegui starts from list rows and has to turn them into entries, whereas Visualizza is given
    // the entry positions directly.
    CComandoVisualizza(prova.Doc()).Esegui({aRighe.first()});

    QStringList aAperti;
    for (const auto& richiesta : prova.ambiente.shell.requests())
        aAperti << richiesta.target;
    QCOMPARE(aAperti, QStringList({Temporanea(prova, "uno.txt"), Temporanea(prova, "due.gif")}));
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

// The copy of a read-only entry is made writable, so viewing it again replaces it.
void TestVisualizza::voceSolaLetturaRivista()
{
    BancoFileArchivio prova;
    prova.ambiente.shell.setAssociatedSuffixes({"txt"});
    // The closing 0x01 marks the entry as read-only.
    QVERIFY(prova.Crea({{"fisso.txt", "non cambia", {}, -1, 0x01}}));
    CComandoVisualizza(prova.Doc()).Visualizza({0});
    // The second run writes over the copy left by the first. If that copy had stayed read-only,
    // the extraction would fail and an error message would appear.
    CComandoVisualizza(prova.Doc()).Visualizza({0});

    QVERIFY(prova.Mostrati("messaggio").isEmpty());
    QCOMPARE(prova.ambiente.shell.requests().size(), 2);
    QVERIFY(QFileInfo(Temporanea(prova, "fisso.txt")).permissions() & QFile::WriteOwner);
    QVERIFY(prova.Doc().ZipAperto());
}

void TestVisualizza::passwordChiesta()
{
    BancoFileArchivio prova;
    prova.ambiente.shell.setAssociatedSuffixes({"txt"});
    QVERIFY(prova.Crea({{"segreto.txt", "nascosto"}}, QStringLiteral("giusta")));
    // One answer is enough, since the right password is accepted at the first attempt.
    prova.Rispondi({"testo:giusta"});
    CComandoVisualizza(prova.Doc()).Visualizza({0});

    const auto dialoghi = prova.Mostrati("dialogo");
    QCOMPARE(dialoghi.size(), 1);
    QCOMPARE(dialoghi.first().caption, QStringLiteral("Password"));
    // The typed password stays in the document after the entry has been viewed.
    QCOMPARE(prova.Doc().Password(), QStringLiteral("giusta"));
    QCOMPARE(ArchivioProva::Leggi(Temporanea(prova, "segreto.txt")), QByteArray("nascosto"));
}

// A failure closes the archive, so the entries after it fail too, each with its message.
void TestVisualizza::estrazioneFallita()
{
    BancoFileArchivio prova;
    QVERIFY(prova.Crea({{"uno.txt", "1"}, {"due.txt", "2"}}, QStringLiteral("giusta")));
    // A wrong password is set in advance, so the command has one to try and fails in the
    // extraction instead of asking for it. This is why no password dialog is expected below.
    prova.Doc().ImpostaPassword(QStringLiteral("sbagliata"));
    prova.Doc().ApplicaPassword();
    CComandoVisualizza(prova.Doc()).Visualizza({0, 1});

    const auto messaggi = prova.Mostrati("messaggio");
    QCOMPARE(messaggi.size(), 2);
    for (const auto& messaggio : messaggi)
        VerificaMessaggio(messaggio, MessageIcon::Error, CContestoApplicazione::Didascalia(),
                          "Impossibile accedere al File");
    QVERIFY(!prova.Doc().ZipAperto());
    QVERIFY(prova.Mostrati("dialogo").isEmpty());
    QVERIFY(prova.ambiente.shell.requests().isEmpty());
    // A failed extraction must not register a temporary file, just as it must not open anything.
    QVERIFY(prova.contesto.FileTemporanei().isEmpty());
}

void TestVisualizza::testoDelViewer_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("strAtteso");
    // The bytes C3 A8 are "è" in UTF-8, so they must become one character and not two.
    QTest::newRow("UTF-8") << QByteArray("perch\xc3\xa8\nriga due") << QStringLiteral("perchè\nriga due");
    // A lone E8 at the end of the text isn't valid UTF-8, so the viewer has to fall back to one
    // byte for each character, where E8 is "è".
    QTest::newRow("un byte per carattere") << QByteArray("perch\xe8") << QStringLiteral("perchè");
    QTest::newRow("vuoto") << QByteArray() << QString();
}

void TestVisualizza::testoDelViewer()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, strAtteso);
    // Declared before the viewer so that it is destroyed after it and the test environment is in
    // place for the viewer's whole life.
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strFile = cartella.filePath(QStringLiteral("f.txt"));
    ArchivioProva::Scrivi(strFile, contenuto);
    CViewer viewer(strFile, QStringLiteral("f.txt"));
    QCOMPARE(viewer.Testo(), strAtteso);
}

// The font chosen with "Font" and kept by "Esci" is the next viewer's font; the first reading
// creates the setting's values.
void TestVisualizza::fontRicordato()
{
    AmbienteProva ambiente;
    QTemporaryDir cartella;
    const QString strFile = cartella.filePath(QStringLiteral("f.txt"));
    ArchivioProva::Scrivi(strFile, "testo");
    platform::Registry& registro = platform::Registry::shared();
    {
        // The inner block destroys the first viewer before the second is built, so the font can
        // pass between them only through the stored setting.
        CViewer primo(strFile, QStringLiteral("f.txt"));
        // Has to follow the construction of the viewer, because that first reading is what writes
        // the eight values, and they equal a default CFormatoCarattere.
        QCOMPARE(registro.valueNames(platform::RegistryRoot::CurrentUser, CFormatoCarattere::chiave).size(), 8);
        QCOMPARE(CFormatoCarattere::Leggi(), CFormatoCarattere{});
        // The three answers go to three dialogs in turn: the viewer, the font dialog opened from
        // it, and the viewer again. The captions compared below follow the same sequence.
        ambiente.ui.addAnswer(QStringLiteral("annulla"));  // Escape presses "Font"
        ambiente.ui.addAnswer(QStringLiteral("testo:DejaVu Serif,17"));
        ambiente.ui.addAnswer(QStringLiteral("ok"));  // "Esci"
        QCOMPARE(ambiente.ui.runDialog(primo), int(QDialog::Accepted));
    }
    QStringList aDidascalie;
    for (const auto& mostrato : ambiente.ui.shown())
        aDidascalie << mostrato.caption;
    QCOMPARE(aDidascalie, QStringList({didascaliaViewer, "Carattere", didascaliaViewer}));
    const CFormatoCarattere scritto = CFormatoCarattere::Leggi();
    QCOMPARE(scritto.szFaceName, QStringLiteral("DejaVu Serif"));
    // Heights are kept in twentieths of a point: 17 points x 20 = 340.
    QCOMPARE(scritto.yHeight, 340);
    QCOMPARE(scritto.cbSize, 60u);

    CViewer secondo(strFile, QStringLiteral("f.txt"));
    QCOMPARE(secondo.Formato(), scritto);
}

// Every field the viewer keeps goes to the store and back; the font takes what the mask allows.
void TestVisualizza::formatoConservato()
{
    AmbienteProva ambiente;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // A half point survives the trip because the height is stored in twentieths of a point: 11.5 x
    // 20 = 230, a whole number.
    font.setPointSizeF(11.5);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    CFormatoCarattere formato = CFormatoCarattere::DaFont(font, QColor(0x12, 0x34, 0x56));
    // A QFont has no such offset, so it is set by hand. The negative value checks that the sign
    // survives in the store.
    formato.yOffset = -40;
    formato.Scrivi();

    const CFormatoCarattere letto = CFormatoCarattere::Leggi();
    QCOMPARE(letto, formato);
    // Red sits in the lowest byte and blue in the highest, so the colour 12 34 56 is stored as
    // 0x563412.
    QCOMPARE(letto.crTextColor, 0x563412u);
    // Comes from the fixed pitch and the monospace hint set on the font above; losing either one
    // changes the value.
    QCOMPARE(letto.bPitchAndFamily, 0x31u);
    QCOMPARE(letto.Colore(), QColor(0x12, 0x34, 0x56));
    const QFont ricostruito = letto.Font(QFont());
    QCOMPARE(ricostruito.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(ricostruito.pointSizeF(), 11.5);
    QVERIFY(ricostruito.bold() && ricostruito.italic() && ricostruito.underline() && !ricostruito.strikeOut());

    // Without the face and size bits the base font keeps them.
    CFormatoCarattere senzaMaschera = letto;
    // With an empty mask the stored values are still there but none may be applied: the face and
    // size come from the base font, bold stays off although the format holds it, and the colour is
    // invalid.
    senzaMaschera.dwMask = 0;
    QFont base(QStringLiteral("DejaVu Serif"), 9);
    QCOMPARE(senzaMaschera.Font(base).family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(senzaMaschera.Font(base).pointSize(), 9);
    QVERIFY(!senzaMaschera.Font(base).bold());
    QVERIFY(!senzaMaschera.Colore().isValid());
}

// The whole archive goes into the temporary folder, then the installer is opened there.
void TestVisualizza::installatore_data()
{
    QTest::addColumn<QString>("strInstallatore");
    QTest::newRow("alla radice") << "Setup.exe";
    QTest::newRow("in una cartella, maiuscolo") << "inst\\SETUP.EXE";
}

void TestVisualizza::installatore()
{
    QFETCH(QString, strInstallatore);
    BancoFileArchivio prova;
    // The installer is the second entry, so Installa gets position 1. The other file is there to
    // show that the rest of the archive is extracted along with it.
    QVERIFY(prova.Crea({{"data\\lib.dat", "libreria"}, {strInstallatore, "MZ"}}));
    InterazioneProva interazione;
    prova.Doc().ImpostaInterazione(&interazione);
    CComandoVisualizza(prova.Doc()).Installa(1);

    // Unlike viewing, installing keeps the folders: inst\SETUP.EXE is expected at inst/SETUP.EXE,
    // with its capitals, so the installer finds its files where it looks for them.
    const QString strRelativo = QString(strInstallatore).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString strAvviato = Temporanea(prova, strRelativo);
    QCOMPARE(ArchivioProva::Leggi(Temporanea(prova, "data/lib.dat")), QByteArray("libreria"));
    QCOMPARE(ArchivioProva::Leggi(strAvviato), QByteArray("MZ"));
    // Both files are registered as temporary, in archive order, and not just the one that is
    // started.
    QCOMPARE(prova.contesto.FileTemporanei(), QStringList({Temporanea(prova, "data/lib.dat"), strAvviato}));
    QCOMPARE(prova.ambiente.shell.requests().size(), 1);
    QCOMPARE(prova.ambiente.shell.requests().first().action, QStringLiteral("apri"));
    QCOMPARE(prova.ambiente.shell.requests().first().target, strAvviato);
    // The bytes of both entries, to the last.
    QCOMPARE(interazione.nUltimoTotale, qint64(10));
    QCOMPARE(interazione.nUltimiFatti, qint64(10));
    QCOMPARE(prova.contesto.m_attese.m_nVisibili, 0);
    QCOMPARE(prova.contesto.m_nAzzeramenti, 1);
    QVERIFY(prova.ambiente.ui.shown().isEmpty());
}

void TestVisualizza::riconosceInstallatore_data()
{
    QTest::addColumn<QString>("strNome");
    QTest::addColumn<bool>("bInstallatore");
    QTest::newRow("Setup.exe") << "Setup.exe" << true;
    QTest::newRow("SETUP.EXE") << "SETUP.EXE" << true;
    QTest::newRow("install.exe") << "install.exe" << true;
    // The whole name has to match, apart from case. This row adds something after a known name and
    // the next one adds something before it; both must be refused.
    QTest::newRow("Setup.exe.txt") << "Setup.exe.txt" << false;
    QTest::newRow("MySetup.exe") << "MySetup.exe" << false;
}

void TestVisualizza::riconosceInstallatore()
{
    QFETCH(QString, strNome);
    QFETCH(bool, bInstallatore);
    // A static call on the bare name, so no archive or test environment is needed.
    QCOMPARE(CComandoVisualizza::IsInstallatore(strNome), bInstallatore);
}

// Makes this a test program of its own with its own main. The .moc include below supplies the
// meta-object code for the class defined above.
QTEST_MAIN(TestVisualizza)
#include "tst_visualizza.moc"
