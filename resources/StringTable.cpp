/*
 * Loads number-to-text tables through StringTableText and answers lookups from a sorted map; the
 * three shared tables are function-local statics, parsed at their first call.
 */
#include "StringTable.h"

#include "KerboResources.h"
#include "StringTableText.h"

#include <QFile>

#include <utility>

const StringTable& StringTable::kerbo()
{
    static const StringTable table = fromFile(QStringLiteral(":/strings/kerbo.txt"));
    return table;
}

const StringTable& StringTable::autoestro()
{
    static const StringTable table = fromFile(QStringLiteral(":/strings/autoestro.txt"));
    return table;
}

const StringTable& StringTable::kerboext()
{
    static const StringTable table = fromFile(QStringLiteral(":/strings/kerboext.txt"));
    return table;
}

StringTable StringTable::fromFile(const QString& path)
{
    // Has to precede the open: a ":/" path is not found until its resource is registered.
    initKerboResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return StringTable();
    // The parser's problem list is not passed on; entries that could be read still load.
    return StringTable(StringTableText::parse(QString::fromUtf8(file.readAll())).texts());
}

StringTable::StringTable(QMap<int, QString> texts) : m_texts(std::move(texts)) {}

QString StringTable::text(int number) const
{
    return m_texts.value(number);
}

bool StringTable::contains(int number) const
{
    return m_texts.contains(number);
}

QList<int> StringTable::numbers() const
{
    return m_texts.keys();
}
