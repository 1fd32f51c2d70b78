/*
 * Lets a second process of the same user find the running one, read its window title and hand it a
 * request over a local socket. The server takes a lock file, probes for a live listener and only
 * then listens; an accepted peer gets the title line at once, and its later lines become queued
 * newInstance signals. The client connects, waits for that title and keeps the socket so that
 * postNewInstance can write on it. Both sides derive the same name from the path and compare user
 * ids before they exchange data.
 */
#include "InstanceChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char requestWord[] = "NUOVA_ISTANZA";
// Far longer than any request; a peer sending more without a line break is not one of ours.
constexpr qint64 maxLineLength = 256;
constexpr int probeTimeoutMs = 500;

// The peer runs as this user; anybody may connect to an abstract name.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies SO_PEERCRED, so the peer cannot choose the uid reported here. A negative
    // descriptor, as a closed socket gives, counts as a stranger.
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

void connectSocket(QLocalSocket& socket, const QString& socketPath)
{
    // Has to be set before connecting; without it Qt would look for a socket file of that name.
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(instanceChannelName(socketPath));
}

// A bare connection is answer enough: the probe reads no title, checks no user and hangs up at
// once.
bool someoneAnswers(const QString& socketPath)
{
    QLocalSocket probe;
    connectSocket(probe, socketPath);
    const bool answered = probe.waitForConnected(probeTimeoutMs);
    probe.abort();
    return answered;
}

}  // namespace

QString instanceChannelName(const QString& socketPath)
{
    // Half of the 64 hex digits keep the name equally short for a path of any length, and the uid
    // keeps users apart: for uid 1000 it is "kerbo-1000-" and 32 digits.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(socketPath), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("kerbo-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(digest));
}

InstanceServer::InstanceServer(std::function<QString()> windowTitle, QObject* parent)
    : QObject(parent), m_windowTitle(std::move(windowTitle))
{
}

InstanceServer::~InstanceServer()
{
    close();
}

bool InstanceServer::listen(const QString& socketPath)
{
    // The old server and lock go first, so a failed call leaves the object not listening even if
    // it was before.
    close();
    if (!takeLock(socketPath))
        return false;
    // The lock file can be deleted while its holder runs, and a new file would then lock freely;
    // asking the socket still finds that holder.
    if (someoneAnswers(socketPath)) {
        releaseLock();
        return false;
    }
    // An abstract name goes with the process that held it: nothing is left to remove.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!m_server->listen(instanceChannelName(socketPath))) {
        close();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnection);
    return true;
}

void InstanceServer::close()
{
    if (m_server) {
        m_server->close();
        // Accepted sockets are children of the server, so their connections end here too.
        delete m_server;
        m_server = nullptr;
    }
    // The lock goes last, so nobody can take it while this server still listens.
    releaseLock();
}

bool InstanceServer::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceServer::acceptConnection()
{
    // Several peers may be waiting by the time this runs, so the queue is drained.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        QString title = m_windowTitle ? m_windowTitle() : QString();
        // The client reads one line only, so a line break inside the title would cut it short.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        socket->write(title.toUtf8() + '\n');
        socket->flush();
    }
}

void InstanceServer::readRequests(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        // "NUOVA_ISTANZA 42" gives two words and the length 42; a line of another shape or with a
        // negative length is skipped and the connection stays open.
        const QList<QByteArray> words = socket->readLine(maxLineLength).trimmed().split(' ');
        if (words.size() != 2 || words.at(0) != requestWord)
            continue;
        bool valid = false;
        const qint64 length = words.at(1).toLongLong(&valid);
        if (!valid || length < 0)
            continue;
        // Posted, not called: the receiver may open windows and run dialogs.
        QMetaObject::invokeMethod(
            this, [this, length] { emit newInstance(length); }, Qt::QueuedConnection);
    }
    // What remains has no line break yet; up to the limit it may be the start of a request still
    // arriving.
    if (socket->bytesAvailable() > maxLineLength)
        socket->abort();
}

bool InstanceServer::takeLock(const QString& socketPath)
{
    const QByteArray lockPath = QFile::encodeName(socketPath + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The lock belongs to the open descriptor, so a crashed instance leaves the file behind but no
    // lock. O_CLOEXEC keeps started programs from holding it on, and LOCK_NB refuses at once
    // instead of waiting for the other instance to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void InstanceServer::releaseLock()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

InstanceClient::InstanceClient() = default;

InstanceClient::~InstanceClient()
{
    release();
}

bool InstanceClient::connectTo(const QString& socketPath, int timeoutMs)
{
    release();
    m_title.clear();
    // One deadline covers both waits: if connecting takes 300 of 2000 ms, 1700 remain for the
    // title.
    const QDeadlineTimer deadline(timeoutMs);
    auto socket = std::make_unique<QLocalSocket>();
    connectSocket(*socket, socketPath);
    if (!socket->waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    // Another user's program under that name is not a Kerbo of ours.
    if (!peerIsThisUser(socket->socketDescriptor()))
        return false;
    while (!socket->canReadLine()) {
        if (deadline.hasExpired() || !socket->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    m_title = QString::fromUtf8(socket->readLine().chopped(1));
    // Kept only now, so a peer that failed a check or sent no title never becomes the connection.
    m_socket = std::move(socket);
    return true;
}

bool InstanceClient::isConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

bool InstanceClient::postNewInstance(qint64 lineLength, int timeoutMs)
{
    if (!isConnected())
        return false;
    const QByteArray request = requestWord + QByteArrayLiteral(" ") + QByteArray::number(lineLength) + '\n';
    if (m_socket->write(request) != request.size())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // An empty buffer means the system has taken the bytes, not that the other instance has read
    // them.
    while (m_socket->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !m_socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return true;
}

void InstanceClient::release()
{
    if (!m_socket)
        return;
    m_socket->disconnectFromServer();
    m_socket.reset();
}

}  // namespace platform
