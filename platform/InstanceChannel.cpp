#include "InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char requestWord[] = "NUOVA_ISTANZA";
// Far longer than any request; a peer sending more without a line break is not one of ours.
constexpr qint64 maxLineLength = 256;
// A clash with a name in use is all but impossible; a few new draws settle it.
constexpr int nameAttempts = 8;
// The lock is taken again when its file was removed by the last holder meanwhile.
constexpr int lockAttempts = 3;
constexpr qsizetype maxRecordSize = 64;

// The peer runs as this user; anybody may connect to an abstract name.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// 128 random bits: nobody can take the name before the server does.
QString newChannelName()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return QStringLiteral("kerbo-") + QString::fromLatin1(bytes.toHex());
}

bool isChannelName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^kerbo-[0-9a-f]{32}$"));
    return pattern.match(name).hasMatch();
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat current {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &current) == 0 && held.st_dev == current.st_dev &&
           held.st_ino == current.st_ino;
}

}  // namespace

QString instanceChannelName(const QString& socketPath)
{
    const int fd = ::open(QFile::encodeName(socketPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray content(maxRecordSize, '\0');
    const ssize_t count = ::read(fd, content.data(), static_cast<size_t>(content.size()));
    ::close(fd);
    if (count <= 0)
        return {};
    const QString name = QString::fromLatin1(content.left(count)).trimmed();
    return isChannelName(name) ? name : QString();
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
    close();
    m_socketPath = socketPath;
    if (!takeLock(socketPath))
        return false;
    // An abstract name goes with the process that held it; the record and the lock are removed
    // on close, and a record left by a killed instance is replaced here.
    if (!listenOnNewName() || !record(m_name)) {
        close();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnection);
    return true;
}

bool InstanceServer::listenOnNewName()
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = newChannelName();
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        if (server->listen(name)) {
            m_server = server;
            m_name = name;
            return true;
        }
        delete server;
    }
    return false;
}

bool InstanceServer::record(const QString& name)
{
    QSaveFile file(m_socketPath);
    file.setDirectWriteFallback(false);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(name.toLatin1() + '\n') > 0 && file.commit();
}

void InstanceServer::close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // Only our own record: a record that names another server is that server's.
    if (!m_name.isEmpty() && instanceChannelName(m_socketPath) == m_name)
        ::unlink(QFile::encodeName(m_socketPath).constData());
    m_name.clear();
    releaseLock();
}

bool InstanceServer::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceServer::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        QString title = m_windowTitle ? m_windowTitle() : QString();
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        socket->write(title.toUtf8() + '\n');
        socket->flush();
    }
}

void InstanceServer::readRequests(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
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
    if (socket->bytesAvailable() > maxLineLength)
        socket->abort();
}

bool InstanceServer::takeLock(const QString& socketPath)
{
    const QByteArray lockPath = QFile::encodeName(socketPath + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        // The holder before us removes the file when it lets go: a lock on a removed file
        // would not keep out the next instance, which makes a new one.
        if (sameFile(fd, lockPath)) {
            m_lockFd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void InstanceServer::releaseLock()
{
    if (m_lockFd < 0)
        return;
    // Removed while still held, so no instance can take a lock on the file as it goes.
    ::unlink(QFile::encodeName(m_socketPath + QStringLiteral(".lock")).constData());
    ::close(m_lockFd);
    m_lockFd = -1;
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
    const QDeadlineTimer deadline(timeoutMs);
    const QString name = instanceChannelName(socketPath);
    if (name.isEmpty())
        return false;
    auto socket = std::make_unique<QLocalSocket>();
    socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket->connectToServer(name);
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
