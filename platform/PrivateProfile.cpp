/*
 * Reads INI text by splitting the whole file into trimmed lines and scanning them from the top at
 * each call. The two functions that take a file pass what they collect through fitInBuffer(), so
 * the caller sees the list cut as a byte buffer would cut it. value() works on lines already
 * fetched and toInt() on text already found, so neither touches the file. Nothing is kept between
 * calls.
 */
#include "PrivateProfile.h"

#include <QFile>

#include <limits>

namespace platform {

namespace {

QStringList readLines(const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Trimming also drops the '\r' of CRLF files. A newline at the end of the file gives one empty
    // last line, which both callers pass over.
    for (const QByteArray& line : input.readAll().split('\n'))
        lines.append(QString::fromUtf8(line).trimmed());
    return lines;
}

bool isSectionLine(const QString& line)
{
    return line.startsWith(QLatin1Char('['));
}

QString sectionName(const QString& line)
{
    // Text after the bracket is ignored; with no closing bracket the rest of the line is the name,
    // so "[Disk" gives "Disk".
    const qsizetype end = line.indexOf(QLatin1Char(']'));
    return line.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

// The strings as the buffer holds them: whole while they fit, the last one cut.
QStringList fitInBuffer(const QStringList& strings, int bufferSize)
{
    QStringList fitted;
    qsizetype used = 0;
    const qsizetype room = bufferSize - 1;  // the final zero
    for (const QString& string : strings) {
        const QByteArray bytes = string.toUtf8();
        if (used + bytes.size() + 1 <= room) {
            fitted.append(string);
            used += bytes.size() + 1;
            continue;
        }
        // With bufferSize 10 the room is 9: "abc" uses 4, then "defgh" would need 6 of the
        // remaining 5, so 4 bytes are kept and "defg" ends the list.
        const qsizetype kept = room - used - 1;
        if (kept > 0)
            fitted.append(QString::fromUtf8(bytes.left(kept)));
        break;
    }
    return fitted;
}

}  // namespace

QStringList PrivateProfile::sectionNames(const QString& file, int bufferSize)
{
    QStringList names;
    for (const QString& line : readLines(file)) {
        if (isSectionLine(line))
            names.append(sectionName(line));
    }
    return fitInBuffer(names, bufferSize);
}

QStringList PrivateProfile::section(const QString& file, const QString& section, int bufferSize)
{
    QStringList lines;
    bool inside = false;
    bool found = false;
    for (const QString& line : readLines(file)) {
        if (isSectionLine(line)) {
            // The next heading ends the scan, so a later section with the same name adds nothing.
            if (found)
                break;
            inside = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            found = inside;
        } else if (inside && !line.isEmpty() && !line.startsWith(QLatin1Char(';'))) {
            lines.append(line);
        }
    }
    return fitInBuffer(lines, bufferSize);
}

QString PrivateProfile::value(const QStringList& sectionLines, const QString& key)
{
    for (const QString& line : sectionLines) {
        // Only the first '=' separates, so "a=b=c" gives "b=c" for "a"; of repeated keys the first
        // wins.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

int PrivateProfile::toInt(const QString& value)
{
    qsizetype i = 0;
    while (i < value.size() && (value.at(i) == QLatin1Char(' ') || value.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+'))) {
        negative = value.at(i) == QLatin1Char('-');
        ++i;
    }
    long long number = 0;
    // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give a
    // wrong number.
    for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 128; ++i) {
        number = number * 10 + (value.at(i).unicode() - '0');
        // A number too long for the result stops growing, as the profile functions' does.
        if (number > std::numeric_limits<int>::max())
            number = std::numeric_limits<int>::max();
    }
    // The limit is the same for both signs, so negating cannot overflow: "-9999999999" gives
    // -2147483647.
    return static_cast<int>(negative ? -number : number);
}

}  // namespace platform
