#include "TestSupport.h"
#include "InstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString title = QStringLiteral("Lumvane Kerbo v.1.03 - [città.zip]");

// A socket file whose owner is gone without removing it.
bool leaveSocketFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(native.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Another process that listens at the path until it is killed.
class ServingProcess {
public:
    bool start(const QString& socketPath, const QString& serverTitle) {
        m_process.start(helperProgram(), {"serve", socketPath, serverTitle});
        if (!m_process.waitForStarted())
            return false;
        QByteArray output;
        while (!output.contains("pronto")) {
            if (!m_process.waitForReadyRead(15000))
                return false;
            output += m_process.readAllStandardOutput();
        }
        return true;
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }
    ~ServingProcess() { kill(); }

private:
    QProcess m_process;
};

// The client blocks while it waits for the title, so it runs beside the server's event loop.
struct ClientRun {
    bool connected = false;
    bool posted = false;
    QString title;
};

std::unique_ptr<QThread> startClient(const QString& socketPath, qint64 length, ClientRun* run) {
    std::unique_ptr<QThread> thread(QThread::create([socketPath, length, run] {
        InstanceClient client;
        run->connected = client.connectTo(socketPath, 5000);
        run->title = client.windowTitle();
        run->posted = run->connected && client.postNewInstance(length);
        client.release();
    }));
    thread->start();
    return thread;
}

// Runs the event loop until the client has read the title (empty when nobody answered).
QString titleSeenBy(const QString& socketPath) {
    ClientRun run;
    const std::unique_ptr<QThread> thread = startClient(socketPath, 0, &run);
    QDeadlineTimer deadline(10000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QTest::qWait(10);
    thread->wait();
    return run.title;
}

}  // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientInSameProcess();
    void clientInAnotherProcess();
    void leftoverSocketReplaced_data();
    void leftoverSocketReplaced();
    void liveServerNotStolen();
    void liveServerInAnotherProcessNotStolen();
    void pathTakenByAStartingInstance();
    void closeFreesThePath();
    void nobodyListening();
    void malformedRequestsIgnored();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_socketPath;
};

void TestInstanceChannel::init() {
    // A short name: a socket path has room for 107 bytes only.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ic-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_socketPath = m_dir->filePath("istanza");
    QVERIFY2(QFile::encodeName(m_socketPath).size() < qsizetype(sizeof(sockaddr_un::sun_path)),
             qPrintable(m_socketPath));
}

void TestInstanceChannel::cleanup() {
    m_dir.reset();
}

void TestInstanceChannel::clientInSameProcess() {
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QVERIFY(server.isListening());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(m_socketPath).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 077, 0u);  // the user's only
    QSignalSpy received(&server, &InstanceServer::newInstance);

    ClientRun run;
    const std::unique_ptr<QThread> thread = startClient(m_socketPath, 42, &run);
    QVERIFY(received.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
    QVERIFY(run.connected);
    QVERIFY(run.posted);
    QCOMPARE(run.title, title);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toLongLong(), qint64(42));
}

void TestInstanceChannel::clientInAnotherProcess() {
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QSignalSpy received(&server, &InstanceServer::newInstance);

    QProcess client;
    client.start(helperProgram(), {"client", m_socketPath, "123456"});
    QVERIFY(received.wait(15000));
    QCOMPARE(received.at(0).at(0).toLongLong(), qint64(123456));
    QVERIFY(client.waitForFinished(15000));
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()), title + QLatin1Char('\n'));
}

void TestInstanceChannel::leftoverSocketReplaced_data() {
    QTest::addColumn<bool>("killedInstance");
    QTest::newRow("instance killed") << true;
    QTest::newRow("socket file nobody listens on") << false;
}

void TestInstanceChannel::leftoverSocketReplaced() {
    QFETCH(bool, killedInstance);
    if (killedInstance) {
        ServingProcess dead;
        QVERIFY(dead.start(m_socketPath, "morta"));
        dead.kill();
    } else {
        QVERIFY(leaveSocketFile(m_socketPath));
    }
    QVERIFY(QFileInfo::exists(m_socketPath));

    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::liveServerNotStolen() {
    InstanceServer first([] { return title; });
    QVERIFY(first.listen(m_socketPath));
    {
        InstanceServer second([] { return QStringLiteral("seconda"); });
        QVERIFY(!second.listen(m_socketPath));
        QVERIFY(!second.isListening());
    }
    // The failed attempt and its end left the first server's socket alone.
    QVERIFY(first.isListening());
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::liveServerInAnotherProcessNotStolen() {
    ServingProcess other;
    QVERIFY(other.start(m_socketPath, "altra istanza"));
    InstanceServer server([] { return title; });
    QVERIFY(!server.listen(m_socketPath));
    QCOMPARE(titleSeenBy(m_socketPath), QStringLiteral("altra istanza"));
}

// Another instance holds the lock but does not answer yet: it is about to listen.
void TestInstanceChannel::pathTakenByAStartingInstance() {
    const QByteArray lockPath = QFile::encodeName(m_socketPath + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    InstanceServer server([] { return title; });
    QVERIFY(!server.listen(m_socketPath));
    ::close(fd);
    QVERIFY(server.listen(m_socketPath));
}

void TestInstanceChannel::closeFreesThePath() {
    InstanceServer first([] { return QStringLiteral("prima"); });
    QVERIFY(first.listen(m_socketPath));
    first.close();
    QVERIFY(!first.isListening());
    QVERIFY(!QFileInfo::exists(m_socketPath));
    InstanceServer second([] { return title; });
    QVERIFY(second.listen(m_socketPath));
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::nobodyListening() {
    InstanceClient client;
    QVERIFY(!client.connectTo(m_socketPath, 1000));
    QVERIFY(!client.isConnected());
    QVERIFY(!client.postNewInstance(5));
    QVERIFY(leaveSocketFile(m_socketPath));
    QVERIFY(!client.connectTo(m_socketPath, 1000));
}

// Only well-formed requests reach the window; a peer that never ends its line is dropped.
void TestInstanceChannel::malformedRequestsIgnored() {
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QSignalSpy received(&server, &InstanceServer::newInstance);

    QLocalSocket peer;
    peer.connectToServer(m_socketPath);
    QVERIFY(peer.waitForConnected(5000));
    peer.write("NUOVA_ISTANZA abc\nALTRO 5\nNUOVA_ISTANZA -1\nnuova_istanza 3\n"
               "NUOVA_ISTANZA 4 5\nNUOVA_ISTANZA 7\nNUOVA_ISTANZA 0\n");
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
    QCOMPARE(received.at(0).at(0).toLongLong(), qint64(7));
    QCOMPARE(received.at(1).at(0).toLongLong(), qint64(0));

    peer.write(QByteArray(4096, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(received.size(), 2);
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_platform_instancechannel.moc"
