/*
 * Parses key-file text into a hash of groups, each a hash of keys, and looks values up in it.
 * Missing groups, missing keys and unreadable files all come out as empty results, not errors.
 */
#include "XdgKeyFile.h"

#include <QFile>

namespace platform {

XdgKeyFile XdgKeyFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

XdgKeyFile XdgKeyFile::parse(const QByteArray& content)
{
    XdgKeyFile keyFile;
    QString group;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            // Indexing creates the group, so hasGroup is true even for one without keys.
            keyFile.m_groups[group];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", with nothing before it, or ahead of the first group header.
        if (equals <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(equals).trimmed();
        QHash<QString, QString>& values = keyFile.m_groups[group];
        if (values.contains(key))
            continue;
        values.insert(key, line.mid(equals + 1).trimmed());
    }
    return keyFile;
}

QString XdgKeyFile::value(const QString& group, const QString& key) const
{
    return m_groups.value(group).value(key);
}

QStringList XdgKeyFile::list(const QString& group, const QString& key) const
{
    QStringList items = value(group, key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    // Trimming can leave new empty items: "a; ;b" ends up as a and b.
    items.removeAll(QString());
    return items;
}

}  // namespace platform
