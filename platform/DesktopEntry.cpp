/*
 * Turns the entry's fields into the text of a .desktop file and puts that file in place. save()
 * asks toText() for the whole text, which takes the command line from execLine(). A command line
 * goes through two layers: quoteExecArgument() quotes each argument for the command, then
 * escapeValue() escapes the finished line as a value of the file. The order matters, because a
 * reader undoes them the other way round.
 */
#include "DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

QString DesktopEntry::quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString escaped = argument;
    // A percent sign starts a field code, so a literal one is doubled, quoted or not: 50% becomes
    // 50%% and, having no reserved character, stays without quotes.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuotes)
        return escaped;
    QString quoted;
    quoted.reserve(escaped.size() + 2);
    quoted += QLatin1Char('"');
    // Inside the quotes these four still need a backslash: a$b becomes "a\$b", and escapeValue()
    // later doubles that backslash in the file.
    for (const QChar c : std::as_const(escaped)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString DesktopEntry::escapeValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

QString DesktopEntry::execLine() const
{
    QStringList parts{quoteExecArgument(program)};
    for (const QString& argument : arguments)
        parts << quoteExecArgument(argument);
    // The field code goes in as it stands, since quoteExecArgument() would double its percent sign
    // and make it literal.
    if (!fieldCode.isEmpty())
        parts << fieldCode;
    return parts.join(QLatin1Char(' '));
}

QString DesktopEntry::toText() const
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    const auto list = [](const QStringList& values) {
        QStringList escaped;
        // Semicolons are escaped after escapeValue(), which would otherwise double the new
        // backslash. The values a;b and c become a\;b;c; with the closing semicolon.
        for (const QString& value : values)
            escaped << escapeValue(value).replace(QLatin1Char(';'), QStringLiteral("\\;"));
        return escaped.join(QLatin1Char(';')) + QStringLiteral(";\n");
    };
    text += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    if (!genericName.isEmpty())
        text += QStringLiteral("GenericName=") + escapeValue(genericName) + QLatin1Char('\n');
    if (!comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeValue(comment) + QLatin1Char('\n');
    if (!keywords.isEmpty())
        text += QStringLiteral("Keywords=") + list(keywords);
    if (tryExec)
        text += QStringLiteral("TryExec=") + escapeValue(program) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + escapeValue(execLine()) + QLatin1Char('\n');
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(workingFolder) + QLatin1Char('\n');
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(icon) + QLatin1Char('\n');
    if (!mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + mimeTypes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    if (!categories.isEmpty())
        text += QStringLiteral("Categories=") + list(categories);
    if (noDisplay)
        text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("Terminal=false\n");
    return text;
}

bool DesktopEntry::save(const QString& filePath) const
{
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write is remembered by QSaveFile and makes commit() return false, leaving an
    // existing file untouched.
    file.write(toText().toUtf8());
    return file.commit();
}

}  // namespace platform
