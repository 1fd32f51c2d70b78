#include "PrivateRuntime.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t privateMode = S_IRWXU;  // 0700

QString refusal(const QString& path, const char* reason) {
    return QStringLiteral("Impossibile usare la cartella temporanea privata\n%1\n%2")
        .arg(path, QString::fromUtf8(reason));
}

// Checks what is at the path without following a link, and repairs its permissions.
// Working on a descriptor opened with O_NOFOLLOW keeps a swap between check and repair out.
bool checkOwnedFolder(const QString& path, QString* errorMessage) {
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(nativePath.constData(), &info) != 0) {
        *errorMessage = refusal(path, "perché non è accessibile.");
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        *errorMessage = refusal(path, "perché è un collegamento simbolico.");
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *errorMessage = refusal(path, "perché non è una cartella.");
        return false;
    }
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *errorMessage = refusal(path, "perché non è accessibile.");
        return false;
    }
    const char* problem = nullptr;
    if (::fstat(fd, &info) != 0)
        problem = "perché non è accessibile.";
    else if (info.st_uid != ::geteuid())
        problem = "perché appartiene a un altro utente.";
    else if ((info.st_mode & 07777) != privateMode && ::fchmod(fd, privateMode) != 0)
        problem = "perché non è possibile renderla privata.";
    ::close(fd);
    if (problem) {
        *errorMessage = refusal(path, problem);
        return false;
    }
    return true;
}

}  // namespace

QString PrivateRuntime::basePath() {
    QString root = qEnvironmentVariable("TMPDIR");
    if (root.isEmpty())
        root = QStringLiteral("/tmp");
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root == QLatin1String("/"))
        root.clear();
    return root + QStringLiteral("/kerbo-") + QString::number(::geteuid());
}

bool PrivateRuntime::prepareBase(QString* errorMessage) {
    QString ignored;
    QString& message = errorMessage ? *errorMessage : ignored;
    const QString path = basePath();
    if (::mkdir(QFile::encodeName(path).constData(), privateMode) != 0 && errno != EEXIST) {
        message = QStringLiteral("Impossibile creare la cartella temporanea privata\n%1").arg(path);
        return false;
    }
    return checkOwnedFolder(path, &message);
}

QString PrivateRuntime::temporaryFolder() {
    return basePath() + QStringLiteral("/Kerbo");
}

QString PrivateRuntime::handOverFilePath() {
    return temporaryFolder() + QStringLiteral("zptsngis");
}

QString PrivateRuntime::instanceSocketPath() {
    return basePath() + QStringLiteral("/istanza");
}

}  // namespace platform
