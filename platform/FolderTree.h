#pragma once

#include <QString>

namespace platform {

// Removing what Kerbo made on disk without ever following a symbolic link: a link met anywhere,
// the top path included, is removed itself and its target left alone. Folders are walked through
// descriptors, so a link swapped in during the walk is not followed either.
class FolderTree {
public:
    // Removes the file, link or whole folder at the path; true when nothing is left there.
    static bool remove(const QString& path);
    // Removes everything inside the folder and keeps the folder; false when it is not a real
    // folder (a link to one is left untouched) or something could not be removed.
    static bool empty(const QString& folder);
};

}  // namespace platform
