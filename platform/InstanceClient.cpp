/*
 * Finds a running instance through its record file, connects to the socket named there and reads
 * the title line it sends first. connectTo keeps the socket only after the name, the peer's user
 * and the title have all been accepted, so a failed attempt leaves the client disconnected with an
 * empty title. postNewInstance then writes on that same non-blocking socket. Each of these calls
 * has a single deadline shared by its waits, so several slow steps do not add up to several
 * timeouts.
 */
#include "InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// A valid record is 39 bytes: "kerbo-" (6), 32 hex digits and a line break.
constexpr qsizetype maxRecordSize = 64;
// Far longer than any window title; a peer that sends more without a line break is no Kerbo.
constexpr qsizetype maxTitleLength = 4096;
// A server with a full queue of connections is asked again after this long.
constexpr std::chrono::milliseconds busyRetry(10);

// connectToName copies the name into sun_path without a length check and relies on this pattern:
// 38 bytes fit easily after the leading zero byte.
bool isChannelName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^kerbo-[0-9a-f]{32}$"));
    return pattern.match(name).hasMatch();
}

// Waits until the socket can be read or written (events), or the deadline passes.
bool waitFor(int descriptor, short events, const QDeadlineTimer& deadline)
{
    pollfd entry{descriptor, events, 0};
    for (;;) {
        // An expired deadline gives 0, so the socket is still looked at once; a deadline that
        // never expires gives -1, which poll takes as no limit.
        const int ready = ::poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
        if (ready > 0)
            return (entry.revents & events) != 0;
        // After a signal the remaining time is worked out anew, so interruptions do not lengthen
        // the wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Connects to the abstract name: a zero byte, then the name, with no terminator.
bool connectToName(int descriptor, const QString& name, const QDeadlineTimer& deadline)
{
    const QByteArray bytes = name.toLatin1();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
    // The length is part of an abstract address: passing sizeof address would add the trailing
    // zeros to the name and look for a different socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(bytes.size()));
    for (;;) {
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // EAGAIN means the server's queue is full. A refusal, as with a record left by a killed
        // instance, fails at once instead of using up the timeout.
        if (errno != EAGAIN || deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(busyRetry);
    }
}

// The first line the peer writes, without its line break; false when none came in time.
bool readLine(int descriptor, const QDeadlineTimer& deadline, QByteArray* line)
{
    char buffer[512];
    while (!line->contains('\n')) {
        // Tested before each read of up to 512 bytes, so the buffer never grows beyond 4096 + 512
        // = 4608 bytes.
        if (line->size() > maxTitleLength || !waitFor(descriptor, POLLIN, deadline))
            return false;
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        line->append(buffer, got);
    }
    line->truncate(line->indexOf('\n'));
    return true;
}

}  // namespace

// A missing file, a symbolic link at the path or content that is no channel name all give an empty
// string. InstanceServer::close also relies on this to recognise its own record.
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

bool peerIsThisUser(int descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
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
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Another user's program under that name is not a Kerbo of ours.
    QByteArray title;
    // The order matters: the peer's user is checked before reading, so no text from another user's
    // program can become the title.
    if (!socket.isValid() || !connectToName(socket.get(), name, deadline) || !peerIsThisUser(socket.get()) ||
        !readLine(socket.get(), deadline, &title))
        return false;
    m_title = QString::fromUtf8(title);
    m_socket = std::move(socket);
    return true;
}

bool InstanceClient::isConnected() const
{
    if (!m_socket.isValid())
        return false;
    // Unread data does not count, as POLLIN is not asked for. poll reports errors and full
    // hang-ups unasked, so a result of 0 means the peer has not closed its end.
    pollfd entry{m_socket.get(), POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) == 0;
}

// True means the socket took all the bytes, not that the other instance has acted on them; the
// protocol has no reply.
bool InstanceClient::postNewInstance(qint64 lineLength, int timeoutMs)
{
    if (!isConnected())
        return false;
    const QByteArray request = instanceRequestWord + QByteArrayLiteral(" ") + QByteArray::number(lineLength) + '\n';
    const QDeadlineTimer deadline(timeoutMs);
    for (qsizetype written = 0; written < request.size();) {
        // A partial send goes on where it stopped: of the 18 bytes of "NUOVA_ISTANZA 120\n", 10
        // sent leave 8 from offset 10. Without MSG_NOSIGNAL a peer that has gone would end this
        // process with SIGPIPE.
        const ssize_t sent = ::send(m_socket.get(), request.constData() + written,
                                    static_cast<size_t>(request.size() - written), MSG_NOSIGNAL);
        if (sent > 0) {
            written += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || errno != EAGAIN || !waitFor(m_socket.get(), POLLOUT, deadline))
            return false;
    }
    return true;
}

void InstanceClient::release()
{
    // m_title is kept, so windowTitle still answers after the connection is gone.
    m_socket = FileDescriptor();
}

}  // namespace platform
