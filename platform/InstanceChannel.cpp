#include "InstanceChannel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSaveFile>

#include <array>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Far longer than any request; a peer sending more without a line break is not one of ours.
constexpr qint64 maxLineLength = 256;
// A clash with a name in use is all but impossible; a few new draws settle it.
constexpr int nameAttempts = 8;
// The lock is taken again when its file was removed by the last holder meanwhile.
constexpr int lockAttempts = 3;

// 128 random bits: nobody can take the name before the server does.
QString newChannelName()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return QStringLiteral("kerbo-") + QString::fromLatin1(bytes.toHex());
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat current {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &current) == 0 && held.st_dev == current.st_dev &&
           held.st_ino == current.st_ino;
}

}  // namespace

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
        if (!peerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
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
        if (words.size() != 2 || words.at(0) != instanceRequestWord)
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

}  // namespace platform
