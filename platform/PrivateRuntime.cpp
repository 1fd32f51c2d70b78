#include "PrivateRuntime.h"

#include "FolderTree.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t privateMode = S_IRWXU;  // 0700

QString refusal(const QString& path, const char* reason)
{
    return QStringLiteral("Impossibile usare la cartella temporanea privata\n%1\n%2")
        .arg(path, QString::fromUtf8(reason));
}

enum class Check { Private, Loose, Refused };

// Checks what is at the path without following a link. A folder of ours with a looser mode may
// hold what others planted there while it was open to them, so it is never repaired and trusted.
Check checkOwnedFolder(const QString& path, QString* errorMessage)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(nativePath.constData(), &info) != 0) {
        *errorMessage = refusal(path, "perché non è accessibile.");
        return Check::Refused;
    }
    if (S_ISLNK(info.st_mode)) {
        *errorMessage = refusal(path, "perché è un collegamento simbolico.");
        return Check::Refused;
    }
    if (!S_ISDIR(info.st_mode)) {
        *errorMessage = refusal(path, "perché non è una cartella.");
        return Check::Refused;
    }
    if (info.st_uid != ::geteuid()) {
        *errorMessage = refusal(path, "perché appartiene a un altro utente.");
        return Check::Refused;
    }
    return (info.st_mode & 07777) == privateMode ? Check::Private : Check::Loose;
}

// Moves a loose folder of ours out of the way (its content untouched) so that a new private
// one can take its name.
bool moveAside(const QString& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = QStringLiteral("%1.non-privata-%2-%3").arg(path).arg(::getpid()).arg(attempt);
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
            return true;
        if (errno != EEXIST && errno != ENOTEMPTY)
            return false;
    }
    return false;
}

// A folder made here is at most 0700 whatever the umask, so nobody else can have written into
// it: giving it exactly 0700 is safe. One that was there already is checked, never changed.
bool makePrivateFolder(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    if (::mkdir(nativePath.constData(), privateMode) != 0)
        return errno == EEXIST;
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool made = ::fchmod(fd, privateMode) == 0;
    ::close(fd);
    return made;
}

// Makes the folder private at the path, or moves a loose one of ours aside for a new one.
bool preparePrivateFolder(const QString& path, QString* errorMessage)
{
    if (!makePrivateFolder(path))
        return false;
    switch (checkOwnedFolder(path, errorMessage)) {
    case Check::Private:
        return true;
    case Check::Refused:
        return false;
    case Check::Loose:
        break;
    }
    return moveAside(path) && makePrivateFolder(path) && checkOwnedFolder(path, errorMessage) == Check::Private;
}

// $XDG_RUNTIME_DIR as the desktop sets it up: an absolute path to a real folder of the user's
// that nobody else may enter. Empty when unset or not such a folder.
QString sessionRuntimeDirectory()
{
    const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return path;
}

}  // namespace

QString PrivateRuntime::basePath()
{
    QString root = qEnvironmentVariable("TMPDIR");
    if (root.isEmpty())
        root = QStringLiteral("/tmp");
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root == QLatin1String("/"))
        root.clear();
    return root + QStringLiteral("/kerbo-") + QString::number(::geteuid());
}

bool PrivateRuntime::prepareBase(QString* errorMessage)
{
    QString ignored;
    QString& message = errorMessage ? *errorMessage : ignored;
    const QString path = basePath();
    message.clear();
    if (preparePrivateFolder(path, &message))
        return true;
    // A refusal says why; anything else is a folder that could not be made.
    if (message.isEmpty())
        message = QStringLiteral("Impossibile creare la cartella temporanea privata\n%1").arg(path);
    return false;
}

std::unique_ptr<ScratchFolder> PrivateRuntime::newScratchFolder(const QString& prefix)
{
    if (!prepareBase(nullptr) || !QDir().mkpath(temporaryFolder()))
        return nullptr;
    auto folder = std::make_unique<ScratchFolder>(temporaryFolder(), prefix);
    return folder->isValid() ? std::move(folder) : nullptr;
}

std::unique_ptr<ScratchFolder> PrivateRuntime::newOwnScratchFolder(const QString& prefix)
{
    if (!prepareBase(nullptr))
        return nullptr;
    auto folder = std::make_unique<ScratchFolder>(basePath(), prefix);
    return folder->isValid() ? std::move(folder) : nullptr;
}

void PrivateRuntime::removeLeftoverScratchFolders()
{
    ScratchFolder::removeLeftovers(temporaryFolder());
    ScratchFolder::removeLeftovers(basePath());
}

bool PrivateRuntime::prepareTemporaryFolder()
{
    const QString path = temporaryFolder();
    if (!makePrivateFolder(path))
        return false;
    // Inside the private base only we can have put anything, and another instance may be
    // using the folder: a real folder of ours is kept as it is, anything else made afresh.
    QString ignored;
    if (checkOwnedFolder(path, &ignored) != Check::Refused)
        return true;
    return FolderTree::remove(path) && makePrivateFolder(path) && checkOwnedFolder(path, &ignored) == Check::Private;
}

void PrivateRuntime::removeTemporaryFolder()
{
    FolderTree::remove(temporaryFolder());
    // The hand-over file lies beside the folder and goes with it: nothing of ours stays behind.
    ::unlink(QFile::encodeName(handOverFilePath()).constData());
}

QString PrivateRuntime::temporaryFolder()
{
    return basePath() + QStringLiteral("/Kerbo");
}

QString PrivateRuntime::handOverFilePath()
{
    return temporaryFolder() + QStringLiteral("zptsngis");
}

QString PrivateRuntime::runtimeFolder()
{
    const QString session = sessionRuntimeDirectory();
    return session.isEmpty() ? basePath() : session + QStringLiteral("/kerbo");
}

bool PrivateRuntime::prepareRuntimeFolder()
{
    if (sessionRuntimeDirectory().isEmpty())
        return prepareBase(nullptr);
    QString ignored;
    return preparePrivateFolder(runtimeFolder(), &ignored);
}

QString PrivateRuntime::instanceSocketPath()
{
    return runtimeFolder() + QStringLiteral("/istanza");
}

}  // namespace platform
