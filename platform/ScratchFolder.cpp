#include "ScratchFolder.h"

#include "FolderTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

const char lockName[] = ".in-uso";

int openLock(const QString& folder, int flags)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(lockName));
    return ::open(path.constData(), flags | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

ScratchFolder::ScratchFolder(const QString& parent, const QString& prefix)
    : m_folder(parent + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"))
{
    if (!m_folder.isValid())
        return;
    m_lock = openLock(m_folder.path(), O_CREAT | O_EXCL);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

ScratchFolder::~ScratchFolder()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

void ScratchFolder::removeLeftovers(const QString& parent)
{
    static const QRegularExpression shape(QStringLiteral("^[a-z-]+-[A-Za-z0-9]{6}$"));
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !shape.match(entry.fileName()).hasMatch())
            continue;
        // Only a folder with our lock, which nobody holds: its run was killed.
        const int lock = openLock(entry.filePath(), 0);
        if (lock < 0)
            continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            FolderTree::remove(entry.filePath());
        ::close(lock);
    }
}

}  // namespace platform
