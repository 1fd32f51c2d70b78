/*
 * Turns the text of a hive into a HiveKey tree and back. On reading, the bytes are decoded, split
 * into lines and fed to a one-use parser that builds the tree section by section; the first fault
 * ends it and yields no tree, so a half-read hive is not returned. On writing, the tree is walked
 * depth first and each value takes a quoted, dword or hex form. The two directions have to stay in
 * step: what the writer escapes, wraps or pads, the parser must undo.
 */
#include "HiveFormat.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <utility>

// The file is UTF-8, not the UTF-16 regedit writes, so that people can read, edit and diff it
// with ordinary tools; a UTF-16 export is still accepted on reading.

namespace platform {

namespace {

constexpr qsizetype hexLineLimit = 78;  // regedit's width, the continuation "\" included
constexpr char hexDigits[] = "0123456789abcdef";

std::optional<QString> decodeText(const QByteArray& bytes)
{
    // A UTF-16LE mark picks that decoder; anything else is taken as UTF-8, with or without a mark.
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    // Stateless, so that a sequence cut short at the end counts as an error too.
    QStringDecoder decoder(utf16 ? QStringDecoder::Utf16LE : QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);  // the decoder drops a leading byte order mark
    // One bad sequence rejects the whole text, since replacement characters would otherwise pass
    // into names and values.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A quoted name or string: \\ and \" are the escapes; a lone backslash is kept as typed.
// Returns the position after the closing quote, or -1.
qsizetype readQuoted(const QString& line, qsizetype start, QString* text)
{
    text->clear();
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            return i + 1;
        // The escaping backslash is skipped and the character after it appended, so an escaped
        // quote does not end the text. Both C:\\dir and C:\dir give C:\dir.
        if (c == u'\\' && i + 1 < line.size() && (line.at(i + 1) == u'\\' || line.at(i + 1) == u'"'))
            ++i;
        text->append(line.at(i));
    }
    return -1;
}

QByteArray quoted(const QString& text)
{
    QByteArray escaped = text.toUtf8();
    // Backslashes are doubled first; in the other order the ones just put before quotes would be
    // doubled too.
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + escaped + '"';
}

std::optional<std::uint32_t> parseHexNumber(QStringView digits, qsizetype maxDigits)
{
    // The digit limit keeps the result in range: 8 digits reach at most ffffffff, which fills 32
    // bits, and 2 digits at most ff, one byte. Empty text is a fault, which is how a doubled comma
    // in a byte list is caught.
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return std::uint32_t{number};
}

// A REG_SZ goes in quotes when its text reads back to the same bytes: exactly one zero, at
// the end, valid UTF-8 and no control characters (a line break would end the line).
bool fitsQuotedForm(const RegistryValue& value)
{
    if (value.type != RegSz || value.data.isEmpty() || !value.data.endsWith('\0'))
        return false;
    // The empty string, a single zero byte, leaves an empty body here and passes, so it is written
    // as "".
    const QByteArray body = value.data.chopped(1);
    if (body.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(body);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// lineStart is the offset in out where the current line begins, the value's name included, so a
// long name leaves room for fewer bytes on the first line.
void appendHexBytes(QByteArray& out, qsizetype lineStart, const QByteArray& data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += ',';
            // room for "xx," and the continuation mark
            if (out.size() - lineStart + 4 > hexLineLimit) {
                out += "\\\n  ";
                // Points at the two indent spaces, so they count towards the width of the new
                // line.
                lineStart = out.size() - 2;
            }
        }
        const auto byte = static_cast<uchar>(data.at(i));
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

// Good for one parse, which moves the tree out. The root name is held by reference and must
// outlive the parser.
class HiveTextParser {
public:
    HiveTextParser(const QString& text, const QString& rootName) : m_lines(text.split(u'\n')), m_rootName(rootName)
    {
        for (QString& line : m_lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
    }

    std::optional<HiveKey> parse()
    {
        if (std::all_of(m_lines.cbegin(), m_lines.cend(), [](const QString& line) { return line.trimmed().isEmpty(); }))
            return HiveKey();  // an empty file holds an empty hive
        // The header has to be on the very first line; even a blank line or a comment before it is
        // a fault.
        if (m_lines.first().trimmed() != QLatin1String(HiveFormat::header))
            return fail(QStringLiteral("missing header"));
        // readHexData moves m_index over the continuation lines it takes, so the loop resumes
        // after the last line of the value.
        for (m_index = 1; m_index < m_lines.size(); ++m_index) {
            const QString line = m_lines.at(m_index).trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            const bool ok = line.startsWith(u'[') ? readSection(line) : readValue(line);
            if (!ok)
                return std::nullopt;
        }
        return std::move(m_root);
    }

    QString error() const { return m_error; }

private:
    // Notes the first fault; false and std::nullopt both end the parse.
    struct Failure {
        // The two conversions let "return fail(...)" serve functions that return bool as well as
        // those that return an optional.
        operator bool() const { return false; }
        template <typename T>
        operator std::optional<T>() const
        {
            return std::nullopt;
        }
    };
    Failure fail(const QString& why)
    {
        m_error = QStringLiteral("line %1: %2").arg(m_index + 1).arg(why);
        return {};
    }

    bool readSection(const QString& line)
    {
        if (!line.endsWith(u']'))
            return fail(QStringLiteral("unterminated key"));
        QString path = line.mid(1, line.size() - 2);
        const bool removal = path.startsWith(u'-');
        if (removal)
            path.remove(0, 1);
        // With root R, [R\A\B] leaves A and B as the path, and [R] leaves an empty path, which
        // means the root key itself. Empty parts are dropped, so a trailing backslash changes
        // nothing.
        QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
        if (names.isEmpty() || names.first().compare(m_rootName, Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("key outside %1").arg(m_rootName));
        names.removeFirst();
        if (removal) {
            m_root.removeKey(names);
            // The old pointer may lie in the removed branch or among siblings the erase has moved.
            // With none set, a value line before the next section is a fault.
            m_key = nullptr;
        } else {
            // ensureKey can move keys in memory, but the pointer is taken anew at each section and
            // value lines add no keys, so it holds until the next section.
            m_key = &m_root.ensureKey(names);
        }
        return true;
    }

    bool readValue(const QString& line)
    {
        if (!m_key)
            return fail(QStringLiteral("value outside a key"));
        QString name;
        // Steps over the single "@"; the name then stays empty, which means the default value.
        qsizetype position = 1;
        if (line.startsWith(u'"')) {
            position = readQuoted(line, 0, &name);
            if (position < 0)
                return fail(QStringLiteral("unterminated name"));
        } else if (!line.startsWith(u'@')) {
            return fail(QStringLiteral("not a key or a value"));
        }
        const QString rest = line.mid(position).trimmed();
        if (!rest.startsWith(u'='))
            return fail(QStringLiteral("missing \"=\""));
        const QString data = rest.mid(1).trimmed();
        // A bare "-" deletes what an earlier line set. For a repeated name with data, the later
        // line wins.
        if (data == u"-") {
            m_key->removeValue(name);
            return true;
        }
        const std::optional<RegistryValue> value = readData(data);
        if (!value)
            return false;
        m_key->setValue(name, *value);
        return true;
    }

    std::optional<RegistryValue> readData(const QString& data)
    {
        if (data.startsWith(u'"')) {
            QString text;
            const qsizetype end = readQuoted(data, 0, &text);
            // The closing quote must be the last character, so anything typed after the string is
            // a fault.
            if (end < 0 || end != data.size())
                return fail(QStringLiteral("bad string"));
            return RegistryValue::string(text);
        }
        if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
            const std::optional<std::uint32_t> number = parseHexNumber(QStringView(data).mid(6).trimmed(), 8);
            if (!number)
                return fail(QStringLiteral("bad dword"));
            return RegistryValue::dword(*number);
        }
        if (data.startsWith(u"hex", Qt::CaseInsensitive))
            return readHexData(data.mid(3));
        return fail(QStringLiteral("unknown value form"));
    }

    // ":bytes" (REG_BINARY) or "(type):bytes", continued over lines that end with "\".
    std::optional<RegistryValue> readHexData(QString data)
    {
        RegistryValue value{RegBinary, {}};
        if (data.startsWith(u'(')) {
            const qsizetype close = data.indexOf(u')');
            const std::optional<std::uint32_t> type =
                close < 0 ? std::nullopt : parseHexNumber(QStringView(data).mid(1, close - 1), 8);
            if (!type)
                return fail(QStringLiteral("bad value type"));
            value.type = *type;
            data.remove(0, close + 1);
        }
        if (!data.startsWith(u':'))
            return fail(QStringLiteral("bad hex value"));
        data.remove(0, 1);
        // Continued lines are joined before the bytes are split, and trimming drops their indent.
        // A mark followed by a blank line or the end of the text is a fault.
        while (data.endsWith(u'\\')) {
            data.chop(1);
            const QString next = ++m_index < m_lines.size() ? m_lines.at(m_index).trimmed() : QString();
            if (next.isEmpty())
                return fail(QStringLiteral("hex value cut short"));
            data += next;
        }
        const QStringView bytes(data);
        // Three characters a byte, less the last comma: "01,02,03" has 8, and 8 / 3 + 1 = 3.
        value.data.reserve(bytes.size() / 3 + 1);
        for (qsizetype start = 0; start < bytes.size();) {
            qsizetype comma = bytes.indexOf(u',', start);
            if (comma < 0)
                comma = bytes.size();
            const QStringView byte = bytes.mid(start, comma - start).trimmed();
            const std::optional<std::uint32_t> number = parseHexNumber(byte, 2);
            if (!number)
                return fail(QStringLiteral("bad hex byte"));
            value.data.append(static_cast<char>(*number));
            // For "01,02," start goes 0, 3, 6 and stops at the size, 6. Without that comma it
            // lands one past the end, which stops the loop too.
            start = comma + 1;  // a trailing comma ends the list
        }
        return value;
    }

    QStringList m_lines;
    const QString& m_rootName;
    qsizetype m_index = 0;
    HiveKey m_root;
    HiveKey* m_key = nullptr;  // the key values go to, none before the first section
    QString m_error;
};

}  // namespace

HiveFormat::HiveFormat(QString rootName) : m_rootName(std::move(rootName)) {}

std::optional<HiveKey> HiveFormat::parse(const QByteArray& text, QString* error) const
{
    const std::optional<QString> decoded = decodeText(text);
    if (!decoded) {
        if (error)
            *error = QStringLiteral("not UTF-8 text");
        return std::nullopt;
    }
    HiveTextParser parser(*decoded, m_rootName);
    std::optional<HiveKey> root = parser.parse();
    if (!root && error)
        *error = parser.error();
    return root;
}

namespace {

void appendValue(QByteArray& out, const HiveValue& entry)
{
    const qsizetype lineStart = out.size();
    out += entry.name.isEmpty() ? QByteArray("@") : quoted(entry.name);
    out += '=';
    const RegistryValue& value = entry.value;
    if (fitsQuotedForm(value)) {
        out += quoted(value.text());
    } else if (value.type == RegDword && value.data.size() == 4) {
        // 255 gives "ff", padded to "000000ff". A DWORD that is not 4 bytes long goes to the hex
        // form below, which keeps its odd size.
        out += "dword:" + QByteArray::number(*value.dwordValue(), 16).rightJustified(8, '0');
    } else {
        // The type is in base 16, as readHexData expects it: type 16 becomes "hex(10):".
        out += value.type == RegBinary ? QByteArray("hex:") : "hex(" + QByteArray::number(value.type, 16) + "):";
        appendHexBytes(out, lineStart, value.data);
    }
    out += '\n';
}

void appendKey(QByteArray& out, const HiveKey& key, const QString& path, bool isRoot)
{
    // A root without values needs no section, but a sub-key gets one even when it is empty, or it
    // would be lost on reading.
    if (!isRoot || !key.values().empty()) {
        out += '[' + path.toUtf8() + "]\n";
        for (const HiveValue& value : key.values())
            appendValue(out, value);
        out += '\n';
    }
    // Sub-keys come after the key's own values, because a value line belongs to the last section
    // above it.
    for (const HiveKey& subKey : key.subKeys())
        appendKey(out, subKey, path + u'\\' + subKey.name(), false);
}

}  // namespace

QByteArray HiveFormat::serialise(const HiveKey& root) const
{
    QByteArray out = QByteArray(header) + "\n\n";
    appendKey(out, root, m_rootName, true);
    return out;
}

bool HiveFormat::isStorableName(const QString& name)
{
    // Quoting escapes only backslashes and quotes, so a line break would cut the name's line in
    // two and the next parse would fail. serialise does not test for this; names must be checked
    // before they enter the tree.
    return !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar(u'\0'));
}

}  // namespace platform
