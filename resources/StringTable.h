#pragma once

#include <QList>
#include <QMap>
#include <QString>

// Number → text, as each program's string table holds them. The three programs have their own
// tables, whose numbers overlap (101 is a different text in Kerbo and in KerboExt). Each table
// is read from the library's Qt resource once, on first use.
class StringTable {
public:
    static const StringTable& kerbo();
    static const StringTable& autoestro();
    static const StringTable& kerboext();

    // A table in the text form of StringTableText, from a file or a ":/" resource; a file that
    // cannot be read gives an empty table.
    static StringTable fromFile(const QString& path);

    explicit StringTable(QMap<int, QString> texts = {});

    QString text(int number) const;  // unescaped; empty for a number the table lacks
    bool contains(int number) const;
    QList<int> numbers() const;  // ascending

private:
    QMap<int, QString> m_texts;
};
