/*
 * Turns a folder's location into a clean absolute path, taking a leading "/" as a path and
 * anything else as an address.
 */
#include "ItemIdList.h"

#include <QDir>
#include <QUrl>

std::optional<QString> ItemIdList::fileSystemPath() const
{
    QString strPercorso = m_location;
    if (!strPercorso.startsWith(QLatin1Char('/'))) {
        const QUrl url(m_location);
        if (!url.isLocalFile())
            return std::nullopt;
        strPercorso = url.toLocalFile();
    }
    if (QDir::isRelativePath(strPercorso))
        return std::nullopt;
    return QDir::cleanPath(strPercorso);
}
