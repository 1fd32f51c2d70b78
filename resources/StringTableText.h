#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text form of a string table: one entry a line, NUMBER<TAB>TEXT or NUMBER:NAME<TAB>TEXT,
// sorted by number, with TEXT escaped as LiteralEscapes describes; "#" lines and empty lines are
// ignored. NAME is the constant the build generates for the number, so the code names the text.
// Everything after the tab is the text, trailing blanks included (some texts end in a blank that
// a number or a path follows), so only a CR of a CRLF line end is dropped.
class StringTableText {
public:
    static constexpr int MaxNumber = 65535;  // string ids are 16-bit

    static StringTableText parse(QStringView content);

    // Unescaped texts by number. Of a number given twice the first text counts.
    const QMap<int, QString>& texts() const { return m_texts; }

    // One line per fault, "line N: ..."; a well-formed table has none.
    const QStringList& problems() const { return m_problems; }

private:
    void parseLine(int lineNumber, QStringView line);
    void checkName(int lineNumber, QStringView name);
    void addProblem(int lineNumber, const QString& description);

    QMap<int, QString> m_texts;
    QStringList m_problems;
    QSet<QString> m_names;
    int m_lastNumber = -1;
};
