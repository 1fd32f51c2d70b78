#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// A file in the freedesktop key-file format (desktop entries, mimeapps.list): groups of
// key=value lines. Comments and blank lines are skipped; the first occurrence of a key wins.
class XdgKeyFile {
public:
    // An unreadable file reads as empty.
    static XdgKeyFile load(const QString& path);
    static XdgKeyFile parse(const QByteArray& content);

    bool isEmpty() const { return m_groups.isEmpty(); }
    bool hasGroup(const QString& group) const { return m_groups.contains(group); }
    QString value(const QString& group, const QString& key) const;
    // A value that is a list separated by ";" (the last ";" is optional), empty items dropped.
    QStringList list(const QString& group, const QString& key) const;

private:
    QHash<QString, QHash<QString, QString>> m_groups;
};

}  // namespace platform
