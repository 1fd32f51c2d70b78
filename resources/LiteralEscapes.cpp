/*
 * Turns quoted text into its real characters in one pass from left to right and reports through an
 * optional flag whether each backslash sequence was known.
 */
#include "LiteralEscapes.h"

QString unescapeLiteral(QStringView escaped, bool* valid)
{
    bool allKnown = true;
    QString text;
    text.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (c != u'\\') {
            text += c;
            continue;
        }
        // A backslash at the very end has no partner to read, so it stays and makes the text
        // invalid.
        if (i + 1 == escaped.size()) {
            text += c;
            allKnown = false;
            break;
        }
        // Consuming the partner here keeps two backslashes and an n from becoming a line break.
        const QChar next = escaped[++i];
        switch (next.unicode()) {
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'\\':
            text += u'\\';
            break;
        case u'"':
            text += u'"';
            break;
        default:
            text += c;
            text += next;
            allKnown = false;
            break;
        }
    }
    if (valid)
        *valid = allKnown;
    return text;
}
