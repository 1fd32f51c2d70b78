#pragma once

#include "FloppyStatus.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryFile;

namespace platform {

// The drive A: over mtools' drive a:. At first it is the disk the user's mtools configuration
// names (MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf); insertImage() points it at a floppy image
// through a configuration of the run's own. Paths are Kerbo's ("A:\docs\pacco.zip") or names on
// the disk ("docs/pacco.zip"), mapped by FloppyPath. Every operation returns what it came to;
// lastError() keeps mtools' own words of the last failure.
class FloppyDrive {
public:
    FloppyDrive();
    ~FloppyDrive();
    FloppyDrive(const FloppyDrive&) = delete;
    FloppyDrive& operator=(const FloppyDrive&) = delete;

    // The drive in use; the program's own unless another was installed.
    static FloppyDrive& current();
    // Installs a drive (not owned); nullptr goes back to the program's own.
    static void setCurrent(FloppyDrive* drive);

    // Puts the floppy image in the drive for the rest of the run: a missing file is an empty
    // drive, a file without write permission a write-protected disk. False, with the drive
    // left as it was, when the configuration cannot be written or cannot name that path.
    bool insertImage(const QString& imagePath);
    // insertImage() on this drive, for a disk-change prompt answered without a person.
    std::function<bool(const QString&)> imageInserter();
    // The image in the drive; empty while the user's configuration names the disk.
    QString image() const { return m_image; }
    // The configuration in use; empty for the user's own.
    QString configuration() const;

    // A readable DOS disk is in the drive; its serial number tells one disk from another.
    FloppyStatus checkDisk(QString* serialNumber = nullptr);
    // The same, and the disk can be written as far as can be told before writing.
    FloppyStatus checkWritable(QString* serialNumber = nullptr);
    // Ok with what the name is on the disk (None when nothing), or why the disk cannot be read.
    FloppyStatus find(const QString& path, FloppyEntry* entry);
    bool exists(const QString& path);
    // Copies a local file onto the disk, replacing a file of that name; never into a folder.
    FloppyStatus copyOn(const QString& localFile, const QString& path);
    // Copies a file off the disk; the local file is replaced only once the copy is complete.
    FloppyStatus copyOff(const QString& path, const QString& localFile);
    FloppyStatus remove(const QString& path);
    // Makes the folder and the folders above it that are missing; a file in the way fails.
    FloppyStatus makeFolders(const QString& path);
    // Every file and folder on the disk as names on the disk ("docs/pacco.zip"), folders
    // included; FAT does not tell capitals apart, so neither should a caller comparing them.
    FloppyStatus listAll(QStringList* names);
    FloppyStatus freeSpace(quint64* bytes);
    // The disk's volume label as the disk holds it (FAT keeps labels in capitals); empty if none.
    FloppyStatus label(QString* label);
    FloppyStatus setLabel(const QString& label);

    const QString& lastError() const { return m_lastError; }

private:
    FloppyStatus run(const QString& tool, const QStringList& arguments, bool writing, QByteArray* output = nullptr);
    FloppyStatus refuse(FloppyStatus status, const QString& why);
    FloppyStatus refuseReadOnly();
    bool imageReadOnly() const;

    QString m_image;
    std::unique_ptr<QTemporaryFile> m_configurationFile;
    QString m_lastError;
};

}  // namespace platform
