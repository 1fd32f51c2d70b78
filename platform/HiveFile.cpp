#include "HiveFile.h"

#include "FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr off_t maxFileSize = 64 * 1024 * 1024;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Never replaces an existing file; falls back to a check and a plain rename on file systems
// without RENAME_NOREPLACE (the caller holds the exclusive lock, so nobody races it).
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct ::stat status {};
    if (::lstat(to.constData(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

void syncFolder(const QString& folder)
{
    // Makes the rename itself durable; some file systems refuse fsync on a folder, which
    // changes nothing about the file being complete.
    FileDescriptor directory(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isValid())
        ::fsync(directory.get());
}

bool makeFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    const QString parent = info.absolutePath();
    if (parent != folder && !makeFolder(parent))
        return false;
    return ::mkdir(nativePath(folder).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir());
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool HiveFile::FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
           sameTime(changed, other.changed);
}

HiveFile::FileIdentity HiveFile::identityOf(const struct ::stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

HiveFile::HiveFile(QString filePath, QString rootName)
    : m_filePath(std::move(filePath)), m_nativeFilePath(nativePath(m_filePath)),
      m_lockPath(m_filePath + QStringLiteral(".lock")), m_format(std::move(rootName))
{
}

void HiveFile::beginBatch()
{
    const std::lock_guard guard(m_mutex);
    ++m_batchDepth;
}

void HiveFile::endBatch()
{
    const std::lock_guard guard(m_mutex);
    if (--m_batchDepth == 0)
        m_checkedInBatch = false;
}

HiveFile::Load HiveFile::load(FileIdentity* brokenFile)
{
    FileDescriptor file(::open(nativePath(m_filePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isValid()) {
        if (errno != ENOENT)
            return Load::Failed;
        m_snapshot = Snapshot();
        m_snapshot.loaded = true;
        return Load::Done;
    }
    struct ::stat status {};
    if (::fstat(file.get(), &status) != 0)
        return Load::Failed;
    const FileIdentity identity = identityOf(status);
    if (m_snapshot.identity == identity)
        return Load::Done;
    // Far beyond any settings Kerbo writes: read whole it would take the memory and the time
    // of every start, so it is kept aside like an unreadable file.
    if (status.st_size > maxFileSize) {
        *brokenFile = identity;
        m_snapshot = Snapshot();
        return Load::Broken;
    }

    QFile reader;
    if (!reader.open(file.get(), QIODevice::ReadOnly, QFile::DontCloseHandle))
        return Load::Failed;
    const QByteArray text = reader.readAll();
    if (reader.error() != QFileDevice::NoError)
        return Load::Failed;
    std::optional<HiveKey> root = m_format.parse(text);
    if (!root) {
        *brokenFile = identity;
        m_snapshot = Snapshot();
        return Load::Broken;
    }
    m_snapshot = Snapshot{true, identity, std::move(file), std::move(*root)};
    return Load::Done;
}

bool HiveFile::snapshotIsCurrent() const
{
    if (!m_snapshot.loaded)
        return false;
    if (m_batchDepth > 0 && m_checkedInBatch)
        return true;
    struct ::stat status {};
    if (::stat(m_nativeFilePath.constData(), &status) != 0)
        return errno == ENOENT && !m_snapshot.identity;
    return m_snapshot.identity == identityOf(status);
}

bool HiveFile::read(const std::function<void(const HiveKey&)>& reader)
{
    const std::lock_guard guard(m_mutex);
    // Writers only ever rename whole files into place, so the file read last is still whole.
    if (snapshotIsCurrent()) {
        m_checkedInBatch = m_batchDepth > 0;
        reader(m_snapshot.root);
        return true;
    }
    FileIdentity brokenFile;
    Load loaded = Load::Failed;
    {
        // Without the lock file (a folder we may not write) the read still sees a whole
        // file, since writers only ever rename complete files into place.
        const FileLock lock(m_lockPath, FileLock::Mode::Shared);
        loaded = load(&brokenFile);
    }
    if (loaded == Load::Failed)
        return false;
    if (loaded == Load::Broken) {
        const FileLock lock(m_lockPath, FileLock::Mode::Exclusive);
        if (lock.isLocked())
            setAsideIfUnchanged(brokenFile);
    }
    m_checkedInBatch = m_batchDepth > 0 && m_snapshot.loaded;
    reader(m_snapshot.root);
    return true;
}

bool HiveFile::update(const std::function<Change(HiveKey&)>& change)
{
    const std::lock_guard guard(m_mutex);
    if (!ensureFolder())
        return false;
    const FileLock lock(m_lockPath, FileLock::Mode::Exclusive);
    if (!lock.isLocked())
        return false;
    FileIdentity brokenFile;
    Load loaded = load(&brokenFile);
    if (loaded == Load::Broken) {
        if (!setAsideIfUnchanged(brokenFile))
            return false;  // never write over a hive we could not keep aside
        loaded = load(&brokenFile);
    }
    if (loaded != Load::Done)
        return false;

    switch (change(m_snapshot.root)) {
    case Change::Refused:
        return false;
    case Change::None:
        return true;
    case Change::Made:
        break;
    }
    if (!store()) {
        m_snapshot = Snapshot();  // the change is not on disk; read the file again next time
        return false;
    }
    return true;
}

bool HiveFile::setAsideIfUnchanged(const FileIdentity& brokenFile)
{
    const QByteArray hivePath = nativePath(m_filePath);
    struct ::stat status {};
    if (::stat(hivePath.constData(), &status) != 0)
        return errno == ENOENT;
    if (!(identityOf(status) == brokenFile))
        return true;  // replaced meanwhile: nothing broken to keep
    for (int number = 1; number < 10000; ++number) {
        QString keptPath = m_filePath + QStringLiteral(".bad");
        if (number > 1)
            keptPath += u'.' + QString::number(number);
        if (renameWithoutReplacing(hivePath, nativePath(keptPath)))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool HiveFile::store()
{
    const QString newPath = m_filePath + QStringLiteral(".new");
    const QByteArray nativeNewPath = nativePath(newPath);
    // Only the holder of the exclusive lock writes NAME.new, so the fixed name is safe and
    // a copy left by a killed writer is simply written over.
    FileDescriptor file(::open(nativeNewPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.isValid())
        return false;
    struct ::stat status {};
    bool written = true;
    if (m_snapshot.file.isValid() && ::fstat(m_snapshot.file.get(), &status) == 0)
        written = ::fchmod(file.get(), status.st_mode & 07777) == 0;  // keep the user's mode
    written = written && writeAll(file.get(), m_format.serialise(m_snapshot.root)) && ::fsync(file.get()) == 0 &&
              ::rename(nativeNewPath.constData(), nativePath(m_filePath).constData()) == 0;
    if (!written) {
        ::unlink(nativeNewPath.constData());
        return false;
    }
    syncFolder(QFileInfo(m_filePath).absolutePath());
    if (::fstat(file.get(), &status) == 0) {
        m_snapshot.identity = identityOf(status);
        m_snapshot.file = std::move(file);
    } else {
        m_snapshot.loaded = false;  // stored, but parse it again next time
    }
    return true;
}

bool HiveFile::ensureFolder() const
{
    return makeFolder(QFileInfo(m_filePath).absolutePath());
}

}  // namespace platform
