#pragma once

#include <QString>
#include <QStringView>

// Texts are kept as they are quoted: "\n" a line break, "\t" a tab, "\\" one backslash and
// "\"" a double quote. Any other backslash sequence is kept as it stands and makes the text
// invalid, so a mistyped escape is caught instead of reaching the user half-translated.
QString unescapeLiteral(QStringView escaped, bool* valid = nullptr);
