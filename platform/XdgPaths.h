#pragma once

#include <QString>

namespace platform {

// The freedesktop base and user folders, read from the environment with the desktop's own
// defaults (no caching: tests change the environment).
class XdgPaths {
public:
    static QString home();
    static QString dataHome();    // $XDG_DATA_HOME or ~/.local/share
    static QString configHome();  // $XDG_CONFIG_HOME or ~/.config
    // The user's templates folder from user-dirs.dirs; empty when none is set or it is $HOME.
    static QString templatesFolder();
    // Where the file manager looks for its "Send To" entries.
    static QString sendToFolder();
};

}  // namespace platform
