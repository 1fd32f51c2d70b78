#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// Which desktop applications the freedesktop files register for a MIME type: the defaults and
// added associations of the mimeapps.list files, and the MimeType= lines of the installed
// desktop entries, less the removed associations, hidden entries and entries whose program is
// not there.
class MimeAssociations {
public:
    // Reads the folders the XDG environment names (config home and dirs, data home and dirs).
    MimeAssociations();
    // configDirs: where mimeapps.list lies; applicationDirs: the "applications" folders. Both in
    // order of precedence, the user's own first.
    MimeAssociations(QStringList configDirs, QStringList applicationDirs);

    // Desktop ids (e.g. "kerbo.desktop"), defaults first, each once.
    QStringList applicationsFor(const QString& mimeType) const;
    // The file's type by name and content; an application for it or for a type it derives
    // from counts, except for the catch-all application/octet-stream, which counts only when it
    // is the file's own type.
    bool hasApplicationForFile(const QString& filePath) const;

private:
    QStringList mimeAppsLists() const;
    bool isInstalled(const QString& desktopId) const;

    QStringList m_configDirs;
    QStringList m_applicationDirs;
    // Desktop id → its file; the first one found in precedence order shadows the others.
    QMap<QString, QString> m_desktopFiles;
};

}  // namespace platform
