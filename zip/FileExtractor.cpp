#include "FileExtractor.h"

#include "CZipException.h"
#include "FileStamp.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zip {

namespace {
// Read without changing it: extraction may run on several threads, and setting the mask even for
// a moment would change what the others create.
mode_t processUmask()
{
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
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}
}  // namespace

std::string FileExtractor::join(const std::string& folder, const std::string& relativeName)
{
    std::string rel = relativeName;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    while (!rel.empty() && rel.back() == '/')
        rel.pop_back();
    if (folder.empty())
        return rel;
    return folder.back() == '/' ? folder + rel : folder + "/" + rel;
}

void FileExtractor::makeFolders(const std::string& path)
{
    // Usually the folder exists already: climb only as far as folders are missing.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return;
        raise(ZipCause::fileError, "not a folder: " + path, ENOTDIR);
    }
    if (errno != ENOENT)
        raise(ZipCause::fileError, "cannot reach the folder " + path, errno);
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        makeFolders(path.substr(0, slash));
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        raise(ZipCause::fileError, "cannot create the folder " + path, errno);
}

void FileExtractor::makeEntryFolder(const std::string& path, mode_t mode)
{
    makeFolders(path);
    // Through a descriptor that refuses a link, so the mode never lands elsewhere.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, mode & ~processUmask());
    ::close(fd);
}

void FileExtractor::extractFile(EntryReader& reader, const EntryRecord& record, const std::string& destFolder,
                                const std::string& relativeName)
{
    const std::string target = join(destFolder, relativeName);
    const auto slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0)
        makeFolders(target.substr(0, slash));

    const mode_t mode = FileStamp::permissions(record, false);
    // A new file gets its mode at creation; only a replaced one needs it set afterwards.
    bool replaced = false;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) {
        replaced = true;
        // Never write through a link left at the target's place.
        fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ELOOP && ::unlink(target.c_str()) == 0)
            fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (fd < 0)
        raise(ZipCause::fileError, "cannot create " + target, errno);
    try {
        reader.stream([&](const uint8_t* data, size_t size) {
            size_t done = 0;
            while (done < size) {
                const ssize_t n = ::write(fd, data + done, size - done);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    raise(ZipCause::fileError, "cannot write " + target, errno);
                }
                done += static_cast<size_t>(n);
            }
        });
    } catch (...) {
        ::close(fd);
        ::unlink(target.c_str());
        throw;
    }
    const time_t when = FileStamp::fromDos(record.info.dosTime, record.info.dosDate);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ::futimens(fd, times);
    if (replaced)
        ::fchmod(fd, mode & ~processUmask());
    if (::close(fd) != 0)
        raise(ZipCause::fileError, "cannot write " + target, errno);
}

}  // namespace zip
