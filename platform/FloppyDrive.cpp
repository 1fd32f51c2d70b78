/*
 * Works a DOS floppy, or an image of one, by running mtools programs and reading what they print.
 * Operations map their path through FloppyPath, then go through run(), which passes the
 * configuration in use and turns a failure into a FloppyStatus; refuse() gives the same kind of
 * answer without running a tool. Both leave their words in m_lastError. Writing operations ask
 * imageReadOnly() before they write, and the copies call find() to learn what the name is.
 * insertImage() changes the disk for the calls that follow.
 */
#include "FloppyDrive.h"

#include "FloppyPath.h"
#include "MtoolsCommand.h"
#include "PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

namespace platform {

namespace {

FloppyDrive* installedDrive = nullptr;

const QString driveRoot = QStringLiteral("a:");

// mtools' configuration quotes a file name and knows no escapes.
bool fitsConfiguration(const QString& path)
{
    return !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

QString configurationText(const QString& image)
{
    return QStringLiteral("# The drive a: of one Kerbo run: a floppy image.\n"
                          "drive a: file=\"%1\"\n")
        .arg(image);
}

}  // namespace

// Defined here, where QTemporaryFile is a complete type: the header only declares it, and the
// unique_ptr member needs the whole type to delete it.
FloppyDrive::FloppyDrive() = default;

FloppyDrive::~FloppyDrive() = default;

FloppyDrive& FloppyDrive::current()
{
    if (installedDrive)
        return *installedDrive;
    static FloppyDrive own;
    return own;
}

void FloppyDrive::setCurrent(FloppyDrive* drive)
{
    installedDrive = drive;
}

QString FloppyDrive::configuration() const
{
    return m_configurationFile ? m_configurationFile->fileName() : QString();
}

bool FloppyDrive::insertImage(const QString& imagePath)
{
    const QString image = QFileInfo(imagePath).absoluteFilePath();
    if (imagePath.isEmpty() || !fitsConfiguration(image))
        return false;
    if (!m_configurationFile) {
        if (!PrivateRuntime::prepareBase(nullptr))
            return false;
        auto file = std::make_unique<QTemporaryFile>(PrivateRuntime::basePath() + QStringLiteral("/mtoolsrc-XXXXXX"));
        if (!file->open())
            return false;
        // The member takes the file only once it is open; until then configuration() stays empty
        // and the user's own configuration remains in use.
        m_configurationFile = std::move(file);
    }
    const QByteArray text = configurationText(image).toUtf8();
    // One file serves every image of the run, so the old text is cut off and writing starts again
    // at the beginning. Without the flush mtools, another process, could miss text still in Qt's
    // buffer.
    if (!m_configurationFile->resize(0) || !m_configurationFile->seek(0) ||
        m_configurationFile->write(text) != text.size() || !m_configurationFile->flush())
        return false;
    m_image = image;
    return true;
}

std::function<bool(const QString&)> FloppyDrive::imageInserter()
{
    // The function holds a bare pointer to this drive, so it must not be called after the drive is
    // gone.
    return [this](const QString& image) { return insertImage(image); };
}

// False without an image and for a missing one, which leaves it to the tool to report; otherwise
// only the owner's write bit decides.
bool FloppyDrive::imageReadOnly() const
{
    // Checked here since root writes through the missing permission, as mtools would.
    if (m_image.isEmpty() || !QFileInfo::exists(m_image))
        return false;
    return !(QFile::permissions(m_image) & QFile::WriteOwner);
}

// Success clears the last error and fills output; failure leaves output untouched, so callers
// start from an empty buffer. The writing flag matters only for the status of a failure.
FloppyStatus FloppyDrive::run(const QString& tool, const QStringList& arguments, bool writing, QByteArray* output)
{
    MtoolsCommand command(tool, arguments, configuration());
    if (command.run()) {
        m_lastError.clear();
        if (output)
            *output = command.output();
        return FloppyStatus::Ok;
    }
    m_lastError = command.errors();
    return command.failure(writing);
}

FloppyStatus FloppyDrive::refuse(FloppyStatus status, const QString& why)
{
    m_lastError = why;
    return status;
}

FloppyStatus FloppyDrive::refuseReadOnly()
{
    return refuse(FloppyStatus::WriteProtected, m_image + QStringLiteral(": read-only image"));
}

FloppyStatus FloppyDrive::checkDisk(QString* serialNumber)
{
    QByteArray said;
    const FloppyStatus status = run(QStringLiteral("minfo"), {driveRoot}, false, &said);
    // After a failure the text is still empty, nothing matches and the serial number comes back
    // empty. Otherwise "serial number: 1A2B3C4D" gives 1A2B3C4D.
    if (serialNumber) {
        static const QRegularExpression serial(QStringLiteral("serial number: *([0-9A-Fa-f]+)"));
        *serialNumber = serial.match(QString::fromUtf8(said)).captured(1);
    }
    return status;
}

FloppyStatus FloppyDrive::checkWritable(QString* serialNumber)
{
    // Reading comes first, so an unreadable disk keeps its own status and write protection is
    // reported only for a disk that can be read.
    const FloppyStatus status = checkDisk(serialNumber);
    if (status == FloppyStatus::Ok && imageReadOnly())
        return refuseReadOnly();
    return status;
}

FloppyStatus FloppyDrive::find(const QString& path, FloppyEntry* entry)
{
    *entry = FloppyEntry::None;
    const QString name = FloppyPath::mtoolsName(path);
    if (name.isEmpty())
        return FloppyStatus::Ok;
    QByteArray listing;
    const QStringList arguments{QStringLiteral("-b"), QStringLiteral("-a"), name};
    const FloppyStatus status = run(QStringLiteral("mdir"), arguments, false, &listing);
    // Here the disk was read and only the name is missing: that is an answer, not a failure, and
    // entry stays None.
    if (status == FloppyStatus::NotFound)
        return FloppyStatus::Ok;
    if (status != FloppyStatus::Ok)
        return status;
    // A file lists as itself; a folder lists its contents, or nothing when it is empty.
    *entry = FloppyEntry::Folder;
    // Asked about a:/docs/pacco.zip, a file prints that very line. Asked about a:/docs, the line
    // a:/docs/pacco.zip differs from the name, so the answer stays Folder. Capitals are ignored,
    // as FAT does.
    for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        if (line.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            *entry = FloppyEntry::File;
    }
    return FloppyStatus::Ok;
}

bool FloppyDrive::exists(const QString& path)
{
    FloppyEntry entry = FloppyEntry::None;
    return find(path, &entry) == FloppyStatus::Ok && entry == FloppyEntry::File;
}

FloppyStatus FloppyDrive::copyOn(const QString& localFile, const QString& path)
{
    const QString name = FloppyPath::mtoolsName(path);
    if (name.isEmpty())
        return refuse(FloppyStatus::Failed, path + QStringLiteral(": not a name for a DOS disk"));
    if (imageReadOnly())
        return refuseReadOnly();
    FloppyEntry entry = FloppyEntry::None;
    const FloppyStatus found = find(path, &entry);
    if (found != FloppyStatus::Ok)
        return found;
    // mcopy would put the file inside a folder of that name.
    if (entry == FloppyEntry::Folder)
        return refuse(FloppyStatus::Failed, name + QStringLiteral(": a folder has that name"));
    const QString source = QFileInfo(localFile).absoluteFilePath();
    // Nothing is there to lose, so the file goes straight to its name. -o keeps mcopy from asking
    // about a clash and -m keeps the file's time.
    if (entry == FloppyEntry::None)
        return run(QStringLiteral("mcopy"), {QStringLiteral("-o"), QStringLiteral("-m"), source, name}, true);
    // mcopy drops the file it replaces before it writes the new one: a full disk would cost both.
    // The new one goes on under another name first, and takes the old one's place once whole.
    const QString temporary = name + QStringLiteral(".kerbo");
    const FloppyStatus copied =
        run(QStringLiteral("mcopy"), {QStringLiteral("-o"), QStringLiteral("-m"), source, temporary}, true);
    if (copied != FloppyStatus::Ok) {
        // Whatever part was written is deleted to give its space back; the old file is still in
        // place, and the copy's status is the one returned.
        run(QStringLiteral("mdel"), {temporary}, true);
        return copied;
    }
    // The old file goes only now, when the new one is whole, so for a while the disk needs room
    // for both.
    const FloppyStatus removed = run(QStringLiteral("mdel"), {name}, true);
    if (removed != FloppyStatus::Ok) {
        run(QStringLiteral("mdel"), {temporary}, true);
        return removed;
    }
    // mren takes the new name without a folder and leaves the file where it is:
    // a:/docs/pacco.zip.kerbo becomes pacco.zip in docs.
    return run(QStringLiteral("mren"), {temporary, FloppyPath::fileName(path)}, true);
}

FloppyStatus FloppyDrive::copyOff(const QString& path, const QString& localFile)
{
    const QString name = FloppyPath::mtoolsName(path);
    if (name.isEmpty())
        return refuse(FloppyStatus::NotFound, path + QStringLiteral(": not a name for a DOS disk"));
    FloppyEntry entry = FloppyEntry::None;
    const FloppyStatus found = find(path, &entry);
    if (found != FloppyStatus::Ok)
        return found;
    // mcopy would copy a folder of that name as a folder.
    if (entry != FloppyEntry::File)
        return refuse(FloppyStatus::NotFound, name + QStringLiteral(": no such file on the disk"));
    const QFileInfo target(localFile);
    // The partial copy lies in the target's folder, and so on the same file system, where rename()
    // can replace the old file in one step. On a failure before that the temporary file deletes
    // itself.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!partial.open())
        return refuse(FloppyStatus::Failed, partial.errorString());
    // Closing keeps the empty file and its name reserved; mcopy then writes into it by name, with
    // -n so that it does not ask before overwriting.
    partial.close();
    const QStringList arguments{QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("-m"), name,
                                partial.fileName()};
    const FloppyStatus status = run(QStringLiteral("mcopy"), arguments, false);
    if (status != FloppyStatus::Ok)
        return status;
    const QString final = target.absoluteFilePath();
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(final).constData()) != 0)
        return refuse(FloppyStatus::Failed, final + QStringLiteral(": cannot be written"));
    partial.setAutoRemove(false);
    return FloppyStatus::Ok;
}

FloppyStatus FloppyDrive::remove(const QString& path)
{
    const QString name = FloppyPath::mtoolsName(path);
    if (name.isEmpty())
        return refuse(FloppyStatus::NotFound, path + QStringLiteral(": not a name for a DOS disk"));
    if (imageReadOnly())
        return refuseReadOnly();
    return run(QStringLiteral("mdel"), {name}, true);
}

FloppyStatus FloppyDrive::makeFolders(const QString& path)
{
    const QString name = FloppyPath::nameOnDisk(path);
    if (name.isEmpty())
        return refuse(FloppyStatus::Failed, path + QStringLiteral(": not a name for a DOS disk"));
    if (imageReadOnly())
        return refuseReadOnly();
    QString folder;
    // A:\docs\old is taken as docs, then docs/old, since mmd needs the folder above to exist. A
    // failure leaves the levels already made.
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + part;
        FloppyEntry entry = FloppyEntry::None;
        const FloppyStatus found = find(folder, &entry);
        if (found != FloppyStatus::Ok)
            return found;
        if (entry == FloppyEntry::File)
            return refuse(FloppyStatus::Failed, folder + QStringLiteral(": a file has that name"));
        if (entry == FloppyEntry::None) {
            const FloppyStatus made = run(QStringLiteral("mmd"), {FloppyPath::mtoolsName(folder)}, true);
            if (made != FloppyStatus::Ok)
                return made;
        }
    }
    return FloppyStatus::Ok;
}

FloppyStatus FloppyDrive::listAll(QStringList* names)
{
    names->clear();
    QByteArray listing;
    const QStringList arguments{QStringLiteral("-/"), QStringLiteral("-b"), QStringLiteral("-a"),
                                driveRoot + QLatin1Char('/')};
    const FloppyStatus status = run(QStringLiteral("mdir"), arguments, false, &listing);
    if (status == FloppyStatus::NotFound)
        return FloppyStatus::Ok;  // an empty disk
    if (status != FloppyStatus::Ok)
        return status;
    // "a:/docs/" for a folder, "a:/docs/pacco.zip" for a file.
    for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // a:/docs/ comes out as docs, the same shape as a file's name; a line for the root alone
        // becomes empty and is dropped.
        QString name = FloppyPath::nameOnDisk(line.trimmed());
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        if (!name.isEmpty())
            names->append(name);
    }
    return FloppyStatus::Ok;
}

FloppyStatus FloppyDrive::freeSpace(quint64* bytes)
{
    *bytes = 0;
    QByteArray listing;
    const QStringList arguments{QStringLiteral("-a"), driveRoot + QLatin1Char('/')};
    const FloppyStatus status = run(QStringLiteral("mdir"), arguments, false, &listing);
    if (status != FloppyStatus::Ok)
        return status;
    // "                          1 457 664 bytes free": mtools groups the digits with spaces.
    static const QRegularExpression free(QStringLiteral("([0-9][0-9 ]*) bytes free"));
    // The match begins at the first digit, past the padding: 1 457 664 is captured and, without
    // its spaces, read as 1457664.
    const QRegularExpressionMatch match = free.match(QString::fromUtf8(listing));
    if (!match.hasMatch())
        return refuse(FloppyStatus::Failed, QStringLiteral("mdir: no free space in its listing"));
    *bytes = match.captured(1).remove(QLatin1Char(' ')).toULongLong();
    return FloppyStatus::Ok;
}

FloppyStatus FloppyDrive::label(QString* label)
{
    label->clear();
    QByteArray said;
    const QStringList arguments{QStringLiteral("-s"), driveRoot};
    const FloppyStatus status = run(QStringLiteral("mlabel"), arguments, false, &said);
    if (status != FloppyStatus::Ok)
        return status;
    // The dot stops at the end of the line, so the label is the rest of that line. Without such a
    // line the label stays empty and the status is still Ok.
    static const QRegularExpression named(QStringLiteral("Volume label is (.*)"));
    const QRegularExpressionMatch match = named.match(QString::fromUtf8(said));
    if (match.hasMatch())
        *label = match.captured(1).trimmed();
    return FloppyStatus::Ok;
}

FloppyStatus FloppyDrive::setLabel(const QString& label)
{
    if (imageReadOnly())
        return refuseReadOnly();
    // Drive and label form one argument: DATI becomes a:DATI.
    return run(QStringLiteral("mlabel"), {driveRoot + label}, true);
}

}  // namespace platform
