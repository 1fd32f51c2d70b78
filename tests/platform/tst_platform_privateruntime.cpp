#include "PrivateRuntime.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

mode_t permissions(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

QString uidText() {
    return QString::number(::geteuid());
}

}  // namespace

class TestPrivateRuntime : public QObject {
    Q_OBJECT

private slots:
    void derivedPaths_data();
    void derivedPaths();
    void createdPrivate();
    void widerPermissionsRepaired_data();
    void widerPermissionsRepaired();
    void refused_data();
    void refused();
    void missingTmpDir();
};

void TestPrivateRuntime::derivedPaths_data() {
    QTest::addColumn<QByteArray>("tmpdir");
    QTest::addColumn<QString>("base");
    const QString name = QStringLiteral("/kerbo-") + uidText();
    QTest::newRow("unset") << QByteArray() << QStringLiteral("/tmp") + name;
    QTest::newRow("empty counts as unset") << QByteArray("") << QStringLiteral("/tmp") + name;
    QTest::newRow("plain") << QByteArray("/var/big") << QStringLiteral("/var/big") + name;
    QTest::newRow("trailing slashes") << QByteArray("/var/big//")
                                      << QStringLiteral("/var/big") + name;
    QTest::newRow("root") << QByteArray("/") << name;
}

void TestPrivateRuntime::derivedPaths() {
    QFETCH(QByteArray, tmpdir);
    QFETCH(QString, base);
    EnvironmentOverride environment;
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
void TestPrivateRuntime::createdPrivate() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    const mode_t savedMask = ::umask(0277);
    QString message;
    const bool prepared = PrivateRuntime::prepareBase(&message);
    ::umask(savedMask);
    QVERIFY2(prepared, qPrintable(message));
    const QString base = root.filePath(QStringLiteral("kerbo-") + uidText());
    QCOMPARE(PrivateRuntime::basePath(), base);
    QVERIFY(QFileInfo(base).isDir());
    QCOMPARE(permissions(base), mode_t(0700));
    QVERIFY(PrivateRuntime::prepareBase(&message));  // again: the folder is there already
    QVERIFY(QDir().mkdir(PrivateRuntime::temporaryFolder()));
}

void TestPrivateRuntime::widerPermissionsRepaired_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0755") << 0755;
    QTest::newRow("0777") << 0777;
    QTest::newRow("0701") << 0701;
    QTest::newRow("setgid") << 02700;
}

void TestPrivateRuntime::widerPermissionsRepaired() {
    QFETCH(int, mode);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    EnvironmentOverride environment;
    environment.set("TMPDIR", root.path());
    const QByteArray base = QFile::encodeName(PrivateRuntime::basePath());
    QCOMPARE(::mkdir(base.constData(), 0700), 0);
    QCOMPARE(::chmod(base.constData(), static_cast<mode_t>(mode)), 0);
    QString message;
    QVERIFY2(PrivateRuntime::prepareBase(&message), qPrintable(message));
    QCOMPARE(permissions(PrivateRuntime::basePath()), mode_t(0700));
}

void TestPrivateRuntime::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symlink to an own folder") << "symlink" << "collegamento simbolico";
    QTest::newRow("a file") << "file" << "non è una cartella";
    QTest::newRow("another user's folder") << "foreign" << "appartiene a un altro utente";
}

void TestPrivateRuntime::refused() {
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
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0777), 0);

    if (kind == QLatin1String("symlink")) {
        QVERIFY(QFile::link(target, base));
    } else if (kind == QLatin1String("file")) {
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        if (::geteuid() != 0)
            QSKIP("Handing a folder to another user needs root");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("No user 'nobody' to hand the folder to");
        QCOMPARE(::mkdir(nativeBase.constData(), 0700), 0);
        QCOMPARE(::chown(nativeBase.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    QString message;
    QVERIFY(!PrivateRuntime::prepareBase(&message));
    QVERIFY2(message.startsWith(
                 QStringLiteral("Impossibile usare la cartella temporanea privata\n") + base +
                 QLatin1Char('\n')),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // Nothing was repaired through the link.
    QCOMPARE(permissions(target), mode_t(0777));
    QVERIFY(!PrivateRuntime::prepareBase(nullptr));
}

void TestPrivateRuntime::missingTmpDir() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString missing = root.filePath("manca");
    EnvironmentOverride environment;
    environment.set("TMPDIR", missing);
    QString message;
    QVERIFY(!PrivateRuntime::prepareBase(&message));
    QCOMPARE(message, QStringLiteral("Impossibile creare la cartella temporanea privata\n") +
                          missing + QStringLiteral("/kerbo-") + uidText());
}

QTEST_GUILESS_MAIN(TestPrivateRuntime)
#include "tst_platform_privateruntime.moc"
