#pragma once

#include <QString>

#include <optional>

// A folder as the host names it: a local path or an address ("file:///home/me",
// "trash:///"). Only local folders have a file-system path.
class ItemIdList {
public:
    explicit ItemIdList(QString location) : m_location(std::move(location)) {}

    const QString& location() const { return m_location; }
    // The folder's absolute path, cleaned; none for other places or a relative name.
    std::optional<QString> fileSystemPath() const;

private:
    QString m_location;
};

using PCIDLIST_ABSOLUTE = const ItemIdList*;
