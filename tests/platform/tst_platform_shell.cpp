/*
 * Tests the shells that open paths, start programs and send mail: one that keeps requests in
 * memory, one that also writes them to a transcript, and one that really hands them to the
 * desktop. For the last, the tests build private folders in a temporary directory and point the
 * XDG variables and PATH at them before the shell is used. When a program is really launched, a
 * helper writes the arguments it received to a JSON file. The test polls for that file, because
 * the launch does not wait for the program to end, and then compares its contents.
 */
#include "Shell.h"
#include "TestSupport.h"
#include "UiService.h"
#include "UnattendedShell.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

// A file that cannot be opened and one that holds no JSON array both give an empty list, because
// fromJson then returns a document whose array() is empty. This is why openPathThroughXdgOpen
// checks the size before it calls at(0).
QStringList readArguments(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        arguments << value.toString();
    return arguments;
}

// A program named like a desktop tool that only writes down the arguments it was given.
bool writeStandIn(const QString& folder, const QString& name, const QString& outFile)
{
    const QString path = folder + QLatin1Char('/') + name;
    const QByteArray script = "#!/bin/sh\nexec '" + QFile::encodeName(helperProgram()) + "' arguments '" +
                              QFile::encodeName(outFile) + "' \"$@\"\n";
    // The permissions can be set only once the file exists. Without the execute bit, a search
    // along PATH would pass the script over.
    return writeFile(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// Qt Test runs these private slots in the order declared: initTestCase once before the rest, and a
// slot ending in _data before its namesake, to fill the rows that QFETCH reads.
class TestShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingShell();
    void unattendedShellTranscript();
    void unattendedShellFromEnvironment();
    void associatedApplication_data();
    void associatedApplication();
    void startProgramPassesArgumentsIntact();
    void mailThroughXdgEmail_data();
    void mailThroughXdgEmail();
    void urlForPath_data();
    void urlForPath();
    void openPathThroughXdgOpen_data();
    void openPathThroughXdgOpen();
    void openPathFailsWhenTheLauncherFails();

private:
    // A data folder holding only the system's MIME database, so that fixtures can replace the
    // data folders without losing the types.
    std::unique_ptr<QTemporaryDir> m_mimeOnly;
};

void TestShell::initTestCase()
{
    // Held by a member because QTemporaryDir deletes its folder when destroyed, and
    // associatedApplication needs the link on each of its rows.
    m_mimeOnly = std::make_unique<QTemporaryDir>();
    QVERIFY(m_mimeOnly->isValid());
    // Looked up here, while the real XDG variables still apply; once a test has replaced them,
    // this search would go through the fixture folders.
    const QString mime = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                QStandardPaths::LocateDirectory);
    // On a system without a MIME database the link is left out and initTestCase still passes.
    if (!mime.isEmpty())
        QVERIFY(QFile::link(mime, m_mimeOnly->filePath("mime")));
}

void TestShell::recordingShell()
{
    RecordingShell shell;
    shell.setAssociatedSuffixes({"txt", "zip"});
    QVERIFY(shell.openPath("/a/leggimi.txt"));
    // The first argument contains a space and must come back as a single list element, which shows
    // that the arguments are not joined and split again.
    QVERIFY(shell.startProgram("/opt/kerbo/kerbo", {"?Apri?/a b.zip?", "x"}));
    QVERIFY(shell.sendMail("/a/posta.zip"));
    QCOMPARE(shell.requests().size(), 3);
    QCOMPARE(shell.requests().at(0).action, QStringLiteral("apri"));
    QCOMPARE(shell.requests().at(0).target, QStringLiteral("/a/leggimi.txt"));
    QCOMPARE(shell.requests().at(1).action, QStringLiteral("avvia"));
    QCOMPARE(shell.requests().at(1).arguments, (QStringList{"?Apri?/a b.zip?", "x"}));
    QCOMPARE(shell.requests().at(2).action, QStringLiteral("posta"));
    QCOMPARE(shell.requests().at(2).target, QStringLiteral("/a/posta.zip"));
    // The suffix is matched without regard to case, so "ZIP" finds "zip". A name with no suffix,
    // like "senza", has no application.
    QVERIFY(shell.hasAssociatedApplication("/x/ARCHIVIO.ZIP"));
    QVERIFY(!shell.hasAssociatedApplication("/x/programma.exe"));
    QVERIFY(!shell.hasAssociatedApplication("/x/senza"));
}

// Recorded and written down, never started.
void TestShell::unattendedShellTranscript()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString transcript = dir.filePath("trascrizione.txt");
    const QString started = dir.filePath("avviato.json");
    UnattendedShell shell(transcript);
    // The name holds a real tab. In the transcript it has to appear as a backslash and a t, since
    // a raw tab would look like the border between two fields.
    QVERIFY(shell.openPath(dir.filePath("leggimi\t1.txt")));
    QVERIFY(shell.startProgram(helperProgram(), {"arguments", started, "due parole"}));
    QVERIFY(shell.sendMail("/a/posta.zip"));
    QCOMPARE(shell.requests().size(), 3);
    // Each line has four fields: "shell", the action, the target with its arguments, and an empty
    // answer that leaves a trailing tab. Arguments are joined by spaces here, so "due parole"
    // looks like two words; the exact list is kept in requests().
    QCOMPARE(readLines(transcript),
             (QStringList{"shell\tapri\t" + dir.filePath("leggimi\\t1.txt") + "\t",
                          "shell\tavvia\t" + helperProgram() + " arguments " + started + " due parole\t",
                          "shell\tposta\t/a/posta.zip\t"}));
    // Had the helper been started after all, it would need a moment to write its file; checking at
    // once could miss it.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(started));
}

void TestShell::unattendedShellFromEnvironment()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    EnvironmentOverride environment;
    // Both variables are cleared because the test run itself may have inherited them, and
    // fromEnvironment() is expected to give null when neither is set.
    environment.unset(UnattendedUiService::answersVariable);
    environment.unset(UnattendedUiService::transcriptVariable);
    QVERIFY(!UnattendedShell::fromEnvironment());

    const QString transcript = dir.filePath("trascrizione.txt");
    // The transcript variable alone is enough to get a shell; the answers variable stays unset.
    environment.set(UnattendedUiService::transcriptVariable, transcript);
    const std::unique_ptr<UnattendedShell> shell = UnattendedShell::fromEnvironment();
    QVERIFY(shell);
    shell->openPath("/a");
    QCOMPARE(readLines(transcript), QStringList{"shell\tapri\t/a\t"});
}

void TestShell::associatedApplication_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("catchAllHandler");
    QTest::addColumn<bool>("associated");

    // These byte strings are built with an explicit length because they contain zero bytes, at
    // which the plain constructor would stop.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const QByteArray zip("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
    const QByteArray binary("\x00\x01\x02\xfe\xff\x00\x13\x37", 8);
    QTest::newRow("MimeType line") << "nota.txt" << QByteArray("ciao\n") << false << true;
    // No entry names the type of C source. The row expects true because that type descends from
    // text/plain, which lettore.desktop handles.
    QTest::newRow("parent type") << "sorgente.c" << QByteArray("int main(void) { return 0; }\n") << false << true;
    QTest::newRow("type by content") << "senza-estensione" << QByteArray("solo testo\n") << false << true;
    QTest::newRow("default in mimeapps.list") << "a.zip" << zip << false << true;
    QTest::newRow("added association") << "pagina.html" << QByteArray("<html><body>x</body></html>\n") << false << true;
    QTest::newRow("hidden by the user's entry") << "foto.png" << png << false << false;
    QTest::newRow("removed association") << "doc.pdf" << QByteArray("%PDF-1.4\n%\xe2\xe3\n") << false << false;
    QTest::newRow("default not installed")
        << "foto.jpg" << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10) << false << false;
    QTest::newRow("catch-all without handler") << "dati.qzx" << binary << false << false;
    QTest::newRow("catch-all with handler") << "dati.qzx" << binary << true << true;
    // Every file type can be taken as a kind of application/octet-stream, so without this
    // exception a catch-all handler would make any file look associated.
    QTest::newRow("catch-all handler is no parent") << "foto.png" << png << true << false;
    // The literal is broken after \x18 because the next letter, f, is also a hexadecimal digit and
    // would be read as part of the escape.
    QTest::newRow("its program was removed") << "film.mp4"
                                             << QByteArray("\0\0\0\x18"
                                                           "ftypmp42",
                                                           12)
                                             << false << false;
    QTest::newRow("TryExec found, Exec quoted") << "brano.flac" << QByteArray("fLaC\0\0\0\x22", 8) << false << true;
    // The entry's Exec names sh, which is found, yet the missing TryExec program is enough to rule
    // the entry out.
    QTest::newRow("TryExec missing") << "brano.mp3" << QByteArray("ID3\x03\0\0\0\0\0\0", 10) << false << false;
    // A terminal program shows nothing where no terminal is there to run it in.
    QTest::newRow("terminal program, no terminal") << "suono.ogg" << QByteArray("OggS\0\x02\0\0", 8) << false << false;
}

// Own XDG folders: the user's data and config, and a system data folder beneath.
void TestShell::associatedApplication()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, catchAllHandler);
    QFETCH(bool, associated);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString userData = dir.filePath("data");
    const QString systemData = dir.filePath("sistema");
    const QString userConfig = dir.filePath("config");
    EnvironmentOverride environment;
    environment.set("XDG_DATA_HOME", userData);
    // The fixture folder comes first, then the one that holds just the MIME link. Applications
    // installed on the machine are in neither, so they cannot change the result.
    environment.set("XDG_DATA_DIRS", systemData + QLatin1Char(':') + m_mimeOnly->path());
    environment.set("XDG_CONFIG_HOME", userConfig);
    // This folder is not created, so no system-wide mimeapps.list adds associations of its own.
    environment.set("XDG_CONFIG_DIRS", dir.filePath("config-sistema"));
    environment.unset("XDG_CURRENT_DESKTOP");

    // The entry text comes in two forms: entry has a working Exec line, while named leaves Exec
    // out for the fixtures that supply their own.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=X\nExec=sh %f\n";
    const QByteArray named = "[Desktop Entry]\nType=Application\nName=X\n";
    QVERIFY(writeFile(systemData + "/applications/fogli.desktop",
                      named + "Exec=programma-che-non-esiste %f\nMimeType=video/mp4;\n"));
    QVERIFY(writeFile(systemData + "/applications/note.desktop",
                      named + "Exec=\"/opt/Note Mie/note\" %f\nTryExec=/bin/sh\nMimeType=audio/flac;\n"));
    QVERIFY(writeFile(systemData + "/applications/editor.desktop",
                      entry + "Terminal=true\nMimeType=audio/ogg;application/ogg;\n"));
    // The programs of the entries, and no terminal.
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    // findExecutable searches the current PATH, so it has to run before the next statement
    // replaces PATH with the folder that holds this link.
    QVERIFY(QFile::link(QStandardPaths::findExecutable("sh"), dir.filePath("bin/sh")));
    environment.set("PATH", dir.filePath("bin"));
    environment.unset("TERMINAL");
    QVERIFY(writeFile(systemData + "/applications/stili.desktop",
                      named + "Exec=sh %f\nTryExec=/opt/non-esiste/stili\nMimeType=audio/mpeg;\n"));
    QVERIFY(writeFile(userData + "/applications/lettore.desktop", entry + "MimeType=text/plain;\n"));
    // An entry in a subfolder gets an id with a dash in place of the slash: kde/archivi.desktop is
    // the kde-archivi.desktop named in mimeapps.list below. It declares no MimeType, so only that
    // default ties it to zip files.
    QVERIFY(writeFile(userData + "/applications/kde/archivi.desktop", entry));
    // Same id as the system entry on the next line. The user's folder takes precedence, so
    // Hidden=true removes the system's PNG handler as well.
    QVERIFY(writeFile(userData + "/applications/immagini.desktop", entry + "Hidden=true\n"));
    QVERIFY(writeFile(systemData + "/applications/immagini.desktop", entry + "MimeType=image/png;image/gif;\n"));
    QVERIFY(writeFile(systemData + "/applications/documenti.desktop", entry + "MimeType=application/pdf\n"));
    if (catchAllHandler)
        QVERIFY(writeFile(systemData + "/applications/esadecimale.desktop",
                          entry + "MimeType=application/octet-stream;\n"));
    // The jpeg default names an entry that does not exist, and the pdf line withdraws the
    // association that documenti.desktop declares for itself.
    QVERIFY(writeFile(userConfig + "/mimeapps.list", "[Default Applications]\n"
                                                     "application/zip=kde-archivi.desktop;\n"
                                                     "image/jpeg=fantasma.desktop\n"
                                                     "[Added Associations]\n"
                                                     "text/html=lettore.desktop;\n"
                                                     "[Removed Associations]\n"
                                                     "application/pdf=documenti.desktop;\n"));

    const QString file = dir.filePath(fileName);
    QVERIFY(writeFile(file, content));
    QCOMPARE(DesktopShell().hasAssociatedApplication(file), associated);
}

void TestShell::startProgramPassesArgumentsIntact()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("argomenti.json");
    // Quotes, shell operators, a wildcard, an empty string and a line break: a shell or a split at
    // spaces along the way would change at least one of these.
    const QStringList arguments{"due parole", "\"virgolette\"", "l'apostrofo",      "$HOME", "a;b|c&d", "*",
                                "",           "riga\nnuova",    "?Apri?/a b/c.zip?"};
    QVERIFY(DesktopShell().startProgram(helperProgram(), QStringList{"arguments", out} + arguments));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 15000);
    QCOMPARE(readArguments(out), arguments);
}

void TestShell::mailThroughXdgEmail_data()
{
    QTest::addColumn<bool>("onPath");
    QTest::newRow("xdg-email on PATH") << true;
    QTest::newRow("no xdg-email") << false;
}

void TestShell::mailThroughXdgEmail()
{
    QFETCH(bool, onPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString out = dir.filePath("posta.json");
    if (onPath)
        QVERIFY(writeStandIn(bin, "xdg-email", out));
    EnvironmentOverride environment;
    // PATH holds nothing but this folder, so an xdg-email installed on the machine is not found
    // and the second row really has none.
    environment.set("PATH", bin);

    DesktopShell shell;
    QCOMPARE(shell.canSendMail(), onPath);
    if (!onPath)
        return;
    const QString attachment = dir.filePath("un archivio.zip");
    QVERIFY(shell.sendMail(attachment));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 15000);
    QCOMPARE(readArguments(out), (QStringList{"--attach", attachment}));
}

void TestShell::urlForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("file") << "/home/u/a b.zip" << QUrl::fromLocalFile("/home/u/a b.zip");
    QTest::newRow("folder") << "/home/u/cartella/" << QUrl::fromLocalFile("/home/u/cartella/");
    QTest::newRow("colon in a file name") << "/home/u/http:x.txt" << QUrl::fromLocalFile("/home/u/http:x.txt");
    // "nota" is not taken for a URL scheme, although a plain QUrl parse would read the part before
    // the colon as one.
    QTest::newRow("relative name with a colon") << "nota:1.txt" << QUrl::fromLocalFile("nota:1.txt");
    QTest::newRow("http") << "http://www.lumvane.it/" << QUrl("http://www.lumvane.it/");
    QTest::newRow("https in capitals") << "HTTPS://www.lumvane.it/x?a=1" << QUrl("https://www.lumvane.it/x?a=1");
    QTest::newRow("mailto") << "mailto:info@lumvane.it" << QUrl("mailto:info@lumvane.it");
}

void TestShell::urlForPath()
{
    QFETCH(QString, path);
    QFETCH(QUrl, expected);
    QCOMPARE(DesktopShell::urlForPath(path), expected);
}

void TestShell::openPathThroughXdgOpen_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("target");
    QTest::newRow("file with spaces") << true << "leggimi con spazi.txt";
    QTest::newRow("web address") << false << "http://www.lumvane.it/pagina?a=1";
}

// When the launcher finds no program that shows the file, it says so, and so does openPath.
void TestShell::openPathFailsWhenTheLauncherFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath("bin");
    QVERIFY(writeFile(bin + "/xdg-open", "#!/bin/sh\nexit 4\n"));
    QVERIFY(QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EnvironmentOverride environment;
    environment.set("PATH", bin + ":/bin");
    const QString target = dir.filePath("nota.txt");
    QVERIFY(writeFile(target, "x\n"));
    QVERIFY(!DesktopShell().openPath(target));
}

void TestShell::openPathThroughXdgOpen()
{
    QFETCH(bool, file);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath("bin");
    const QString out = dir.filePath("apri.json");
    QVERIFY(writeStandIn(bin, "xdg-open", out));
    EnvironmentOverride environment;
    environment.set("PATH", bin);
    // Launching can depend on the desktop session named in these variables; clearing them keeps
    // the result the same wherever the test runs.
    environment.unset("XDG_CURRENT_DESKTOP");
    environment.unset("DESKTOP_SESSION");

    if (file) {
        // target is the test's own copy of the row value, so it can be turned into a full path
        // here.
        target = dir.filePath(target);
        QVERIFY(writeFile(target, "x\n"));
    }
    QVERIFY(DesktopShell().openPath(target));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 15000);
    const QStringList arguments = readArguments(out);
    QCOMPARE(arguments.size(), 1);
    // The launcher may receive a plain path or a file URL, with spaces as %20. fromUserInput
    // accepts both, so the test does not fix which one is sent; a web address must arrive
    // unchanged.
    if (file)
        QCOMPARE(QUrl::fromUserInput(arguments.at(0)).toLocalFile(), target);
    else
        QCOMPARE(arguments.at(0), target);
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT macro has to be
// included after it.
QTEST_MAIN(TestShell)
#include "tst_platform_shell.moc"
