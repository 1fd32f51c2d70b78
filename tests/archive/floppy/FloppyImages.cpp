/*
 * Makes floppy image files by running mtools programs and looks inside them the same way, so tests
 * can set up a disk and check it afterwards. The makers turn a bare name into a path under one
 * folder and return that path, which the static methods then take. The mtools calls go through
 * runTool, and the makers hand back the path whatever it answered, so a failed mformat shows only
 * in later checks.
 */
#include "FloppyImages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <utility>

FloppyImages::FloppyImages(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
}

QString FloppyImages::path(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

bool FloppyImages::runTool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Free space and labels are found by matching English text, and listings are decoded as UTF-8,
    // so the locale must give both.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Reading images with -i needs no configuration; keep the drive's out of it.
    environment.remove(QStringLiteral("MTOOLSRC"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // False after two minutes, and also when the program cannot start; output is then left
    // untouched.
    if (!process.waitForFinished(120000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty())
        qDebug("%s: %s", qPrintable(program), errors.constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString FloppyImages::format(const QString& name, const QStringList& options)
{
    const QString image = path(name);
    // mformat makes the file anew with -C; an older one may have been write-protected by readOnly.
    QFile::remove(image);
    // The serial is written in hexadecimal: 4b455230 for this object's first disk, 4b455231 for
    // the second.
    QStringList arguments{QStringLiteral("-C"), QStringLiteral("-f"), QStringLiteral("1440"), QStringLiteral("-N"),
                          QString::number(m_nextSerial++, 16)};
    arguments << options << QStringLiteral("-i") << image << QStringLiteral("::");
    runTool(QStringLiteral("mformat"), arguments);
    return image;
}

QString FloppyImages::blank(const QString& name)
{
    return format(name, {});
}

QString FloppyImages::readOnly(const QString& name)
{
    const QString image = blank(name);
    QFile::setPermissions(image, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return image;
}

QString FloppyImages::notDos(const QString& name)
{
    const QString image = path(name);
    QFile file(image);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray(1474560, '\0'));
    return image;
}

QString FloppyImages::rootFull(const QString& name)
{
    // One 512-byte sector of root folder holds 16 entries of 32 bytes, which f0.txt to f15.txt
    // fill.
    const QString image = format(name, {QStringLiteral("-r"), QStringLiteral("1")});
    for (int i = 0; i < 16; ++i)
        put(image, "x", QStringLiteral("f%1.txt").arg(i));
    return image;
}

QString FloppyImages::withFolder(const QString& name, const QString& folder)
{
    const QString image = blank(name);
    runTool(QStringLiteral("mmd"), {QStringLiteral("-i"), image, QStringLiteral("::/") + folder});
    return image;
}

QString FloppyImages::filledTo(const QString& name, quint64 freeBytes)
{
    const QString image = blank(name);
    // freeBytes must not exceed blankFreeBytes, or the unsigned difference wraps. Clusters are 512
    // bytes: for 300000 the file has 1157664 bytes and takes 2262 clusters, leaving 299520.
    put(image, QByteArray(qsizetype(blankFreeBytes - freeBytes), 'z'), QStringLiteral("pieno.bin"));
    return image;
}

QStringList FloppyImages::files(const QString& image, const QString& folder)
{
    QByteArray listing;
    const QStringList arguments{QStringLiteral("-b"), QStringLiteral("-a"), QStringLiteral("-i"), image,
                                QStringLiteral("::/") + folder};
    if (!runTool(QStringLiteral("mdir"), arguments, &listing))
        return {};
    QStringList names = QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& n : names)
        n = n.trimmed().replace(QLatin1String("::/"), QLatin1String("A:/"));
    return names;
}

QString FloppyImages::label(const QString& image)
{
    QByteArray said;
    const QStringList arguments{QStringLiteral("-i"), image, QStringLiteral("-s"), QStringLiteral("::")};
    runTool(QStringLiteral("mlabel"), arguments, &said);
    // Without a label nothing matches and the captured text is empty.
    static const QRegularExpression named(QStringLiteral("Volume label is (.*)"));
    return named.match(QString::fromUtf8(said)).captured(1).trimmed();
}

QByteArray FloppyImages::read(const QString& image, const QString& name)
{
    QByteArray content;
    const QStringList arguments{QStringLiteral("-i"), image, QStringLiteral("::/") + name, QStringLiteral("-")};
    if (!runTool(QStringLiteral("mcopy"), arguments, &content))
        return {};
    return content;
}

bool FloppyImages::put(const QString& image, const QByteArray& content, const QString& name)
{
    QTemporaryFile local;
    if (!local.open() || local.write(content) != content.size())
        return false;
    // mcopy opens the file by name from another process and would miss bytes still in Qt's buffer.
    local.flush();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // Makes the last folder only, so its parents must exist; the result is ignored because the
    // folder may be there already.
    if (slash > 0)
        runTool(QStringLiteral("mmd"), {QStringLiteral("-i"), image, QStringLiteral("::/") + name.left(slash)});
    const QStringList arguments{QStringLiteral("-o"), QStringLiteral("-i"), image, local.fileName(),
                                QStringLiteral("::/") + name};
    return runTool(QStringLiteral("mcopy"), arguments);
}

quint64 FloppyImages::freeBytes(const QString& image)
{
    QByteArray listing;
    runTool(QStringLiteral("mdir"), {QStringLiteral("-i"), image, QStringLiteral("::")}, &listing);
    // mdir groups digits with spaces: "1 457 664 bytes free" becomes 1457664. No match gives 0.
    static const QRegularExpression free(QStringLiteral("([0-9][0-9 ]*) bytes free"));
    QString digits = free.match(QString::fromUtf8(listing)).captured(1);
    return digits.remove(QLatin1Char(' ')).toULongLong();
}

QByteArray FloppyImages::contents(const QString& image)
{
    QFile file(image);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
