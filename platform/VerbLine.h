#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The verb line the file-manager menu hands to Kerbo, "?Verb?field?field?…?": the verb is field 0,
// each field ends with "?". Written and read here only, by the menu, the program and the hand-over
// to a running instance alike. A field cannot hold "?": the menu offers nothing for such a path.
class VerbLine {
public:
    static QString make(const QString& verb, const QStringList& fields);
    // Whether the argument is a verb line rather than a path to open.
    static bool isVerbLine(const QString& line) { return line.startsWith(QLatin1Char('?')); }
    // Whether a value can be a field.
    static bool fits(const QString& value) { return !value.contains(QLatin1Char('?')); }

    // How many fields the line holds, the verb counted; a last one without its "?" too.
    static int fieldCount(const QString& line);
    // Field nField (0 is the verb); empty past the last complete field.
    static QString field(const QString& line, int nField);
    // The fields from nFirst on.
    static QStringList fieldsFrom(const QString& line, int nFirst);
};

}  // namespace platform
