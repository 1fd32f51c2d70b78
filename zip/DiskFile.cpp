/*
 * Wraps a POSIX file descriptor that one object owns and closes, with reads and writes at explicit
 * offsets that leave no shared file position to keep track of. Creating, writing, truncating,
 * renaming and removing first ask CrashSimulator::allowChange. When it refuses, creation raises an
 * error while the others return as if done; reads and syncs do not ask. To make a new or renamed
 * file's name durable, syncFolderOf is called after the change.
 */
#include "DiskFile.h"

#include "CZipException.h"
#include "CrashSimulator.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zip {

namespace {
int openFlags(DiskFile::Mode mode)
{
    switch (mode) {
    case DiskFile::Mode::read:
        return O_RDONLY;
    case DiskFile::Mode::readWrite:
        return O_RDWR;
    case DiskFile::Mode::createTruncate:
        return O_RDWR | O_CREAT | O_TRUNC;
    case DiskFile::Mode::createExclusive:
        return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

// "a/b.zip" gives "a", "b.zip" gives "." and "/b.zip" gives "/", which a plain substr would turn
// into an empty string.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

DiskFile::DiskFile(const std::string& path, Mode mode, unsigned permissions) : m_strPath(path)
{
    // Opening an existing file changes nothing, so only the two creating modes ask. A refusal has
    // to raise, since there would be no descriptor to go on with.
    if (mode != Mode::read && mode != Mode::readWrite && !CrashSimulator::allowChange())
        raise(ZipCause::fileError, "cannot create " + path, EIO);
    m_fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, permissions);
    if (m_fd < 0)
        raise(ZipCause::fileError, "cannot open " + path, errno);
}

DiskFile::~DiskFile()
{
    close();
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
DiskFile::DiskFile(DiskFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_strPath(std::move(other.m_strPath))
{
}

DiskFile& DiskFile::operator=(DiskFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_strPath = std::move(other.m_strPath);
    }
    return *this;
}

void DiskFile::close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

size_t DiskFile::readAt(uint64_t offset, void* data, size_t size) const
{
    size_t done = 0;
    auto* out = static_cast<char*>(data);
    while (done < size) {
        // pread may return fewer bytes than asked before the end of the file, so only 0 counts as
        // the end; an interrupted call is repeated.
        const ssize_t n = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise(ZipCause::fileError, "cannot read " + m_strPath, errno);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void DiskFile::readExactAt(uint64_t offset, void* data, size_t size) const
{
    if (readAt(offset, data, size) != size)
        raise(ZipCause::truncated, "unexpected end of " + m_strPath);
}

void DiskFile::writeAt(uint64_t offset, const void* data, size_t size)
{
    // Asked once per call, so a write is either skipped whole or attempted whole, however many
    // pwrite calls it takes.
    if (!CrashSimulator::allowChange())
        return;
    size_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise(ZipCause::fileError, "cannot write " + m_strPath, errno);
        }
        done += static_cast<size_t>(n);
    }
}

uint64_t DiskFile::size() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        raise(ZipCause::fileError, "cannot stat " + m_strPath, errno);
    return static_cast<uint64_t>(st.st_size);
}

void DiskFile::truncate(uint64_t newSize)
{
    if (!CrashSimulator::allowChange())
        return;
    if (::ftruncate(m_fd, static_cast<off_t>(newSize)) != 0)
        raise(ZipCause::fileError, "cannot truncate " + m_strPath, errno);
}

void DiskFile::sync()
{
    // EINVAL means the descriptor's file type cannot be synced, which is not treated as a failure.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL)
        raise(ZipCause::fileError, "cannot flush " + m_strPath, errno);
}

// A rename or creation is recorded in the folder, which syncing the file itself need not flush.
// Best effort: errors are ignored.
void DiskFile::syncFolderOf(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void DiskFile::renameReplacing(const std::string& from, const std::string& to)
{
    if (!CrashSimulator::allowChange())
        return;
    if (::rename(from.c_str(), to.c_str()) != 0)
        raise(ZipCause::fileError, "cannot rename " + from, errno);
}

void DiskFile::removeFile(const std::string& path) noexcept
{
    // An exception leaving a noexcept function would end the program, so it counts as a refusal.
    try {
        if (!CrashSimulator::allowChange())
            return;
    } catch (...) {
        return;
    }
    ::unlink(path.c_str());
}

bool DiskFile::exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link exists too.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace zip
