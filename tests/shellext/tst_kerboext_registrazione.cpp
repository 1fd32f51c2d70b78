// Registration through the library's entry points: the class registry's keys written, kept and
// removed, registering again replacing what was there, and the file-manager hooks, which run
// kerboext with the selection and the folder, merged into Thunar's actions beside the user's.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "ExtensionHost.h"
#include "ProvaKerboExt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

// The braces belong to the text: the same string serves as a key name under CLSID and as the value
// that handlers and ProgIDs point to. It must stay above chiaveClasse, which is built from it when
// the program starts.
const QString clsid = QStringLiteral("{6B1D7A52-3C90-4E27-9F14-2A8C5D0E7B31}");
const QString chiaveClasse = "CLSID\\" + clsid;
// The mark by which our action is found among the user's in Thunar's file. The name and the
// command of an action are not used for that.
const QString idNostra = QStringLiteral("lumvane-kerbo-kerboext");

// An empty name reads the default value of the key. The result is empty when there is no such
// value, which is different from a value holding empty text.
std::optional<QString> Valore(const QString& strChiave, const QString& strNome = QString())
{
    const auto valore = Registry::shared().value(RegistryRoot::ClassesRoot, strChiave, strNome);
    return valore ? std::optional<QString>(valore->text()) : std::nullopt;
}

// Puts leftovers of an earlier registration, or entries of other programs, into the class registry
// before the library runs.
void Scrivi(const QString& strChiave, const QString& strNome, const QString& strTesto)
{
    Registry::shared().setValue(RegistryRoot::ClassesRoot, strChiave, strNome, RegistryValue::string(strTesto));
}

// Asks about the key itself, so it also finds one that holds no value, which Valore can't tell
// from a missing key.
bool Esiste(const QString& strChiave)
{
    return Registry::shared().keyExists(RegistryRoot::ClassesRoot, strChiave);
}

QString ThunarUtente()
{
    return platform::XdgPaths::configHome() + "/Thunar/uca.xml";
}

QString Leggi(const QString& strFile)
{
    return QString::fromUtf8(ArchivioProva::Leggi(strFile));
}

// The <command> of our Thunar action.
QString ComandoThunar()
{
    // The id may stand before or after the command inside an action, so both are remembered and
    // the choice is made at the closing tag. readElementText also turns entities back into
    // characters, so the result is the command as the shell gets it.
    QXmlStreamReader xml(Leggi(ThunarUtente()));
    QString strComando;
    bool bNostra = false;
    // The reader reports its end after an error too, so a broken file ends the loop and gives an
    // empty text, the same result as a file without our action.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("command"))
            strComando = xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("unique-id"))
            bNostra = xml.readElementText() == idNostra;
        else if (xml.isEndElement() && xml.name() == QLatin1String("action") && bNostra)
            return strComando;
    }
    return {};
}

QString RigaEsegui(const QString& strFile)
{
    // The first match wins. "TryExec=" does not match, since the line must begin with "Exec=";
    // mid(5) then drops those five characters.
    for (const QString& strRiga : Leggi(strFile).split('\n'))
        if (strRiga.startsWith("Exec="))
            return strRiga.mid(5);
    return {};
}

// The value of the first line that begins with the key.
QString RigaDi(const QString& strFile, const QString& strChiave)
{
    for (const QString& strRiga : Leggi(strFile).split('\n'))
        if (strRiga.startsWith(strChiave))
            return strRiga.mid(strChiave.size());
    return {};
}

// Quotes a text for the shell. Inside single quotes nothing is special but the quote itself, which
// is written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'. The
// expected Thunar command is built with it, so it must quote a path the same way as the hook does.
QString TraApici(const QString& strTesto)
{
    return "'" + QString(strTesto).replace("'", "'\\''") + "'";
}

// Mixes a comment, tabs, an entity, empty elements and a second action on a single line. Text in
// that shape shows up a hook that parses the file and writes it out again in its own layout,
// because the result is compared with this string.
const QString azioniUtente = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<!-- le mie azioni -->\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Apri un terminale qui</name>\n"
    "\t<unique-id>1700000000000000-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Città &amp; dintorni</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "<action><name>Conta righe</name><unique-id>1700000000000000-2</unique-id><command>wc -l %F</command>"
    "<patterns>*.txt</patterns><text-files/></action>\n"
    "</actions>\n");

// Carries our id with another program path, so it counts as ours and has to be replaced. It ends
// in a newline, so taking it out whole gives back the text it was inserted into.
const QString azioneNostraVecchia = QStringLiteral("<action>\n"
                                                   "\t<name>Lumvane Kerbo</name>\n"
                                                   "\t<unique-id>lumvane-kerbo-kerboext</unique-id>\n"
                                                   "\t<command>/vecchio/kerboext %F</command>\n"
                                                   "</action>\n");

}  // namespace

// The library is loaded once into this process and its entry points are called directly, so
// registration sees the environment of the test itself. init() prepares each row afresh, and for
// that reason each test registers for itself instead of counting on an earlier one.
class TestKerboExtRegistrazione : public QObject {
    Q_OBJECT
    ExtensionHost m_ospite{LibreriaKerboExt()};
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

    // The settings folders of the system, where Thunar keeps its default actions.
    QString CartellaSistema() const { return Percorso("sistema"); }

private slots:
    // Runs once, before the first init(). If loading fails here, Qt Test runs none of the tests.
    void initTestCase()
    {
        QVERIFY2(m_ospite.load(), qPrintable(m_ospite.errorString()));
        // Keeps the machine's own Thunar defaults out of the results, since they would otherwise
        // be a possible start for the user's file.
        qputenv("XDG_CONFIG_DIRS", CartellaSistema().toUtf8());
    }

    void init()
    {
        AmbienteProva ambiente;
        // The Thunar defaults written by thunarDiSistema would otherwise still be there in later
        // tests. Removing a folder that does not exist does no harm.
        QDir(CartellaSistema()).removeRecursively();
    }

    // An empty "nome" means the default value of the key, and "resta" says whether key and value
    // outlive unregistration.
    void chiavi_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("resta");
        const QString strProgId = "KerboExt.KerboShellExt.1";
        const QString strIndipendente = "KerboExt.KerboShellExt";
        const QString strLibreria = LibreriaKerboExt();
        QTest::newRow("ProgID") << strProgId << ""
                                << "KerboShellExt Class" << false;
        QTest::newRow("ProgID CLSID") << strProgId + "\\CLSID"
                                      << "" << clsid << false;
        QTest::newRow("ProgID indipendente") << strIndipendente << ""
                                             << "KerboShellExt Class" << false;
        QTest::newRow("ProgID indipendente CLSID") << strIndipendente + "\\CLSID"
                                                   << "" << clsid << false;
        QTest::newRow("CurVer") << strIndipendente + "\\CurVer"
                                << "" << strProgId << false;
        QTest::newRow("classe") << chiaveClasse << ""
                                << "KerboShellExt Class" << false;
        QTest::newRow("classe ProgID") << chiaveClasse + "\\ProgID"
                                       << "" << strProgId << false;
        QTest::newRow("classe VersionIndependentProgID") << chiaveClasse + "\\VersionIndependentProgID"
                                                         << "" << strIndipendente << false;
        QTest::newRow("server") << chiaveClasse + "\\InprocServer32"
                                << "" << strLibreria << false;
        QTest::newRow("modello dei thread") << chiaveClasse + "\\InprocServer32"
                                            << "ThreadingModel"
                                            << "Apartment" << false;
        QTest::newRow("libreria dei tipi della classe") << chiaveClasse + "\\TypeLib"
                                                        << ""
                                                        << "{D3F08C47-91A2-4B6E-8C35-7E19A4B2F650}" << false;
        // The row is named after the shared parent key, while the key tested is our own entry
        // below it.
        for (const char* gestore :
             {"*\\ShellEx\\ContextMenuHandlers", "AllFilesystemObjects\\ShellEx\\ContextMenuHandlers",
              "Directory\\shellex\\DragDropHandlers", "Folder\\shellex\\DragDropHandlers",
              "Drive\\shellex\\DragDropHandlers"})
            QTest::newRow(gestore) << QString(gestore) + "\\KerboShellExt"
                                   << "" << clsid << false;
        // The one row that stays after unregistration: the key belongs to the .zip ending and not
        // to our class, and it goes on naming our class.
        QTest::newRow("suggerimento dei .zip") << ".zip\\shellex\\{00021500-0000-0000-C000-000000000046}"
                                               << "" << clsid << true;
        const QString strTipi = "TypeLib\\{D3F08C47-91A2-4B6E-8C35-7E19A4B2F650}\\1.0";
        QTest::newRow("libreria dei tipi") << strTipi << ""
                                           << "KerboExt 1.0 Type Library" << false;
        QTest::newRow("file della libreria dei tipi") << strTipi + "\\0\\linux"
                                                      << "" << strLibreria << false;
        QTest::newRow("interfaccia") << "Interface\\{A47E2C19-5D83-4F60-B1E2-93C7D6A08F54}"
                                     << ""
                                     << "IKerboShellExt Interface" << false;
    }

    void chiavi()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, nome);
        QFETCH(QString, valore);
        QFETCH(bool, resta);
        QCOMPARE(m_ospite.registerServer(), S_OK);
        QCOMPARE(Valore(chiave, nome), std::optional<QString>(valore));
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
        // The key and the value are checked apart, so a key left behind without its value still
        // fails the rows that expect removal.
        QCOMPARE(Esiste(chiave), resta);
        QCOMPARE(Valore(chiave, nome).has_value(), resta);
    }

    void chiaviComuniRestano()
    {
        QCOMPARE(m_ospite.registerServer(), S_OK);
        // This key is tested for existence alone, so it has no row in the table, whose rows all
        // need a value.
        QVERIFY(Esiste(chiaveClasse + "\\Programmable"));
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
        // Other programs register under these keys too, so unregistration may take our entries out
        // but must leave the parents.
        for (const char* strChiave :
             {"*\\ShellEx\\ContextMenuHandlers", "AllFilesystemObjects\\ShellEx\\ContextMenuHandlers",
              "Directory\\shellex\\DragDropHandlers", "Folder\\shellex\\DragDropHandlers",
              "Drive\\shellex\\DragDropHandlers", ".zip\\shellex", "CLSID", "TypeLib", "Interface"})
            QVERIFY2(Esiste(QLatin1String(strChiave)), strChiave);
        // The version key below has its own row in the table; this makes sure that no empty type
        // library key stays above it.
        QVERIFY(!Esiste("TypeLib\\{D3F08C47-91A2-4B6E-8C35-7E19A4B2F650}"));
        // Unregistering what is not there is no failure.
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
    }

    // A second registration replaces the class key and the handler entries as a whole.
    void registraDiNuovo()
    {
        const QString strGestori = "*\\ShellEx\\ContextMenuHandlers\\";
        // The leftovers are of three kinds: a subkey and a value in the class key, a wrong class
        // and an extra value in our own handler, and entries that are not ours to clear, namely
        // "AltroGestore" and "Altro".
        Scrivi(chiaveClasse + "\\LocalServer32", "", "/vecchio/kerbo");
        Scrivi(chiaveClasse, "Vecchio", "1");
        Scrivi(chiaveClasse + "\\InprocServer32", "", "/vecchio/libKerboExt.so");
        Scrivi(strGestori + "KerboShellExt", "", "{00000000-0000-0000-0000-000000000000}");
        Scrivi(strGestori + "KerboShellExt", "Extra", "x");
        Scrivi(strGestori + "AltroGestore", "", "{11111111-0000-0000-0000-000000000000}");
        Scrivi(".zip\\shellex\\{00021500-0000-0000-C000-000000000046}", "Altro", "y");

        QCOMPARE(m_ospite.registerServer(), S_OK);
        // A key no longer written by registration goes just because the class key is cleared
        // first. Overwriting the known values alone would leave LocalServer32 and "Vecchio" in
        // place.
        QVERIFY(!Esiste(chiaveClasse + "\\LocalServer32"));
        QCOMPARE(Valore(chiaveClasse, "Vecchio"), std::nullopt);
        QCOMPARE(Valore(chiaveClasse + "\\InprocServer32"), std::optional<QString>(LibreriaKerboExt()));
        QCOMPARE(Valore(strGestori + "KerboShellExt"), std::optional<QString>(clsid));
        QCOMPARE(Valore(strGestori + "KerboShellExt", "Extra"), std::nullopt);
        QCOMPARE(Valore(strGestori + "AltroGestore"), std::optional<QString>("{11111111-0000-0000-0000-000000000000}"));
        // The .zip key is written into and not replaced, so a value put there by others survives.
        QCOMPARE(Valore(".zip\\shellex\\{00021500-0000-0000-C000-000000000046}", "Altro"), std::optional<QString>("y"));

        // Comparing the stored file as a whole shows that a repeated registration adds nothing and
        // changes nothing, including in keys no test names.
        const QByteArray dopoLaPrima = ArchivioProva::Leggi(Registry::shared().hiveFilePath(RegistryRoot::ClassesRoot));
        QCOMPARE(m_ospite.registerServer(), S_OK);
        QCOMPARE(ArchivioProva::Leggi(Registry::shared().hiveFilePath(RegistryRoot::ClassesRoot)), dopoLaPrima);
    }

    void agganci_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("eseguibile");
        // Qt Test fills the table before init() runs for its rows, so these folders must be the
        // same then as during the test.
        const QString strDati = platform::XdgPaths::dataHome();
        const QString strConfigurazione = platform::XdgPaths::configHome();
        QTest::newRow("Dolphin, KDE 5") << strDati + "/kservices5/ServiceMenus/lumvane-kerbo.desktop" << false;
        QTest::newRow("Dolphin, KDE 6") << strDati + "/kio/servicemenus/lumvane-kerbo.desktop" << true;
        // Nautilus and Caja run the script directly, so it needs the execute permission; the Nemo
        // action is just read. Thunar has no row, because its hook lives inside a file shared with
        // the user's actions.
        QTest::newRow("Nautilus") << strDati + "/nautilus/scripts/Lumvane Kerbo" << true;
        QTest::newRow("Nemo") << strDati + "/nemo/actions/lumvane-kerbo.nemo_action" << false;
        QTest::newRow("Caja") << strConfigurazione + "/caja/scripts/Lumvane Kerbo" << true;
    }

    void agganci()
    {
        QFETCH(QString, file);
        QFETCH(bool, eseguibile);
        QCOMPARE(m_ospite.registerServer(), S_OK);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).isExecutable(), eseguibile);
        // The full path must appear unchanged in the hook. agganciDopoKerbo depends on this when
        // it swaps the path for another one.
        QVERIFY(Leggi(file).contains(ProgrammaKerboExt()));
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
        QVERIFY(!QFileInfo::exists(file));
    }

    void agganciDopoKerbo_data()
    {
        QTest::addColumn<QString>("gestore");
        QTest::newRow("Nautilus") << "nautilus";
        QTest::newRow("Caja") << "caja";
        QTest::newRow("Thunar") << "thunar";
    }

    // Kerbo removed without its hooks: each leaves the menu or does nothing, with no error for
    // the file manager to show. Nemo and Dolphin hide an entry whose program is gone.
    void agganciDopoKerbo()
    {
        QFETCH(QString, gestore);
        QCOMPARE(m_ospite.registerServer(), S_OK);
        const QString strAssente = Percorso("non più installato/kerboext");
        const QString strDati = platform::XdgPaths::dataHome();
        // Nemo reads this as a list, hence the semicolon. It and TryExec are evaluated by the file
        // managers themselves, so for these hooks the stored text is checked, while the scripts
        // and the Thunar command are really run.
        QCOMPARE(RigaDi(strDati + "/nemo/actions/lumvane-kerbo.nemo_action", "Dependencies="),
                 ProgrammaKerboExt() + ";");
        for (const char* strMenu :
             {"/kio/servicemenus/lumvane-kerbo.desktop", "/kservices5/ServiceMenus/lumvane-kerbo.desktop"})
            QCOMPARE(RigaDi(strDati + strMenu, "TryExec="), ProgrammaKerboExt());

        QStringList aArgomenti;
        QString strScript;
        if (gestore == "thunar") {
            QString strComando = ComandoThunar();
            // The quoted form is replaced by a quoted form, because the new path has spaces and
            // would otherwise fall apart into several words. After that the placeholders are
            // filled in as Thunar would do it.
            strComando.replace(TraApici(ProgrammaKerboExt()), TraApici(strAssente));
            aArgomenti = QStringList{"-c", strComando.replace("%d", "/tmp").replace("%F", "/tmp/a.zip")};
        } else {
            strScript = gestore == "nautilus" ? strDati + "/nautilus/scripts/Lumvane Kerbo"
                                              : platform::XdgPaths::configHome() + "/caja/scripts/Lumvane Kerbo";
            QString strTesto = Leggi(strScript);
            // The script on disk is rewritten, since it is what the shell is about to run and what
            // must delete itself afterwards.
            ArchivioProva::Scrivi(strScript, strTesto.replace(ProgrammaKerboExt(), strAssente).toUtf8());
            aArgomenti = QStringList{strScript, "a.zip"};
        }
        QProcess sh;
        sh.start("/bin/sh", aArgomenti);
        QVERIFY(sh.waitForFinished(20000));
        QCOMPARE(sh.exitCode(), 0);
        QCOMPARE(sh.readAllStandardError(), QByteArray());
        // A script takes itself out of the scripts menu.
        if (!strScript.isEmpty())
            QVERIFY(!QFileInfo::exists(strScript));
    }

    // A file manager with its own extension of ours gets no hook: registering leaves it out,
    // and a hook put in before is taken out as soon as the extension asks for the menu.
    void agganciSostituitiDalleEstensioni()
    {
        const QString strDati = platform::XdgPaths::dataHome();
        const QString strNemo = strDati + "/nemo/actions/lumvane-kerbo.nemo_action";
        const QString strNautilus = strDati + "/nautilus/scripts/Lumvane Kerbo";
        QCOMPARE(m_ospite.registerServer(), S_OK);
        QVERIFY(QFileInfo::exists(strNemo));
        QVERIFY(!ComandoThunar().isEmpty());

        const QString strEstensioni = Percorso("estensioni");
        // Empty files are enough, because it is their presence in these places that counts.
        // Nautilus gets none and serves as the counterexample: its script must stay through both
        // halves of the test.
        for (const char* strFile : {"/nemo/extensions-3.0/kerbo-nemo.so", "/thunarx-3/kerbo-thunar.so"})
            ArchivioProva::Scrivi(strEstensioni + strFile, {});
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Set for the kerboext process alone. Asking for the items then removes the Nemo and
        // Thunar hooks put in by the first registration.
        ambiente.insert("KERBO_NATIVE_EXTENSIONS_DIR", strEstensioni);
        ArchivioProva::Scrivi(Percorso("a.zip"), {});
        QCOMPARE(EseguiKerboExt({"--items", "--", Percorso("a.zip")}, ambiente).nUscita, 0);
        QVERIFY(!QFileInfo::exists(strNemo));
        QVERIFY(ComandoThunar().isEmpty());
        QVERIFY(QFileInfo::exists(strNautilus));

        const QByteArray prima = qgetenv("KERBO_NATIVE_EXTENSIONS_DIR");
        // Registration runs inside this process, so here the variable has to be in the test's own
        // environment.
        qputenv("KERBO_NATIVE_EXTENSIONS_DIR", strEstensioni.toUtf8());
        // The result is kept and compared after the variable is put back: a failing QCOMPARE
        // returns at once and would leave the folder set for the tests that follow.
        const HRESULT hr = m_ospite.registerServer();
        qputenv("KERBO_NATIVE_EXTENSIONS_DIR", prima);
        QCOMPARE(hr, S_OK);
        QVERIFY(!QFileInfo::exists(strNemo));
        QVERIFY(ComandoThunar().isEmpty());
        QVERIFY(QFileInfo::exists(strNautilus));
    }

    void agganciAvvianoIlMenu_data()
    {
        QTest::addColumn<QString>("gestore");
        QTest::newRow("Nautilus") << "nautilus";
        QTest::newRow("Caja") << "caja";
        QTest::newRow("Nemo") << "nemo";
        QTest::newRow("Thunar") << "thunar";
        QTest::newRow("Dolphin") << "dolphin";
    }

    // Each hook run as its file manager runs it, with a folder whose name has a space: the menu
    // comes up for the item, acting in the folder shown, and the item picked starts Kerbo.
    void agganciAvvianoIlMenu()
    {
        QFETCH(QString, gestore);
        QCOMPARE(m_ospite.registerServer(), S_OK);
        const QString strCartella = Percorso("Le mie foto");
        QDir().mkpath(strCartella);
        ArchivioProva::Scrivi(strCartella + "/a.zip", {});
        const RegistratoreAvvio kerbo(m_cartella.path());
        // kerboext starts the program stored here, so the recorder runs in Kerbo's place and
        // writes down the arguments it gets.
        ImpostaPathExe(kerbo.Programma());
        ImpostaEstensione(1, 1);
        // Answers the menu by the item's text, so it must match the text kerboext gives for a.zip.
        // ImpostaEstensione has to come before, or there would be no menu to answer.
        ArchivioProva::Scrivi(Percorso("risposte"), "testo:Estrai nella cartella \"a\"\n");

        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("KERBO_RISPOSTE", Percorso("risposte"));
        const QString strUri = QUrl::fromLocalFile(strCartella).toString();
        QStringList aArgomenti;
        if (gestore == "nautilus" || gestore == "caja") {
            const QString strScript = gestore == "nautilus"
                                          ? platform::XdgPaths::dataHome() + "/nautilus/scripts/Lumvane Kerbo"
                                          : platform::XdgPaths::configHome() + "/caja/scripts/Lumvane Kerbo";
            // Gives NAUTILUS_SCRIPT_CURRENT_URI or CAJA_SCRIPT_CURRENT_URI, through which the
            // script learns the folder shown. The item itself is passed as a bare name.
            ambiente.insert(gestore.toUpper() + "_SCRIPT_CURRENT_URI", strUri);
            aArgomenti = QStringList{strScript, "a.zip"};
        } else {
            QString strComando;
            if (gestore == "nemo") {
                strComando = RigaEsegui(platform::XdgPaths::dataHome() + "/nemo/actions/lumvane-kerbo.nemo_action");
                // Stands in for the file manager, which fills in the placeholders before running
                // the command. The paths are quoted because of the space in the folder's name;
                // unquoted, the shell would hand over "Le", "mie" and the rest as separate
                // arguments.
                strComando.replace("%P", "\"" + strCartella + "\"").replace("%F", "\"" + strCartella + "/a.zip\"");
            } else if (gestore == "thunar") {
                strComando = ComandoThunar();
                strComando.replace("%d", TraApici(strCartella)).replace("%F", TraApici(strCartella + "/a.zip"));
            } else {
                strComando = RigaEsegui(platform::XdgPaths::dataHome() + "/kio/servicemenus/lumvane-kerbo.desktop");
                // No folder is filled in for Dolphin, so the place comes from the folder that
                // holds the item, and the expected line is still the same.
                strComando.replace("%F", TraApici(strCartella + "/a.zip"));
            }
            aArgomenti = QStringList{"-c", strComando};
        }
        QProcess sh;
        sh.setProcessEnvironment(ambiente);
        sh.setWorkingDirectory(strCartella);
        sh.start("/bin/sh", aArgomenti);
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitCode(), 0);
        // Argomenti() waits, because the program started may write its file after the shell has
        // ended. The whole verb line must arrive as a single argument, with the space in the
        // folder's name intact.
        QCOMPARE(kerbo.Argomenti(), std::optional<QStringList>(
                                        QStringList{"?EstraiPath?" + strCartella + "/a?" + strCartella + "/a.zip?"}));
    }

    void thunarUtente_data()
    {
        QTest::addColumn<QString>("iniziale");
        QTest::addColumn<QString>("senzaNostra");
        QTest::newRow("due azioni dell'utente") << azioniUtente << azioniUtente;
        // The short form has to be opened to take our action and is not closed up again on
        // removal, so the expected text differs from the start.
        QTest::newRow("radice vuota") << "<?xml version=\"1.0\"?>\n<actions/>\n"
                                      << "<?xml version=\"1.0\"?>\n<actions>\n</actions>\n";
        QString strConVecchia = azioniUtente;
        // Our old action goes between the user's two. Unregistration must remove it as well, so
        // what is left is the user's text without any trace of it.
        strConVecchia.insert(strConVecchia.indexOf("<action><name>Conta"), azioneNostraVecchia);
        QTest::newRow("con una nostra azione di prima") << strConVecchia << azioniUtente;
    }

    // The user's own actions survive registration, a second one, and unregistration, byte for byte.
    void thunarUtente()
    {
        QFETCH(QString, iniziale);
        QFETCH(QString, senzaNostra);
        QDir().mkpath(QFileInfo(ThunarUtente()).absolutePath());
        ArchivioProva::Scrivi(ThunarUtente(), iniziale.toUtf8());

        QCOMPARE(m_ospite.registerServer(), S_OK);
        // The second call finds the action written by the first and must replace it, so the count
        // below stays at one.
        QCOMPARE(m_ospite.registerServer(), S_OK);
        const QString strDopo = Leggi(ThunarUtente());
        QCOMPARE(strDopo.count("<unique-id>" + idNostra + "</unique-id>"), 1);
        QVERIFY(!strDopo.contains("/vecchio/kerboext"));
        // After sh -c and its script, the next word becomes $0, here the program, and the rest
        // becomes $@. If the program is gone, the test ends with status 0 and no message. %d and
        // %F stand unquoted, since whoever fills them in does the quoting.
        QCOMPARE(ComandoThunar(), "sh -c 'test -x \"$0\" || exit 0; exec \"$0\" \"$@\"' " +
                                      TraApici(ProgrammaKerboExt()) + " --place %d -- %F");
        for (const QString& strAzione :
             {QString("<action>\n\t<icon>utilities-terminal</icon>"), QString("<action><name>Conta righe</name>")}) {
            // The row with the empty root has neither action, so there is nothing to look for.
            if (iniziale.contains(strAzione)) {
                const auto nInizio = iniziale.indexOf(strAzione);
                // Takes the action from its start through its closing tag; 9 is the length of
                // "</action>". For an action that starts at 50 and whose closing tag starts at
                // 300, the length is 259.
                const QString strIntera = iniziale.mid(nInizio, iniziale.indexOf("</action>", nInizio) + 9 - nInizio);
                QVERIFY(strDopo.contains(strIntera));
            }
        }
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
        QCOMPARE(Leggi(ThunarUtente()), senzaNostra);
    }

    // Without a file of the user's, Thunar's defaults are the start, so they are not lost.
    void thunarDiSistema()
    {
        QDir().mkpath(CartellaSistema() + "/Thunar");
        // No user's file is written here, so registration has to create one, starting from this
        // text.
        ArchivioProva::Scrivi(CartellaSistema() + "/Thunar/uca.xml", azioniUtente.toUtf8());
        QCOMPARE(m_ospite.registerServer(), S_OK);
        const QString strDopo = Leggi(ThunarUtente());
        QVERIFY(strDopo.contains("<name>Apri un terminale qui</name>"));
        QVERIFY(strDopo.contains(idNostra));
        QCOMPARE(m_ospite.unregisterServer(), S_OK);
        // The user's file is not deleted on unregistration: it stays behind with the defaults
        // copied into it.
        QCOMPARE(Leggi(ThunarUtente()), azioniUtente);
    }

    // A file that is not an actions document stays as it is; the other hooks go in all the same.
    void thunarIlleggibile_data()
    {
        QTest::addColumn<QString>("iniziale");
        QTest::newRow("non chiuso") << "<actions><action><name>x</name>\n";
        QTest::newRow("un'altra radice") << "<?xml version=\"1.0\"?>\n<azioni/>\n";
        // An empty file is not the same as none: without a file a new one is created, while this
        // one can't be read as actions and must stay empty.
        QTest::newRow("vuoto") << "";
    }

    void thunarIlleggibile()
    {
        QFETCH(QString, iniziale);
        QDir().mkpath(QFileInfo(ThunarUtente()).absolutePath());
        ArchivioProva::Scrivi(ThunarUtente(), iniziale.toUtf8());
        // The failure is reported, but it undoes nothing: the checks below find the class key and
        // the Nautilus script in place.
        QCOMPARE(m_ospite.registerServer(), SELFREG_E_CLASS);
        QCOMPARE(Leggi(ThunarUtente()), iniziale);
        QVERIFY(QFileInfo::exists(platform::XdgPaths::dataHome() + "/nautilus/scripts/Lumvane Kerbo"));
        QVERIFY(Esiste(chiaveClasse));
        // The result is left unchecked; what matters is that removal also leaves the unreadable
        // file as it was.
        m_ospite.unregisterServer();
        QCOMPARE(Leggi(ThunarUtente()), iniziale);
    }
};

QTEST_GUILESS_MAIN(TestKerboExtRegistrazione)
#include "tst_kerboext_registrazione.moc"
