/*
 * Checks how the per-user private folders are named, created, refused and removed, through
 * PrivateRuntime and the FolderTree and ScratchFolder helpers. Nearly every test builds its own
 * tree in a QTemporaryDir; those that go through PrivateRuntime first set TMPDIR, because the
 * paths are derived from the environment. The usual order is prepareBase, then
 * prepareTemporaryFolder, then a removal. Several tests plant a link to a folder holding a
 * precious file and then require that file to survive, which shows that no operation reached
 * through the link.
 */
#include "FolderTree.h"
#include "PrivateRuntime.h"
#include "ScratchFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Uses lstat, so a symlink reports its own mode and not its target's. The mask keeps the setuid,
// setgid and sticky bits, so 02700 does not pass for 0700. A failed lstat gives 0, a mode that no
// test here expects.
mode_t permissions(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

QString uidText()
{
    return QString::number(::geteuid());
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies a table. The object holds no state; each test sets up its own folders and
// environment.
class TestPrivateRuntime : public QObject {
    Q_OBJECT

private slots:
    void derivedPaths_data();
    void derivedPaths();
    void createdPrivate();
    void looseFolderMovedAside_data();
    void looseFolderMovedAside();
    void temporaryFolderReplacesALink();
    void removalNeverFollowsLinks_data();
    void removalNeverFollowsLinks();
    void refused_data();
    void refused();
    void missingTmpDir();
    void runtimeFolder_data();
    void runtimeFolder();
    void scratchFoldersOfKilledRuns();
    void ownScratchFolderOutlivesTheTemporaryFolder();
};

void TestPrivateRuntime::derivedPaths_data()
{
    QTest::addColumn<QByteArray>("tmpdir");
    QTest::addColumn<QString>("base");
    const QString name = QStringLiteral("/kerbo-") + uidText();
    // A null QByteArray stands for an unset variable, while QByteArray("") is empty but not null;
    // derivedPaths tells the two apart with isNull().
    QTest::newRow("unset") << QByteArray() << QStringLiteral("/tmp") + name;
    QTest::newRow("empty counts as unset") << QByteArray("") << QStringLiteral("/tmp") + name;
    QTest::newRow("plain") << QByteArray("/var/big") << QStringLiteral("/var/big") + name;
    QTest::newRow("trailing slashes") << QByteArray("/var/big//") << QStringLiteral("/var/big") + name;
    // The slash of the root must not be doubled: for uid 1000 the base is /kerbo-1000, not
    // //kerbo-1000.
    QTest::newRow("root") << QByteArray("/") << name;
}

void TestPrivateRuntime::derivedPaths()
{
    QFETCH(QByteArray, tmpdir);
    QFETCH(QString, base);
    EnvironmentOverride environment;
    // With a private session folder in this variable the socket path would lie there and not under
    // the base, so the last comparison would depend on the desktop running the test.
    environment.unset("XDG_RUNTIME_DIR");
    if (tmpdir.isNull())
        environment.unset("TMPDIR");
    else
        environment.set("TMPDIR", QFile::decodeName(tmpdir));
    QCOMPARE(PrivateRuntime::basePath(), base);
    QCOMPARE(PrivateRuntime::temporaryFolder(), base + "/Kerbo");
    QCOMPARE(PrivateRuntime::handOverFilePath(), base + "/Kerbozptsngis");
    QCOMPARE(PrivateRuntime::instanceSocketPath(), base + "/istanza");
}

// Exactly 0700 whatever the umask says.
void TestPrivateRuntime::createdPrivate()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    // This mask also takes away the owner's write bit: a plain mkdir with 0700 would give 0700 &
    // ~0277 = 0500. The folder comes out as 0700 only if its mode is set apart from the creation.
    const mode_t savedMask = ::umask(0277);
    QString message;
    // The result is checked only after the mask is restored, because a failing QVERIFY2 returns at
    // once and would leave the odd mask to the tests that follow.
    const bool prepared = PrivateRuntime::prepareBase(&message);
    ::umask(savedMask);
    QVERIFY2(prepared, qPrintable(message));
    const QString base = root.filePath(QStringLiteral("kerbo-") + uidText());
    QCOMPARE(PrivateRuntime::basePath(), base);
    QVERIFY(QFileInfo(base).isDir());
    QCOMPARE(permissions(base), mode_t(0700));
    QVERIFY(PrivateRuntime::prepareBase(&message));  // again: the folder is there already
    // mkdir fails on an existing folder, so this shows both that the base is writable and that
    // prepareBase has not made the temporary folder itself.
    QVERIFY(QDir().mkdir(PrivateRuntime::temporaryFolder()));
}

void TestPrivateRuntime::looseFolderMovedAside_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0755") << 0755;
    QTest::newRow("0777") << 0777;
    QTest::newRow("0701") << 0701;
    // 02700 gives other users nothing, yet it is not exactly 0700 and is treated like the open
    // modes.
    QTest::newRow("setgid") << 02700;
}

// A folder that others could write into may hold their links: it is never trusted, not even
// after tightening its mode. A new private base takes its name; what was planted stays aside.
void TestPrivateRuntime::looseFolderMovedAside()
{
    QFETCH(int, mode);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    const QString base = PrivateRuntime::basePath();
    const QString victim = root.filePath("altrui");
    QVERIFY(QDir().mkpath(victim));
    QVERIFY(writeFile(victim + "/prezioso.txt", "dati"));
    QVERIFY(QDir().mkdir(base));
    // The planted link bears the temporary folder's name, so emptying that folder inside a reused
    // base would reach the victim's file.
    QVERIFY(QFile::link(victim, base + "/Kerbo"));
    // chmod sets the mode exactly, whereas a mode given at creation is cut down by the umask.
    QCOMPARE(::chmod(QFile::encodeName(base).constData(), static_cast<mode_t>(mode)), 0);

    QString message;
    QVERIFY2(PrivateRuntime::prepareBase(&message), qPrintable(message));
    QCOMPARE(permissions(base), mode_t(0700));
    QVERIFY(QDir(base).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    // The folder set aside keeps the base's name with a dot and a suffix. The pattern demands the
    // dot, so it cannot match the new base.
    const QStringList aside = QDir(root.path()).entryList({"kerbo-" + uidText() + ".*"}, QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QFileInfo(root.filePath(aside.first()) + "/Kerbo").isSymLink());

    // A full prepare and remove cycle on the new base must leave the victim alone while the
    // planted link still lies in the folder set aside.
    QVERIFY(PrivateRuntime::prepareTemporaryFolder());
    PrivateRuntime::removeTemporaryFolder();
    QVERIFY(QFile::exists(victim + "/prezioso.txt"));
}

// Each row pairs an obstacle at the base's path with words the error message must contain, so a
// refusal for the wrong reason fails too.
void TestPrivateRuntime::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symlink to an own folder") << "symlink"
                                              << "collegamento simbolico";
    QTest::newRow("a file") << "file"
                            << "non è una cartella";
    QTest::newRow("another user's folder") << "foreign"
                                           << "appartiene a un altro utente";
}

void TestPrivateRuntime::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    const QString base = PrivateRuntime::basePath();
    const QByteArray nativeBase = QFile::encodeName(base);
    const QString target = root.filePath("altrove");
    QVERIFY(QDir().mkdir(target));
    // The target is wide open on purpose: a tightening to 0700 that went through the link would
    // show as a changed mode at the end.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0777), 0);

    if (kind == QLatin1String("symlink")) {
        QVERIFY(QFile::link(target, base));
    } else if (kind == QLatin1String("file")) {
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Only root can give a folder away. QSKIP drops just this row; the symlink and file rows
        // still run.
        if (::geteuid() != 0)
            QSKIP("Handing a folder to another user needs root");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("No user 'nobody' to hand the folder to");
        // The mode is already right, so the owner is the only ground for refusal. Root could use
        // the folder regardless, so an access failure cannot stand in for the ownership check.
        QCOMPARE(::mkdir(nativeBase.constData(), 0700), 0);
        QCOMPARE(::chown(nativeBase.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    QString message;
    QVERIFY(!PrivateRuntime::prepareBase(&message));
    // The message has a fixed first line, the base's path on the second, and the reason after
    // that.
    QVERIFY2(message.startsWith(QStringLiteral("Impossibile usare la cartella temporanea privata\n") + base +
                                QLatin1Char('\n')),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // Nothing was repaired through the link.
    QCOMPARE(permissions(target), mode_t(0777));
    // The message pointer may be null; the refusal must still be returned.
    QVERIFY(!PrivateRuntime::prepareBase(nullptr));
}

// Only we can write in the base, but a link named like the temporary folder must still never
// lead the emptying elsewhere.
void TestPrivateRuntime::temporaryFolderReplacesALink()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    QVERIFY(PrivateRuntime::prepareBase(nullptr));
    const QString victim = root.filePath("altrove");
    QVERIFY(QDir().mkpath(victim));
    QVERIFY(writeFile(victim + "/prezioso.txt", "dati"));
    QVERIFY(QFile::link(victim, PrivateRuntime::temporaryFolder()));

    QVERIFY(PrivateRuntime::prepareTemporaryFolder());
    const QFileInfo folder(PrivateRuntime::temporaryFolder());
    // isDir() follows links and would be true for the planted one as well, so isSymLink() has to
    // rule that out.
    QVERIFY(folder.isDir() && !folder.isSymLink());
    QCOMPARE(permissions(folder.filePath()), mode_t(0700));
    QVERIFY(QFile::exists(victim + "/prezioso.txt"));
}

// A layout reads "link->target", with the link relative to the scratch root; "top/ro" has no arrow
// and asks for a read-only folder instead. keepTop selects FolderTree::empty, which keeps the top,
// over FolderTree::remove, which takes it away too.
void TestPrivateRuntime::removalNeverFollowsLinks_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("keepTop");
    // Each layout is built under "top"; "victim" lies outside it and must survive.
    QTest::newRow("the top is a link, removed") << "top->victim" << false;
    QTest::newRow("the top is a link, emptied") << "top->victim" << true;
    QTest::newRow("a link to a folder inside") << "top/sub/l->victim" << false;
    QTest::newRow("a link to a file inside") << "top/l->victim/prezioso.txt" << true;
    QTest::newRow("a read-only folder inside") << "top/ro" << false;
}

void TestPrivateRuntime::removalNeverFollowsLinks()
{
    QFETCH(QString, layout);
    QFETCH(bool, keepTop);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString victim = root.filePath("victim");
    QVERIFY(QDir().mkpath(victim));
    QVERIFY(writeFile(victim + "/prezioso.txt", "dati"));
    // Without write permission here, a user other than root must change the victim's mode before
    // deleting anything in it. The mode check at the end therefore catches a removal that went
    // through the link and only got as far as the chmod.
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0555), 0);
    const QString top = root.filePath("top");
    if (layout == "top->victim") {
        QVERIFY(QFile::link(victim, top));
    } else {
        QVERIFY(QDir().mkpath(top + "/sub/deeper"));
        QVERIFY(writeFile(top + "/sub/deeper/a.txt", "a"));
        if (layout == "top/ro") {
            // An owner without write permission on a folder cannot delete a.txt in it, so for
            // anyone but root the removal has to loosen the mode of such folders on its way.
            QCOMPARE(::chmod(QFile::encodeName(top + "/sub/deeper").constData(), 0500), 0);
        } else {
            // For "top/l->victim/prezioso.txt" the link is top/l under the scratch root, and the
            // target becomes the victim's absolute path followed by /prezioso.txt.
            const QString link = layout.section("->", 0, 0);
            const QString target = layout.section("->", 1).replace("victim", victim);
            QVERIFY(QFile::link(target, root.filePath(link)));
        }
    }

    if (keepTop) {
        const bool isLink = QFileInfo(top).isSymLink();
        // Emptying must report failure when the top is itself a link, and leave the link in place;
        // a real folder is emptied and stays.
        QCOMPARE(FolderTree::empty(top), !isLink);
        QVERIFY(QFileInfo::exists(top) || QFileInfo(top).isSymLink());
        if (!isLink)
            QVERIFY(QDir(top).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
    } else {
        QVERIFY(FolderTree::remove(top));
        // exists() follows links and is false for a dangling one, so a link left behind is noticed
        // only by isSymLink().
        QVERIFY(!QFileInfo(top).exists() && !QFileInfo(top).isSymLink());
    }
    QVERIFY(QFile::exists(victim + "/prezioso.txt"));
    QCOMPARE(permissions(victim), mode_t(0555));
    ::chmod(QFile::encodeName(victim).constData(), 0755);
}

void TestPrivateRuntime::missingTmpDir()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString missing = root.filePath("manca");
    EnvironmentOverride environment;
    environment.set("TMPDIR", missing);
    QString message;
    // The parent named by TMPDIR is not created on demand: if it is missing, preparing the base
    // fails.
    QVERIFY(!PrivateRuntime::prepareBase(&message));
    // The whole text is compared, so this failure names the base's path and adds no reason line,
    // unlike the refusals above.
    QCOMPARE(message, QStringLiteral("Impossibile creare la cartella temporanea privata\n") + missing +
                          QStringLiteral("/kerbo-") + uidText());
}

void TestPrivateRuntime::runtimeFolder_data()
{
    // A mode of 0 in the next column means that the folder "run" is not created at all.
    QTest::addColumn<QString>("runtimeDir");  // relative to a scratch folder; "-" for unset
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("session");  // the session's folder is used, not the base
    QTest::newRow("private session folder") << "run" << 0700 << true;
    QTest::newRow("unset") << "-" << 0 << false;
    QTest::newRow("open to others") << "run" << 0755 << false;
    QTest::newRow("missing") << "manca" << 0 << false;
    // The link's target is as private as in the first row, so this row fails only if the link is
    // followed.
    QTest::newRow("a link to a private folder") << "collegamento" << 0700 << false;
}

// The channel's record and lock go into the session's runtime folder when the desktop gives
// one that is truly private, into a 0700 folder of our own there; else into the base.
void TestPrivateRuntime::runtimeFolder()
{
    QFETCH(QString, runtimeDir);
    QFETCH(int, mode);
    QFETCH(bool, session);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("run"));
    if (mode != 0) {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode)), 0);
    }
    // The link is made in every row, dangling where "run" was not created; only the last row
    // points the variable at it.
    QVERIFY(QFile::link(folder, root.filePath(QStringLiteral("collegamento"))));
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.filePath(QStringLiteral("tmp")));
    // The base is created inside this folder when the session's one is turned down, and
    // missingTmpDir shows that its parent must already exist.
    QVERIFY(QDir().mkdir(root.filePath(QStringLiteral("tmp"))));
    if (runtimeDir == QLatin1String("-"))
        environment.unset("XDG_RUNTIME_DIR");
    else
        environment.set("XDG_RUNTIME_DIR", root.filePath(runtimeDir));

    const QString expected = session ? folder + QStringLiteral("/kerbo") : PrivateRuntime::basePath();
    QCOMPARE(PrivateRuntime::runtimeFolder(), expected);
    QCOMPARE(PrivateRuntime::instanceSocketPath(), expected + QStringLiteral("/istanza"));
    // An empty mask is the opposite case to createdPrivate: a folder made with the usual 0777
    // would stay open to everybody, so 0700 has to be asked for explicitly.
    const mode_t savedMask = ::umask(0);
    const bool prepared = PrivateRuntime::prepareRuntimeFolder();
    ::umask(savedMask);
    QVERIFY(prepared);
    QCOMPARE(permissions(expected), mode_t(0700));
}

// A scratch folder that a killed run left (its lock held by nobody) goes at the next start; one
// another run still uses stays, and so does anything not made the way Kerbo makes them.
void TestPrivateRuntime::scratchFoldersOfKilledRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString parent = dir.path();
    // This object must outlive the call to removeLeftovers, since the lock it holds is what marks
    // its folder as in use.
    const auto inUse = std::make_unique<ScratchFolder>(parent, QStringLiteral("dischetto"));
    QVERIFY(inUse->isValid());
    QVERIFY(writeFile(inUse->filePath("volume.zip"), "in uso"));
    // Built by hand in the shape of a leftover: a known prefix, a hyphen, six characters, and a
    // lock file that no process holds. The nested file makes the removal go below the first level.
    const QString killed = parent + "/verso-floppy-Ab12Cd";
    QVERIFY(writeFile(killed + "/.in-uso", ""));
    QVERIFY(writeFile(killed + "/PKBACK#001/pacco.zip", QByteArray(100000, 'x')));
    // The name fits the pattern but there is no lock file, so nothing proves that a run made this
    // folder, and it must stay.
    const QString unlocked = parent + "/copia-Zz9Zz9";
    QVERIFY(writeFile(unlocked + "/nota.txt", "senza lucchetto"));
    // This folder has an unheld lock file but not the name of a scratch folder. The link below
    // gives it a fitting name, and it must survive by that route as well.
    const QString elsewhere = dir.filePath("fuori");
    QVERIFY(writeFile(elsewhere + "/.in-uso", ""));
    QVERIFY(QFile::link(elsewhere, parent + "/dischetto-Link00"));

    ScratchFolder::removeLeftovers(parent);

    QVERIFY(!QFileInfo::exists(killed));
    QVERIFY(QFileInfo::exists(inUse->filePath("volume.zip")));
    QVERIFY(QFileInfo::exists(unlocked + "/nota.txt"));
    QVERIFY(QFileInfo::exists(elsewhere + "/.in-uso"));
}

// A folder of one Kerbo's own lies beside the temporary folder, which another Kerbo's end
// removes whole; one a killed run left goes at the next start like the others.
void TestPrivateRuntime::ownScratchFolderOutlivesTheTemporaryFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    QVERIFY(PrivateRuntime::prepareBase(nullptr));
    QVERIFY(PrivateRuntime::prepareTemporaryFolder());
    const auto own = PrivateRuntime::newOwnScratchFolder(QStringLiteral("taglio"));
    QVERIFY(own && own->isValid());
    // The folder's parent is the base itself, which makes it a sibling of the temporary folder and
    // keeps it out of that folder's removal.
    QCOMPARE(QFileInfo(own->path()).path(), PrivateRuntime::basePath());
    QVERIFY(writeFile(own->filePath("tagliato.txt"), "da incollare"));
    const QString killed = PrivateRuntime::basePath() + "/taglio-Ab12Cd";
    QVERIFY(writeFile(killed + "/.in-uso", ""));

    // These two calls play another instance's end and then the next start. The live folder must
    // survive both, the first by its place and the second by the lock that own still holds.
    PrivateRuntime::removeTemporaryFolder();
    PrivateRuntime::removeLeftoverScratchFolders();

    QVERIFY(!QFileInfo::exists(PrivateRuntime::temporaryFolder()));
    QVERIFY(QFileInfo::exists(own->filePath("tagliato.txt")));
    QVERIFY(!QFileInfo::exists(killed));
}

QTEST_GUILESS_MAIN(TestPrivateRuntime)
#include "tst_platform_privateruntime.moc"
