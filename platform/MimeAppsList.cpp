/*
 * Reads and changes the user's default applications in mimeapps.list. setDefault edits the file as
 * plain lines, so comments and other groups survive, and then replaces it in one step; defaultFor
 * parses it afresh through XdgKeyFile.
 */
#include "MimeAppsList.h"

#include "XdgKeyFile.h"
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace platform {

namespace {

const QString defaultGroup = QStringLiteral("[Default Applications]");

QStringList readLines()
{
    QFile file(MimeAppsList::filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool isGroupLine(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

}  // namespace

QString MimeAppsList::filePath()
{
    return XdgPaths::configHome() + QStringLiteral("/mimeapps.list");
}

bool MimeAppsList::setDefault(const QString& mimeType, const QString& desktopId)
{
    QStringList lines = readLines();
    // Text ending in a line break splits into a last empty item; without this each save would add
    // a blank line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');

    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == defaultGroup) {
            group = i;
            break;
        }
    }
    if (group < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << defaultGroup << entry;
    } else {
        qsizetype i = group + 1;
        bool replaced = false;
        // The search stops at the next group, because the same type may also be a key there with
        // another meaning.
        for (; i < lines.size() && !isGroupLine(lines[i]); ++i) {
            if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            qsizetype end = group + 1;
            while (end < lines.size() && !isGroupLine(lines[end]))
                ++end;
            // The entry goes above the blank lines that part two groups: with the header at 0, an
            // entry at 1, a blank at 2 and the next group at 3, it is inserted at 2.
            while (end > group + 1 && lines[end - 1].trimmed().isEmpty())
                --end;
            lines.insert(end, entry);
        }
    }

    if (!QDir().mkpath(XdgPaths::configHome()))
        return false;
    // Writes to a temporary file that commit() renames over the old one. An earlier write error
    // makes commit() return false.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

QString MimeAppsList::defaultFor(const QString& mimeType)
{
    const QStringList ids = XdgKeyFile::load(filePath()).list(QStringLiteral("Default Applications"), mimeType);
    return ids.isEmpty() ? QString() : ids.first();
}

}  // namespace platform
