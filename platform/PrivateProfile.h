#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The private-profile (INI) functions over a text file of "[section]" lines, each followed by
// its "key=value" lines. The whole file is read at every call; a file that cannot be read holds
// nothing. Section names compare without regard to case. Each list comes as it would fill a
// buffer of bufferSize bytes (UTF-8) that keeps a terminating zero after every string and one
// more at the end: a string cut by the end of the buffer is returned cut.
class PrivateProfile {
public:
    static QStringList sectionNames(const QString& file, int bufferSize);
    // The lines of the first section of that name as they stand in the file, blanks trimmed;
    // comment (";") and blank lines left out.
    static QStringList section(const QString& file, const QString& section, int bufferSize);
    // The value of key in the lines of a section (key compared without regard to case), or a
    // null string when no line has that key.
    static QString value(const QStringList& sectionLines, const QString& key);
    // A decimal integer as the profile functions read one: leading blanks, an optional sign,
    // digits up to the first other character; 0 when there are none.
    static int toInt(const QString& value);
};

}  // namespace platform
