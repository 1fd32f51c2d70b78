/*
 * Turns shown dialogs into tab-separated transcript lines and back. Writing goes from append
 * through line to escapeField; reading goes from parseLine to unescapeField, and neither direction
 * keeps state beyond the path. Because escaping removes raw tabs and line breaks from the fields,
 * the separators can be split on without looking inside them.
 */
#include "TranscriptFile.h"

#include <QFile>
#include <QStringList>

#include <utility>

namespace platform {

TranscriptFile::TranscriptFile(QString path) : m_path(std::move(path)) {}

bool TranscriptFile::append(const ShownDialog& shown) const
{
    if (m_path.isEmpty())
        return false;
    // Opened for each line in append mode: several processes of one run (a second instance,
    // a restarted program) add to the same transcript without overwriting each other.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The line and its break are joined first, so they go out in one write call and the byte count
    // covers both.
    const QByteArray bytes = (line(shown) + QLatin1Char('\n')).toUtf8();
    // The flush hands the bytes to the system before success is reported; a short write or a
    // failed flush gives false.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

QString TranscriptFile::line(const ShownDialog& shown)
{
    return QStringList{escapeField(shown.kind), escapeField(shown.caption), escapeField(shown.text),
                       escapeField(shown.answer)}
        .join(QLatin1Char('\t'));
}

std::optional<ShownDialog> TranscriptFile::parseLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Empty fields are kept by the split and count: a shell line ending in a tab still has four,
    // the last being an empty answer. The icon is not in the line, so a parsed dialog has
    // MessageIcon::None.
    if (fields.size() != 4)
        return std::nullopt;
    std::optional<QString> values[4];
    for (qsizetype i = 0; i < 4; ++i) {
        values[i] = unescapeField(fields.at(i));
        if (!values[i])
            return std::nullopt;
    }
    return ShownDialog{*values[0], *values[1], *values[2], *values[3]};
}

QString TranscriptFile::escapeField(const QString& field)
{
    QString escaped;
    escaped.reserve(field.size());
    for (const QChar c : field) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

std::optional<QString> TranscriptFile::unescapeField(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // escapeField never leaves these raw, so finding one means the field did not come from it.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // Steps to the character after the backslash; a backslash that ends the field has nothing
        // to escape and makes it malformed.
        if (++i == field.size())
            return std::nullopt;
        switch (field.at(i).unicode()) {
        case '\\':
            text += QLatin1Char('\\');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace platform
