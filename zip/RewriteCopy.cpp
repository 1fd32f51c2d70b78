#include "RewriteCopy.h"

#include "CZipException.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zip {

namespace {

constexpr char marker[] = ".kerbo-";
constexpr size_t randomLength = 6;
// The subtraction drops the terminating NUL: 7 + 6 gives 13, so with a NAME_MAX of 255 up to 242
// bytes of the archive's name are kept.
constexpr size_t suffixLength = sizeof marker - 1 + randomLength;

struct PathParts {
    std::string folder;  // with its trailing "/", or empty for the current folder
    std::string name;
};

PathParts split(const std::string& path)
{
    // "/a/b.zip" splits into "/a/" and "b.zip". The slash stays with the folder, so joining the
    // parts needs no special case for the root or the current folder.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The archive's name as the copy begins with it: whole when the folder takes the longer name.
std::string stemOf(const std::string& archiveName)
{
    return archiveName.substr(0, std::min(archiveName.size(), size_t{NAME_MAX} - suffixLength));
}

bool isLeftoverName(const std::string& candidate, const std::string& stem)
{
    // The length must match exactly, so a file that merely begins like a copy is left alone.
    if (candidate.size() != stem.size() + suffixLength || candidate.compare(0, stem.size(), stem) != 0)
        return false;
    if (candidate.compare(stem.size(), sizeof marker - 1, marker) != 0)
        return false;
    // mkostemp fills its X characters with letters and digits only.
    for (size_t i = candidate.size() - randomLength; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// What a copy holds so far: the archive's prefix (a self-extractor, often) copied byte for byte,
// then a local header or, when every entry went, an end record. A writer killed early leaves
// only the beginning of that, down to nothing at all.
bool startsLikeTheArchive(int leftover, const DiskFile& archive, uint64_t prefix)
{
    struct stat st {};
    if (::fstat(leftover, &st) != 0)
        return false;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    std::vector<uint8_t> ours(64 * 1024), theirs(64 * 1024);
    // Compares in pieces of up to 64 KiB, and only as far as both the prefix and the leftover
    // reach.
    for (uint64_t offset = 0; offset < std::min(size, prefix);) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(std::min(size, prefix) - offset, ours.size()));
        if (archive.readAt(offset, ours.data(), n) != n ||
            ::pread(leftover, theirs.data(), n, static_cast<off_t>(offset)) != static_cast<ssize_t>(n) ||
            std::memcmp(ours.data(), theirs.data(), n) != 0)
            return false;
        offset += n;
    }
    // A copy that ended inside the prefix, or is empty, has already matched as far as it goes.
    if (size <= prefix)
        return true;
    uint8_t signature[4];
    // Fewer than four bytes may have been written after the prefix; with two, only "PK" is
    // compared.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size - prefix, sizeof signature));
    if (::pread(leftover, signature, n, static_cast<off_t>(prefix)) != static_cast<ssize_t>(n))
        return false;
    static const uint8_t localHeader[4] = {'P', 'K', 3, 4};
    static const uint8_t endRecord[4] = {'P', 'K', 5, 6};
    return std::memcmp(signature, localHeader, n) == 0 || std::memcmp(signature, endRecord, n) == 0;
}

bool isLeftover(int folder, const char* name, const DiskFile& archive, uint64_t prefix)
{
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a named
    // pipe.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The tests stop at the first failure, so contents are read only from a regular file of this
    // user whose lock was free. A lock gained here ends when the descriptor is closed.
    struct stat st {};
    // A writer still at work holds the lock: its copy is not a leftover.
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && startsLikeTheArchive(fd, archive, prefix);
    ::close(fd);
    return ours;
}

}  // namespace

RewriteCopy::RewriteCopy(const std::string& archivePath)
{
    const PathParts parts = split(archivePath);
    // The copy lies in the archive's own folder because a rename cannot cross file systems.
    std::string pattern = parts.folder + stemOf(parts.name) + marker + std::string(randomLength, 'X');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        raise(ZipCause::fileError, "cannot create a temporary file beside " + archivePath, errno);
    m_strPath = pattern;
    // This descriptor stays open only to hold the lock. A flock lock belongs to the open file it
    // was taken on, so closing m_file does not release it.
    m_lock = fd;
    ::flock(m_lock, LOCK_EX);
    try {
        m_file = DiskFile(m_strPath, DiskFile::Mode::readWrite);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the file and the descriptor
        // are given up here.
        DiskFile::removeFile(m_strPath);
        ::close(m_lock);
        throw;
    }
}

RewriteCopy::~RewriteCopy()
{
    m_file.close();
    // After a successful rename the old path no longer belongs to this object and must not be
    // deleted.
    if (!m_bReplaced)
        DiskFile::removeFile(m_strPath);
    ::close(m_lock);
}

void RewriteCopy::replace(const std::string& archivePath)
{
    m_file.close();
    DiskFile::renameReplacing(m_strPath, archivePath);
    // Set only after the rename, so that if it throws the destructor still removes the copy.
    m_bReplaced = true;
}

void RewriteCopy::removeLeftovers(const DiskFile& archive, uint64_t prefix)
{
    removeLeftovers(archive.path(), archive, prefix);
}

void RewriteCopy::removeLeftoversOf(const std::string& newFilePath)
{
    const DiskFile none;  // no prefix to compare: a copy of a new file starts with its first entry
    removeLeftovers(newFilePath, none, 0);
}

void RewriteCopy::removeLeftovers(const std::string& path, const DiskFile& archive, uint64_t prefix)
{
    const PathParts parts = split(path);
    const std::string stem = stemOf(parts.name);
    DIR* listing = ::opendir(parts.folder.empty() ? "." : parts.folder.c_str());
    if (!listing)
        return;
    const int folder = ::dirfd(listing);
    while (const dirent* item = ::readdir(listing)) {
        if (isLeftoverName(item->d_name, stem) && isLeftover(folder, item->d_name, archive, prefix))
            ::unlinkat(folder, item->d_name, 0);
    }
    ::closedir(listing);
}

}  // namespace zip
