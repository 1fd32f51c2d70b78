/*
 * Writes entries to disk below a destination folder, working through folder descriptors rather
 * than full paths so that links below the destination are refused. openFolder reaches a folder,
 * with one kernel call if possible and otherwise component by component, making what is missing.
 * Files and links are created under a temporary name in their final folder, stamped, and then
 * renamed over the target, so a failure leaves what was there before. Several threads may share
 * one extractor: the mutex guards the destination descriptor and the lists of folders made. Those
 * lists let removeFoldersLeftEmpty take back folders that ended up empty.
 */
#include "FileExtractor.h"

#include "CZipException.h"
#include "FileStamp.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zip {

namespace {

// Read without changing it: extraction may run on several threads, and setting the mask even for
// a moment would change what the others create.
mode_t processUmask()
{
    // Runs once, even when several threads arrive together; a umask changed later in the process
    // is not noticed.
    static const mode_t mask = [] {
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            unsigned value = 0;
            bool found = false;
            while (!found && std::fgets(line, sizeof line, status))
                found = std::sscanf(line, "Umask: %o", &value) == 1;
            std::fclose(status);
            if (found)
                return static_cast<mode_t>(value);
        }
        // Without a usable /proc the mask can be read only by setting it, so it is put back at
        // once.
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Longer link targets are no link any system makes.
constexpr size_t maxLinkTarget = 4096;
// O_PATH is enough to serve as the base of further calls and needs no read permission on the
// folder. With O_NOFOLLOW, O_DIRECTORY makes a link fail with ENOTDIR, which openFolder relies on
// to recognise it.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string temporaryName()
{
    // The process id separates processes and the atomic counter separates threads within one.
    static std::atomic<unsigned> counter{0};
    return ".kerbo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string joined(const std::vector<std::string>& parts, size_t count)
{
    std::string path;
    for (size_t k = 0; k < count; ++k)
        path += k == 0 ? parts[k] : "/" + parts[k];
    return path;
}

// The folder at the first count parts below base, all of them there already (the common case),
// in one call that refuses every link on the way and never leaves base, as the walk does; -1
// when a folder is missing (ENOENT), a link is met or the kernel lacks the call: the walk then
// finds out.
int openBeneath(int base, const std::vector<std::string>& parts, size_t count)
{
    // Once the kernel has refused the call as unknown or forbidden, later calls skip straight to
    // the walk.
    static std::atomic<bool> unavailable{false};
    if (count == 0 || unavailable.load(std::memory_order_relaxed))
        return -1;
    struct open_how how {};
    how.flags = static_cast<uint64_t>(folderFlags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, base, joined(parts, count).c_str(), &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM))
        unavailable = true;
    return static_cast<int>(fd);
}

// The components of a relative name, without empty and "." ones.
std::vector<std::string> componentsOf(const std::string& relative)
{
    // Both slashes separate, so "a//./b\c/" gives a, b and c. The loop also runs with start at the
    // very end, where the empty part is dropped; an empty name gives no parts.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = relative.size();
        std::string part = relative.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// Makes a folder and those above it, following links: the destination is the user's choice.
void makeFoldersAbove(const std::string& path, std::vector<std::string>& made)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return;
        raise(ZipCause::fileError, "not a folder: ", path, ENOTDIR);
    }
    if (errno != ENOENT)
        raise(ZipCause::fileError, "cannot reach the folder ", path, errno);
    // The recursion makes parents first, so the list runs from the top down: for /a/b/c with only
    // /a there, it gets /a/b and then /a/b/c. A leading slash ends the recursion, as the root
    // needs no making.
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        makeFoldersAbove(path.substr(0, slash), made);
    // A folder that someone else made in the meantime is accepted but not listed, so it is not
    // removed later as one of ours.
    if (::mkdir(path.c_str(), 0777) == 0)
        made.push_back(path);
    else if (errno != EEXIST)
        raise(ZipCause::fileError, "cannot create the folder ", path, errno);
}

void writeAll(int fd, const uint8_t* data, size_t size, const std::string& relative)
{
    size_t done = 0;
    while (done < size) {
        // write may take only part of the data or be interrupted by a signal; the loop goes on
        // from where it stopped.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise(ZipCause::fileError, "cannot write ", relative, errno);
        }
        done += static_cast<size_t>(n);
    }
}

struct timespec modificationOf(const EntryInfo& info)
{
    // The nanoseconds belong to modifiedTime, so they count as 0 when that time is not set.
    const long nanoseconds = info.modifiedTime != EntryInfo::noTime ? static_cast<long>(info.modifiedNanoseconds) : 0;
    return {info.modified(), nanoseconds};
}

}  // namespace

// Holds a folder or file descriptor and closes it at the end of its life, unless it is borrowed,
// as the shared destination descriptor is.
class FileExtractor::Descriptor {
public:
    explicit Descriptor(int fd = -1, bool owned = true) : m_fd(fd), m_bOwned(owned) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd), m_bOwned(other.m_bOwned) { other.m_fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Swapping hands the old descriptor to the temporary on the right, which closes it when it
        // dies. That is how a walk releases each folder as it moves on to the next.
        std::swap(m_fd, other.m_fd);
        std::swap(m_bOwned, other.m_bOwned);
        return *this;
    }
    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // False when closing failed: what was written may not be there.
    bool close()
    {
        const int fd = m_fd;
        // Cleared before closing, so that the destructor cannot close the same number again after
        // it may have been reused.
        m_fd = -1;
        return !m_bOwned || fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
    bool m_bOwned;
};

FileExtractor::FileExtractor(std::string destFolder, const OperationControl* control)
    : m_dest(std::move(destFolder)), m_control(control)
{
    // The size test keeps a destination of "/" from becoming empty, which would mean the current
    // folder.
    while (m_dest.size() > 1 && m_dest.back() == '/')
        m_dest.pop_back();
}

FileExtractor::~FileExtractor()
{
    if (m_destFd >= 0)
        ::close(m_destFd);
}

std::string FileExtractor::join(const std::string& folder, const std::string& relativeName)
{
    // A purely textual join: "/out/" and "a\b/" give "/out/a/b".
    std::string rel = relativeName;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    while (!rel.empty() && rel.back() == '/')
        rel.pop_back();
    if (folder.empty())
        return rel;
    return folder.back() == '/' ? folder + rel : folder + "/" + rel;
}

// Opens the destination on first use and shares the descriptor from then on. Without make, a
// missing destination gives -1 instead of raising, and the next call tries again.
int FileExtractor::destination(bool make)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_destFd < 0) {
        const std::string path = m_dest.empty() ? std::string(".") : m_dest;
        if (make)
            makeFoldersAbove(path, m_madeAbove);
        m_destFd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_destFd < 0 && (make || errno != ENOENT))
            raise(ZipCause::fileError, "cannot reach the folder ", path, errno);
    }
    return m_destFd;
}

FileExtractor::Descriptor FileExtractor::openFolder(const std::vector<std::string>& parts, size_t count, bool make)
{
    // Borrowed: m_destFd outlives this call and is closed by the extractor. With a count of 0 this
    // is also the result.
    Descriptor folder(destination(make), false);
    if (!folder.valid())
        return folder;
    if (const int fd = openBeneath(folder.fd(), parts, count); fd >= 0)
        return Descriptor(fd);
    // Only the last folder missing (a new one): the walk starts at its parent.
    size_t first = 0;
    if (make && count >= 2 && errno == ENOENT) {
        // With a/b there and c new, this opens a/b, and the walk below has only c to make.
        if (const int fd = openBeneath(folder.fd(), parts, count - 1); fd >= 0) {
            folder = Descriptor(fd);
            first = count - 1;
        }
    }
    std::string below = joined(parts, first);
    for (size_t k = first; k < count; ++k) {
        const char* part = parts[k].c_str();
        below += below.empty() ? parts[k] : "/" + parts[k];
        int fd = ::openat(folder.fd(), part, folderFlags);
        if (fd < 0 && errno == ENOENT && !make)
            return Descriptor();
        if (fd < 0 && errno == ENOENT) {
            // Another thread may make the same folder first. EEXIST is then no error, and only the
            // thread whose mkdirat succeeded lists the folder.
            if (::mkdirat(folder.fd(), part, 0777) == 0) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_madeBelow.push_back(below);
            } else if (errno != EEXIST) {
                fail(ZipCause::fileError, "cannot create the folder ", below, errno);
            }
            // Opened with the same flags as before, so a link that appeared under this name
            // meanwhile is refused too.
            fd = ::openat(folder.fd(), part, folderFlags);
        }
        if (fd < 0) {
            // Saved because fstatat may overwrite errno.
            const int error = errno;
            struct stat st {};
            // ENOTDIR comes from a link as well as from a plain file in the way; looking at the
            // name itself tells them apart, so that a link gets its own cause.
            if (error == ENOTDIR && ::fstatat(folder.fd(), part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                fail(ZipCause::throughLink, "the path passes through a link: ", below, 0);
            fail(ZipCause::fileError, "cannot reach the folder ", below, error);
        }
        folder = Descriptor(fd);
    }
    return folder;
}

FileExtractor::Descriptor FileExtractor::openParent(const std::string& relative, std::string& leaf)
{
    const std::vector<std::string> parts = componentsOf(relative);
    if (parts.empty())
        raise(ZipCause::badState, "no name below ", m_dest);
    // For "a/b.txt" the leaf is "b.txt" and the folder returned is a, made if it was missing.
    leaf = parts.back();
    return openFolder(parts, parts.size() - 1, true);
}

void FileExtractor::fail(int cause, const char* what, const std::string& relative, int error) const
{
    raise(cause, what, join(m_dest, relative), error);
}

void FileExtractor::putInPlace(int folder, const std::string& temp, const std::string& leaf)
{
    // A rename within one folder swaps the name in one step, so readers see the old file or the
    // complete new one. If the leaf is a link, the link itself is replaced and its target left
    // alone.
    if (::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0)
        raise(ZipCause::fileError, "cannot replace ", leaf, errno);
}

void FileExtractor::extractFile(EntryReader& reader, const EntryInfo& info, const std::string& relative)
{
    std::string leaf;
    const Descriptor folder = openParent(relative, leaf);
    const std::string temp = temporaryName();
    try {
        // O_EXCL refuses a name that exists, links included, and mode 0600 keeps others out until
        // the final permissions are set.
        Descriptor out(::openat(folder.fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.valid())
            fail(ZipCause::fileError, "cannot create ", relative, errno);
        reader.stream([&](const uint8_t* data, size_t size) {
            writeAll(out.fd(), data, size, relative);
            if (m_control) {
                // Progress is counted per block, and an exception raised here to cancel leaves
                // through the catch below, which removes the unfinished file.
                m_control->add(size);
                m_control->checkCancelled();
            }
        });
        // Set after the last write, which would otherwise move the time forward again.
        const struct timespec modified = modificationOf(info);
        const struct timespec times[2] = {modified, modified};
        ::futimens(out.fd(), times);
        ::fchmod(out.fd(), FileStamp::permissions(info, false) & ~processUmask());
        // Some file systems report a failed write only on closing, so this must succeed before the
        // old file is replaced.
        if (!out.close())
            fail(ZipCause::fileError, "cannot write ", relative, errno);
        putInPlace(folder.fd(), temp, leaf);
    } catch (...) {
        ::unlinkat(folder.fd(), temp.c_str(), 0);
        throw;
    }
}

void FileExtractor::extractLink(EntryReader& reader, const EntryInfo& info, const std::string& relative)
{
    std::string target;
    reader.stream([&](const uint8_t* data, size_t size) {
        // Checked before appending, so an oversized entry is rejected without collecting it in
        // memory.
        if (target.size() + size > maxLinkTarget)
            raise(ZipCause::badArchive, "link target too long: ", info.name);
        target.append(reinterpret_cast<const char*>(data), size);
    });
    // symlinkat takes a C string: a zero byte inside would silently cut the target short.
    if (target.empty() || target.find('\0') != std::string::npos)
        raise(ZipCause::badArchive, "no link target in ", info.name);
    std::string leaf;
    const Descriptor folder = openParent(relative, leaf);
    const std::string temp = temporaryName();
    // Outside the try block, since there is nothing to remove while the link does not exist.
    if (::symlinkat(target.c_str(), folder.fd(), temp.c_str()) != 0)
        fail(ZipCause::fileError, "cannot create the link ", relative, errno);
    try {
        const struct timespec modified = modificationOf(info);
        const struct timespec times[2] = {modified, modified};
        ::utimensat(folder.fd(), temp.c_str(), times, AT_SYMLINK_NOFOLLOW);
        putInPlace(folder.fd(), temp, leaf);
    } catch (...) {
        ::unlinkat(folder.fd(), temp.c_str(), 0);
        throw;
    }
}

void FileExtractor::makeFolder(const std::string& relative, mode_t mode)
{
    const std::vector<std::string> parts = componentsOf(relative);
    // Makes the folder and its parents; the mode is applied afterwards, also to a folder that was
    // already there. An empty name stands for the destination, whose mode is left as it is.
    openFolder(parts, parts.size(), true);
    if (parts.empty())
        return;
    // Through a descriptor that refuses a link, so the mode never lands elsewhere.
    const Descriptor parent = openFolder(parts, parts.size() - 1, false);
    if (!parent.valid())
        return;
    // Opened for reading because fchmod does not work on an O_PATH descriptor. If that is not
    // permitted, the folder simply keeps its mode.
    Descriptor folder(::openat(parent.fd(), parts.back().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.valid())
        ::fchmod(folder.fd(), mode & ~processUmask());
}

bool FileExtractor::folderExists(const std::string& relative)
{
    const std::vector<std::string> parts = componentsOf(relative);
    try {
        // Nothing is made here. A link or a plain file on the way raises, which counts as no
        // folder; an empty name asks about the destination itself.
        return openFolder(parts, parts.size(), false).valid();
    } catch (const CZipException&) {
        return false;
    }
}

void FileExtractor::removeFoldersLeftEmpty()
{
    std::vector<std::string> below;
    std::vector<std::string> above;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The lists are taken over under the lock and worked on without it: openFolder locks the
        // same mutex through destination and would otherwise wait for itself.
        below.swap(m_madeBelow);
        above.swap(m_madeAbove);
    }
    // The deepest first, which is the reverse of the order they were made in: a folder empties
    // only once those below it are gone. Only empty folders are ever removed, and those below the
    // destination through descriptors that refuse links.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        const std::vector<std::string> parts = componentsOf(*it);
        try {
            const Descriptor parent = openFolder(parts, parts.size() - 1, false);
            if (parent.valid())
                ::unlinkat(parent.fd(), parts.back().c_str(), AT_REMOVEDIR);
        } catch (const CZipException&) {
        }
    }
    bool destinationGone = false;
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        destinationGone = ::rmdir(it->c_str()) == 0 || destinationGone;
    if (destinationGone) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ::close(m_destFd);
        // The descriptor refers to a folder that no longer has a name; resetting it lets the next
        // extraction make and open the destination anew.
        m_destFd = -1;
    }
}

}  // namespace zip
