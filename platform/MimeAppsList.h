#pragma once

#include <QString>

namespace platform {

// $XDG_CONFIG_HOME/mimeapps.list: the user's default application per MIME type.
class MimeAppsList {
public:
    static QString filePath();
    // Makes desktopId (e.g. "kerbo.desktop") the default for the type; other lines stay.
    static bool setDefault(const QString& mimeType, const QString& desktopId);
    static QString defaultFor(const QString& mimeType);
};

}  // namespace platform
