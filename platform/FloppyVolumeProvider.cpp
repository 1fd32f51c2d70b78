/*
 * Moves the volumes of an archive between the floppy and a local staging folder, and turns what
 * the drive reports into the answers the ZIP layer acts on. To write a volume, the disk is
 * checked, the caller fills the file at stagingPath, and storeVolume then copies that file onto
 * the disk and labels it. Reading checks the label first and copies the file off. The last noted
 * status is shared by these steps, and the serial numbers gathered by storeVolume let
 * checkWritable turn away a disk already used.
 */
#include "FloppyVolumeProvider.h"

#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace platform {

namespace {

std::string localName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

FloppyVolumeProvider::FloppyVolumeProvider(FloppyDrive& drive, const QString& floppyPath, const QString& stagingFolder)
    : m_drive(drive), m_strPath(floppyPath), m_strStaging(stagingFolder)
{
    // Without a private folder there is nowhere to stage: every volume then fails to be had.
    if (m_strStaging.isEmpty()) {
        m_ownStaging = PrivateRuntime::newScratchFolder(QStringLiteral("dischetto"));
        if (m_ownStaging)
            m_strStaging = m_ownStaging->path();
    }
}

FloppyVolumeProvider::~FloppyVolumeProvider() = default;

FloppyStatus FloppyVolumeProvider::note(FloppyStatus status)
{
    m_lastStatus = status;
    return status;
}

// Separate "read" and "write" subfolders keep a fetched volume and a staged one apart although
// both carry the archive's name: "A:\docs\pacco.zip" gives "read/pacco.zip" below the staging
// folder. Empty when there is no staging folder.
QString FloppyVolumeProvider::localCopy(const char* folder) const
{
    if (m_strStaging.isEmpty())
        return {};
    const QString dir = m_strStaging + QLatin1Char('/') + QLatin1String(folder);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + FloppyPath::fileName(m_strPath);
}

QString FloppyVolumeProvider::fetchCurrent()
{
    const QString local = localCopy("read");
    if (local.isEmpty()) {
        note(FloppyStatus::Failed);
        return {};
    }
    return note(m_drive.copyOff(m_strPath, local)) == FloppyStatus::Ok ? local : QString();
}

// False also when the label cannot be read, so the caller must look at m_lastStatus after this
// call. With disk 2 wanted, "PKBACK# 003" captures 3 and gives true; a label of any other form
// gives false, and the disk is accepted.
bool FloppyVolumeProvider::labelledAsAnotherDisk(int disk)
{
    QString label;
    if (note(m_drive.label(&label)) != FloppyStatus::Ok)
        return false;
    static const QRegularExpression setLabel(QStringLiteral("^pkback# ([0-9]{3})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = setLabel.match(label);
    return match.hasMatch() && match.captured(1).toInt() != disk;
}

std::string FloppyVolumeProvider::fetchVolume(int disk, const std::string&)
{
    // Read as this disk, another disk of the set would give the wrong bytes.
    if (labelledAsAnotherDisk(disk) || m_lastStatus != FloppyStatus::Ok)
        return {};
    const QString local = fetchCurrent();
    return local.isEmpty() ? std::string() : localName(local);
}

FloppyVolumeProvider::WriteCheck FloppyVolumeProvider::checkWritable(int, const std::string&, bool overwrite)
{
    QString serial;
    if (note(m_drive.checkWritable(&serial)) != FloppyStatus::Ok)
        return writeCheckFor(m_lastStatus);
    // The user pressed OK without changing the disk: ask for the next one again.
    if (!serial.isEmpty() && m_written.contains(serial))
        return WriteCheck::noDisk;
    FloppyEntry entry = FloppyEntry::None;
    if (note(m_drive.find(m_strPath, &entry)) != FloppyStatus::Ok)
        return writeCheckFor(m_lastStatus);
    if (entry == FloppyEntry::Folder)
        return WriteCheck::cannotCreate;
    if (entry == FloppyEntry::File) {
        if (!overwrite)
            return WriteCheck::fileExists;
        // The old file goes now, so that its room counts as free.
        if (note(m_drive.remove(m_strPath)) != FloppyStatus::Ok)
            return writeCheckFor(m_lastStatus);
    }
    return WriteCheck::ready;
}

uint64_t FloppyVolumeProvider::capacity(int)
{
    // Starts at zero, so a query that fails without setting it reports no room.
    quint64 bytes = 0;
    note(m_drive.freeSpace(&bytes));
    return bytes;
}

std::string FloppyVolumeProvider::stagingPath(int, const std::string&)
{
    return localName(localCopy("write"));
}

FloppyVolumeProvider::WriteCheck FloppyVolumeProvider::storeVolume(int, const std::string&, const std::string& label)
{
    const QString staged = localCopy("write");
    if (staged.isEmpty())
        return WriteCheck::cannotCreate;
    if (note(m_drive.copyOn(staged, m_strPath)) != FloppyStatus::Ok)
        return writeCheckFor(m_lastStatus);
    if (note(m_drive.setLabel(QString::fromStdString(label))) != FloppyStatus::Ok)
        return writeCheckFor(m_lastStatus);
    // The status of this check is not noted: the volume is already stored, and failing to get the
    // serial must not turn that into an error. A disk without a serial is not remembered.
    QString serial;
    if (m_drive.checkDisk(&serial) == FloppyStatus::Ok && !serial.isEmpty())
        m_written.insert(serial);
    // Reached only after both copy and label succeeded; the earlier returns keep the staged file,
    // so storing can be tried again.
    QFile::remove(staged);
    return WriteCheck::ready;
}

FloppyVolumeProvider::WriteCheck FloppyVolumeProvider::writeCheckFor(FloppyStatus status)
{
    switch (status) {
    case FloppyStatus::Ok:
        return WriteCheck::ready;
    case FloppyStatus::NoDisk:
    case FloppyStatus::DiskFull:
        return WriteCheck::noDisk;
    case FloppyStatus::WriteProtected:
    case FloppyStatus::Unreadable:
        return WriteCheck::writeProtected;
    // NotFound and Failed end here.
    default:
        return WriteCheck::cannotCreate;
    }
}

}  // namespace platform
