/*
 * Copies one file between any mix of local disk and floppy. The paths decide the route: the floppy
 * drive service moves files on or off a disk, two floppy paths go through a local intermediate,
 * and two local paths are copied block by block. A local copy replaces its target only when
 * complete, and takes over the original's times and permissions afterwards.
 */
#include "CCopiaFile.h"

#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "PrivateRuntime.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A file of 150000 bytes is copied in blocks of 65535, 65535 and 18930.
constexpr qint64 dimensioneBlocco = 65535;

// Gives the copy the original's permissions and times, as a copied file keeps its attributes.
void CopiaStato(const QByteArray& strDa, const QByteArray& strA)
{
    struct stat stato {};
    if (::stat(strDa.constData(), &stato) != 0)
        return;
    // Access time first, then modification time, the order utimensat expects. A failure in this
    // function doesn't make the copy fail.
    const struct timespec tempi[2] = {stato.st_atim, stato.st_mtim};
    ::utimensat(AT_FDCWD, strA.constData(), tempi, 0);
    ::chmod(strA.constData(), stato.st_mode & 07777);
}

}  // namespace

bool CCopiaFile::StessoFile(const QString& strDa, const QString& strA)
{
    // A floppy path and a local one are never the same file; two floppy paths are compared by
    // their names on the disk, ignoring case.
    if (platform::FloppyPath::isOnFloppy(strDa) || platform::FloppyPath::isOnFloppy(strA))
        return platform::FloppyPath::isOnFloppy(strDa) && platform::FloppyPath::isOnFloppy(strA) &&
               platform::FloppyPath::nameOnDisk(strDa).compare(platform::FloppyPath::nameOnDisk(strA),
                                                               Qt::CaseInsensitive) == 0;
    const QFileInfo da(strDa);
    const QFileInfo a(strA);
    // Canonical paths see through links and "..". They are empty for missing files, so without the
    // existence test two missing files would count as one.
    return a.exists() && da.canonicalFilePath() == a.canonicalFilePath();
}

bool CCopiaFile::Copia(const QString& strDa, const QString& strA)
{
    // Copying a file onto itself succeeds without opening it.
    if (StessoFile(strDa, strA))
        return true;
    const bool bDaFloppy = platform::FloppyPath::isOnFloppy(strDa);
    const bool bAFloppy = platform::FloppyPath::isOnFloppy(strA);
    platform::FloppyDrive& unita = platform::FloppyDrive::current();
    if (bDaFloppy && bAFloppy)
        return DaFloppyAFloppy(strDa, strA);
    if (bDaFloppy)
        return unita.copyOff(strDa, strA) == platform::FloppyStatus::Ok;
    if (bAFloppy)
        return unita.copyOn(strDa, strA) == platform::FloppyStatus::Ok;
    return CopiaLocale(strDa, strA);
}

bool CCopiaFile::CopiaLocale(const QString& strDa, const QString& strA)
{
    QFile origine(strDa);
    if (!origine.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and put in its place in one rename.
    QSaveFile copia(strA);
    if (!copia.open(QIODevice::WriteOnly))
        return false;
    QByteArray blocco;
    while (!origine.atEnd()) {
        blocco = origine.read(dimensioneBlocco);
        // An empty block counts as failure only together with a read error. An empty source skips
        // the loop and yields an empty target.
        if (blocco.isEmpty() && origine.error() != QFileDevice::NoError)
            return false;
        if (copia.write(blocco) != blocco.size())
            return false;
    }
    if (!copia.commit())
        return false;
    // Must follow the commit: until then the target's path still names the old file, or none.
    CopiaStato(QFile::encodeName(strDa), QFile::encodeName(strA));
    return true;
}

bool CCopiaFile::DaFloppyAFloppy(const QString& strDa, const QString& strA)
{
    // Through a copy in the private temporary folder: one drive holds one disk at a time.
    const std::unique_ptr<platform::ScratchFolder> pCartella =
        platform::PrivateRuntime::newScratchFolder(QStringLiteral("copia"));
    if (!pCartella)
        return false;
    const QString strLocale = pCartella->filePath(platform::FloppyPath::fileName(strDa));
    platform::FloppyDrive& unita = platform::FloppyDrive::current();
    // The second step is attempted only after the first has succeeded.
    return unita.copyOff(strDa, strLocale) == platform::FloppyStatus::Ok &&
           unita.copyOn(strLocale, strA) == platform::FloppyStatus::Ok;
}
