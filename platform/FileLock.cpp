/*
 * Opens the lock file and blocks in flock() until the lock is granted; isLocked() stays false when
 * either step fails.
 */
#include "FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {

FileLock::FileLock(const QString& lockFilePath, Mode mode)
{
    const QByteArray path = QFile::encodeName(lockFilePath);
    m_file = FileDescriptor(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    // flock() needs no write access, so a reader can still lock an existing file.
    if (!m_file.isValid() && mode == Mode::Shared)
        m_file = FileDescriptor(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!m_file.isValid())
        return;
    const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    int result = 0;
    // A signal can interrupt the wait; other errors end it.
    do {
        result = ::flock(m_file.get(), operation);
    } while (result != 0 && errno == EINTR);
    m_locked = result == 0;
}

}  // namespace platform
