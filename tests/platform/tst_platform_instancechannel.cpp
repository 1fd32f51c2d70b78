#include "InstanceChannel.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The accented letter is there on purpose for the comparisons: it comes back intact only if both
// ends agree on the encoding.
const QString title = QStringLiteral("Lumvane Kerbo v.1.03 - [città.zip]");

// A process of another user that squats the channel's name (only root can make one).
class SquattingProcess {
public:
    // Returns true only once the child is listening, so a client started afterwards finds the name
    // taken. Without root or the user "nobody" it returns false before forking.
    bool start(const QString& channelName)
    {
        const passwd* nobody = ::getpwnam("nobody");
        int ready[2];
        if (::geteuid() != 0 || !nobody || ::pipe(ready) != 0)
            return false;
        const QByteArray name = channelName.toUtf8();
        m_pid = ::fork();
        // The child never leaves this block: it either loops or calls _exit, so it cannot run the
        // rest of the test or the destructors of the parent's objects.
        if (m_pid == 0) {
            ::close(ready[0]);
            // The group goes first, because after giving up root the process could no longer
            // change it. Setting the real, effective and saved ids together leaves no way back to
            // root.
            if (::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
                ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0)
                ::_exit(1);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::copy(name.begin(), name.end(), address.sun_path + 1);  // abstract: a leading NUL
            // In an abstract address every byte within the length belongs to the name, so the
            // unused zeros must not be counted. A name of 20 bytes gives 2 + 1 + 20 = 23.
            const socklen_t size =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // Leaving without writing to the pipe is how the child reports failure.
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "k", 1);
            // Each caller gets a believable title and is then cut off, so only the owner of the
            // process gives it away.
            for (;;) {
                const int peer = ::accept(fd, nullptr, nullptr);
                if (peer >= 0) {
                    (void)!::write(peer, "Lumvane Kerbo v.1.03\n", 21);
                    ::close(peer);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Waits for the child's byte. The parent has closed its own writing end, so if the child
        // dies first the read ends with 0 instead of blocking for good.
        const bool started = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return started;
    }
    ~SquattingProcess()
    {
        // The test matters: kill with -1 would signal every process this one may reach. The wait
        // afterwards collects the child, so no zombie is left.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    // Stays -1 until a fork, and is -1 again if the fork fails.
    pid_t m_pid = -1;
};

// Another process that listens at the path until it is killed.
class ServingProcess {
public:
    bool start(const QString& socketPath, const QString& serverTitle)
    {
        m_process.start(helperProgram(), {"serve", socketPath, serverTitle});
        if (!m_process.waitForStarted())
            return false;
        QByteArray output;
        // The helper prints this word after its listen has succeeded. Output may arrive in pieces,
        // so it is gathered until the whole word is there.
        while (!output.contains("pronto")) {
            if (!m_process.waitForReadyRead(15000))
                return false;
            output += m_process.readAllStandardOutput();
        }
        return true;
    }
    // Returns after the process has ended, so its socket is gone by then. The destructor may
    // repeat the call without effect.
    void kill()
    {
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

std::unique_ptr<QThread> startClient(const QString& socketPath, qint64 length, ClientRun* run)
{
    std::unique_ptr<QThread> thread(QThread::create([socketPath, length, run] {
        InstanceClient client;
        run->connected = client.connectTo(socketPath, 5000);
        run->title = client.windowTitle();
        // Nothing is posted without a connection, so posted implies connected.
        run->posted = run->connected && client.postNewInstance(length);
        client.release();
    }));
    thread->start();
    return thread;
}

// Runs the event loop until the client has read the title (empty when nobody answered).
QString titleSeenBy(const QString& socketPath)
{
    ClientRun run;
    // Every run posts a length as well, here 0, so a server under test also receives a request.
    const std::unique_ptr<QThread> thread = startClient(socketPath, 0, &run);
    // Longer than the 5 seconds the client allows itself to connect, so a client that finds nobody
    // normally gives up first.
    QDeadlineTimer deadline(10000);
    // qWait turns the event loop, without which a server in this thread could not answer the
    // client.
    while (!thread->isFinished() && !deadline.hasExpired())
        QTest::qWait(10);
    // The thread writes into a variable on this stack, so it has to end before the function reads
    // it and returns.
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
    void leftoverChannelReplaced_data();
    void leftoverChannelReplaced();
    void liveServerNotStolen();
    void liveServerInAnotherProcessNotStolen();
    void pathTakenByAStartingInstance();
    void closeFreesThePath();
    void nobodyListening();
    void peerWithoutATitleIsNoInstance_data();
    void peerWithoutATitleIsNoInstance();
    void malformedRequestsIgnored();
    void anotherUsersServerIgnored();
    void squattedNamesDoNotStopTheHandOver();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_socketPath;
};

// Deep below the temporary folder: far longer than the 107 bytes a socket path may have, as a
// user's TMPDIR or a clone's folder can make it.
void TestInstanceChannel::init()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ic-XXXXXX"));
    QVERIFY(m_dir->isValid());
    // The two folder names alone come to 121 characters with the slash between them, so the path
    // is too long wherever the temporary folder lies.
    const QString deep =
        m_dir->filePath(QString(60, QLatin1Char('p')) + QLatin1Char('/') + QString(60, QLatin1Char('q')));
    QVERIFY(QDir().mkpath(deep));
    m_socketPath = deep + QStringLiteral("/istanza");
    QVERIFY(QFile::encodeName(m_socketPath).size() > qsizetype(sizeof(sockaddr_un::sun_path)));
}

void TestInstanceChannel::cleanup()
{
    // Deletes the folder with all that a test left in it, so the next test starts from an empty
    // one.
    m_dir.reset();
}

void TestInstanceChannel::clientInSameProcess()
{
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QVERIFY(server.isListening());
    QVERIFY(!instanceChannelName(m_socketPath).isEmpty());
    QCOMPARE(QFile::permissions(m_socketPath),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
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

void TestInstanceChannel::clientInAnotherProcess()
{
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QSignalSpy received(&server, &InstanceServer::newInstance);

    QProcess client;
    client.start(helperProgram(), {"client", m_socketPath, "123456"});
    // The wait runs the event loop, and that is when the server sends the title and reads the
    // request.
    QVERIFY(received.wait(15000));
    QCOMPARE(received.at(0).at(0).toLongLong(), qint64(123456));
    QVERIFY(client.waitForFinished(15000));
    // The helper exits with 0 only if it both connected and posted. Its output is the title and
    // the line break it adds.
    QCOMPARE(client.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()), title + QLatin1Char('\n'));
}

void TestInstanceChannel::leftoverChannelReplaced_data()
{
    QTest::addColumn<bool>("killedInstance");
    QTest::newRow("instance killed") << true;
    QTest::newRow("a file lies at the path") << false;
}

// Neither remnant may stop a new server: a listener killed without closing, or an ordinary file
// lying at the very path.
void TestInstanceChannel::leftoverChannelReplaced()
{
    QFETCH(bool, killedInstance);
    if (killedInstance) {
        ServingProcess dead;
        QVERIFY(dead.start(m_socketPath, "morta"));
        dead.kill();
    } else {
        QFile file(m_socketPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::liveServerNotStolen()
{
    InstanceServer first([] { return title; });
    QVERIFY(first.listen(m_socketPath));
    {
        // The inner block ends the second server before the first is checked, so its destructor is
        // tested along with its failed listen.
        InstanceServer second([] { return QStringLiteral("seconda"); });
        QVERIFY(!second.listen(m_socketPath));
        QVERIFY(!second.isListening());
    }
    // The failed attempt and its end left the first server's socket alone.
    QVERIFY(first.isListening());
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::liveServerInAnotherProcessNotStolen()
{
    ServingProcess other;
    QVERIFY(other.start(m_socketPath, "altra istanza"));
    InstanceServer server([] { return title; });
    QVERIFY(!server.listen(m_socketPath));
    // The other process still answers with its own title, so the refused attempt took nothing from
    // it.
    QCOMPARE(titleSeenBy(m_socketPath), QStringLiteral("altra istanza"));
}

// Another instance holds the lock but does not answer yet: it is about to listen.
void TestInstanceChannel::pathTakenByAStartingInstance()
{
    const QByteArray lockPath = QFile::encodeName(m_socketPath + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    // This kind of lock belongs to the opened file and not to the process, so it also holds
    // against the server below, which opens the file again in the same process.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    InstanceServer server([] { return title; });
    QVERIFY(!server.listen(m_socketPath));
    ::close(fd);
    // Closing the descriptor released the lock. The same server object can try again after a
    // refusal.
    QVERIFY(server.listen(m_socketPath));
}

void TestInstanceChannel::closeFreesThePath()
{
    InstanceServer first([] { return QStringLiteral("prima"); });
    QVERIFY(first.listen(m_socketPath));
    const QString firstName = instanceChannelName(m_socketPath);
    first.close();
    QVERIFY(!first.isListening());
    // Neither the record nor the lock stays behind.
    QCOMPARE(QDir(QFileInfo(m_socketPath).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
    InstanceServer second([] { return title; });
    QVERIFY(second.listen(m_socketPath));
    QVERIFY(instanceChannelName(m_socketPath) != firstName);
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

void TestInstanceChannel::nobodyListening()
{
    InstanceClient client;
    QVERIFY(!client.connectTo(m_socketPath, 1000));
    QVERIFY(!client.isConnected());
    // Posting without a connection is refused with false.
    QVERIFY(!client.postNewInstance(5));
}

void TestInstanceChannel::peerWithoutATitleIsNoInstance_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("silent") << QByteArray();
    QTest::newRow("no line break") << QByteArray("Lumvane Kerbo v.1.03");
    QTest::newRow("endless title") << QByteArray(64 * 1024, 'x');
}

// A peer under the recorded name that never ends a title line in time is no running Kerbo:
// the client gives up at its deadline, and nothing is handed over.
void TestInstanceChannel::peerWithoutATitleIsNoInstance()
{
    QFETCH(QByteArray, answer);
    const QString name = QStringLiteral("kerbo-00112233445566778899aabbccddeeff");
    QLocalServer peer;
    peer.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    QVERIFY(peer.listen(name));
    connect(&peer, &QLocalServer::newConnection, &peer, [&peer, answer] {
        while (QLocalSocket* socket = peer.nextPendingConnection())
            socket->write(answer);
    });
    QVERIFY(writeFile(m_socketPath, name.toLatin1() + '\n'));

    ClientRun run;
    std::unique_ptr<QThread> thread(QThread::create([this, &run] {
        InstanceClient client;
        run.connected = client.connectTo(m_socketPath, 500);
        run.posted = client.postNewInstance(5);
    }));
    const QDeadlineTimer deadline(10000);
    thread->start();
    while (!thread->isFinished() && !deadline.hasExpired())
        QTest::qWait(10);
    QVERIFY(thread->wait(10000));
    QVERIFY(!run.connected);
    QVERIFY(!run.posted);
}

// Only well-formed requests reach the window; a peer that never ends its line is dropped.
void TestInstanceChannel::malformedRequestsIgnored()
{
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QSignalSpy received(&server, &InstanceServer::newInstance);

    QLocalSocket peer;
    // Must be set before connecting, or the socket would look for a file of that name.
    peer.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    peer.connectToServer(instanceChannelName(m_socketPath));
    QVERIFY(peer.waitForConnected(5000));
    // The first five lines are refused: no number, an unknown word, a negative length, lower case,
    // and one argument too many. The last two are valid, and 0 is an allowed length.
    peer.write("NUOVA_ISTANZA abc\nALTRO 5\nNUOVA_ISTANZA -1\nnuova_istanza 3\n"
               "NUOVA_ISTANZA 4 5\nNUOVA_ISTANZA 7\nNUOVA_ISTANZA 0\n");
    // The valid lines come last, so receiving them shows that the bad ones were skipped without
    // ending the connection.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
    QCOMPARE(received.at(0).at(0).toLongLong(), qint64(7));
    QCOMPARE(received.at(1).at(0).toLongLong(), qint64(0));

    // 4096 bytes with no line break: the server gives up on the peer instead of gathering them
    // without end.
    peer.write(QByteArray(4096, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(received.size(), 2);
}

// Anybody may take an abstract name: a program of another user that answers under the name
// the record gives, with the right title, is not a running Kerbo of ours, and nothing is
// handed to it. The next server does not mind it: it listens under a name of its own.
void TestInstanceChannel::anotherUsersServerIgnored()
{
    if (::geteuid() != 0)
        QSKIP("Running a process as another user needs root");
    const QString leaked = QStringLiteral("kerbo-0123456789abcdef0123456789abcdef");
    SquattingProcess squatter;
    QVERIFY(squatter.start(leaked));
    QVERIFY(writeFile(m_socketPath, leaked.toLatin1() + '\n'));
    InstanceClient client;
    QVERIFY(!client.connectTo(m_socketPath, 2000));
    QVERIFY(!client.postNewInstance(5));
    InstanceServer server([] { return title; });
    QVERIFY(server.listen(m_socketPath));
    QCOMPARE(titleSeenBy(m_socketPath), title);
}

// Another user sees the names in use (/proc/net/unix) and takes one as soon as its instance
// ends. That turns nothing off: each server draws a new name, which the other user can
// neither guess nor read, and the hand-over goes on.
void TestInstanceChannel::squattedNamesDoNotStopTheHandOver()
{
    if (::geteuid() != 0)
        QSKIP("Running a process as another user needs root");
    std::vector<std::unique_ptr<SquattingProcess>> squatters;
    for (int start = 0; start < 3; ++start) {
        InstanceServer server([] { return title; });
        QVERIFY(server.listen(m_socketPath));
        const QString name = instanceChannelName(m_socketPath);
        QProcess reader;
        reader.start(QStringLiteral("setpriv"),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", "cat", m_socketPath});
        QVERIFY(reader.waitForFinished(10000));
        QVERIFY(reader.exitCode() != 0);
        QVERIFY(!reader.readAllStandardOutput().contains(name.toLatin1()));
        QCOMPARE(titleSeenBy(m_socketPath), title);
        server.close();
        squatters.push_back(std::make_unique<SquattingProcess>());
        QVERIFY(squatters.back()->start(name));
    }
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_platform_instancechannel.moc"
