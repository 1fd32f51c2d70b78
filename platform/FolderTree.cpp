#include "FolderTree.h"

#include "FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool emptyOpenFolder(int folder);

// Removes one item of an open folder; a sub-folder is opened without following a link and
// emptied first. The owner is given back the rights that removing needs ("normal" attributes).
bool removeItem(int parent, const char* name)
{
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    FileDescriptor child(::openat(parent, name, folderFlags));
    if (!child.isValid())
        return false;
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(child.get(), (info.st_mode & 07777) | S_IRWXU);
    const bool emptied = emptyOpenFolder(child.get());
    child.close();
    return emptied && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

bool emptyOpenFolder(int folder)
{
    // fdopendir takes the descriptor over; the walk keeps its own copy.
    const int walk = ::dup(folder);
    if (walk < 0)
        return false;
    DIR* listing = ::fdopendir(walk);
    if (!listing) {
        ::close(walk);
        return false;
    }
    bool removedAll = true;
    while (const dirent* item = ::readdir(listing)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        removedAll = removeItem(folder, item->d_name) && removedAll;
    }
    ::closedir(listing);
    return removedAll;
}

// The parent folder of the path and the last name in it.
struct SplitPath {
    QByteArray parent;
    QByteArray name;
};

SplitPath split(const QString& path)
{
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), native};
    return {slash == 0 ? QByteArray("/") : native.left(slash), native.mid(slash + 1)};
}

}  // namespace

bool FolderTree::remove(const QString& path)
{
    const SplitPath parts = split(path);
    if (parts.name.isEmpty() || parts.name == "." || parts.name == "..")
        return false;
    FileDescriptor parent(::open(parts.parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parent.isValid() && removeItem(parent.get(), parts.name.constData());
}

bool FolderTree::empty(const QString& folder)
{
    FileDescriptor opened(::open(QFile::encodeName(folder).constData(), folderFlags));
    return opened.isValid() && emptyOpenFolder(opened.get());
}

}  // namespace platform
