#include "ScratchFolder.h"

#include "FolderTree.h"

#include <QDir>
#include <QFile>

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

// "prefix-XXXXXX" as QTemporaryDir names ours: a prefix of lower-case letters and dashes, then six
// letters or digits. Checked by hand: a regular expression is compiled at every start for this.
bool hasScratchShape(const QString& name)
{
    constexpr qsizetype suffixLength = 6;
    const qsizetype dash = name.size() - suffixLength - 1;
    if (dash < 1 || name.at(dash) != QLatin1Char('-'))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool lower = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        const bool inSuffix = i > dash;
        const bool allowed = inSuffix ? lower || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                      : lower || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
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
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !hasScratchShape(entry.fileName()))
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
