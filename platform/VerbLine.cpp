/*
 * Builds and splits lines whose fields are delimited by one separator with no escaping, so a value
 * that fails fits() would shift every field after it.
 */
#include "VerbLine.h"

namespace platform {

namespace {

constexpr QLatin1Char separator('?');

}  // namespace

QString VerbLine::make(const QString& verb, const QStringList& fields)
{
    QString line = separator + verb + separator;
    for (const QString& value : fields)
        line += value + separator;
    return line;
}

int VerbLine::fieldCount(const QString& line)
{
    auto count = line.count(separator);
    // The leading separator is one too many only when the last field is closed: "?a?b?" has 3 and
    // holds 2 fields, "?a?b" has 2 and also holds 2.
    if (line.endsWith(separator))
        --count;
    return static_cast<int>(count);
}

QString VerbLine::field(const QString& line, int nField)
{
    qsizetype start = -1;
    for (int i = 0; i <= nField; ++i) {
        start = line.indexOf(separator, start + 1);
        if (start < 0)
            return {};
    }
    const auto end = line.indexOf(separator, start + 1);
    if (end < 0)
        return {};
    return line.mid(start + 1, end - start - 1);
}

QStringList VerbLine::fieldsFrom(const QString& line, int nFirst)
{
    QStringList fields;
    const int count = fieldCount(line);
    for (int i = nFirst; i < count; ++i)
        fields << field(line, i);
    return fields;
}

}  // namespace platform
