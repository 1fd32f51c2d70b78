/*
 * Translates between three spellings of a floppy path: A:\docs\pacco.zip for Kerbo, docs/pacco.zip
 * on the disk, a:/docs/pacco.zip for mtools. nameBelow(), mtoolsName() and fileName() start from
 * nameOnDisk(), whose empty result means the path has no usable name. The work is on text alone,
 * except that absolute() resolves local paths against the working folder.
 */
#include "FloppyPath.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

bool FloppyPath::isOnFloppy(const QString& path)
{
    // Only a backslash after the colon counts here, so a:/x or a bare A: is taken as a local path.
    return path.startsWith(QLatin1String("A:\\")) || path.startsWith(QLatin1String("a:\\"));
}

QString FloppyPath::nameOnDisk(const QString& path)
{
    // The drive goes with either separator: "A:\x" as Kerbo writes it, "a:/x" as mtools does.
    const bool hasDrive = path.size() >= 2 && path.at(1) == QLatin1Char(':') &&
                          (path.at(0) == QLatin1Char('A') || path.at(0) == QLatin1Char('a'));
    QString name = hasDrive ? path.mid(2) : path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    // mtools would expand these and act on every file they match.
    if (name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return {};
    return name;
}

QString FloppyPath::nameBelow(const QString& folder, const QString& below)
{
    QString base = nameOnDisk(folder);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Cleaning takes out doubled slashes and single dots: .\old\\x.txt below A:\docs gives
    // docs/old/x.txt.
    QString name = QDir::cleanPath(QString(below).replace(QLatin1Char('\\'), QLatin1Char('/')));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String("."))
        return base;
    return base.isEmpty() ? name : base + QLatin1Char('/') + name;
}

QString FloppyPath::mtoolsName(const QString& path)
{
    const QString name = nameOnDisk(path);
    return name.isEmpty() ? QString() : QStringLiteral("a:/") + name;
}

QString FloppyPath::kerboPath(const QString& nameOnDisk)
{
    QString path = nameOnDisk;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("A:\\") + path;
}

QString FloppyPath::fileName(const QString& path)
{
    const QString name = nameOnDisk(path);
    // Without a slash lastIndexOf() gives -1, so the whole name is taken from position 0.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FloppyPath::absolute(const QString& path)
{
    if (path.isEmpty() || isOnFloppy(path))
        return path;
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace platform
