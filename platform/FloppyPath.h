#pragma once

#include <QString>

namespace platform {

// Kerbo's paths on the drive A: begin "A:\" or "a:\" and use "\" between folders
// ("A:\docs\pacco.zip"). This helper maps them onto the disk; every part of Kerbo that meets a
// path asks it whether the path is on the floppy.
class FloppyPath {
public:
    static bool isOnFloppy(const QString& path);
    // The name on the disk with "/" separators and no drive ("docs/pacco.zip"); "a:/docs/x" as
    // mtools writes it maps the same, and a path without the drive is taken as a name on the
    // disk. Empty for a name that cannot be on a DOS disk (nothing after the drive, or
    // wildcards), so nothing is matched by accident.
    static QString nameOnDisk(const QString& path);
    // The name on the disk of a path below a folder on it: "A:\docs" and "a\b.txt" give
    // "docs/a/b.txt"; an empty or "." path below gives the folder's own name (empty for the root).
    static QString nameBelow(const QString& folder, const QString& below);
    // The argument mtools takes for it: "a:/docs/pacco.zip"; empty as nameOnDisk.
    static QString mtoolsName(const QString& path);
    // Kerbo's path for a name on the disk: "docs/pacco.zip" gives "A:\docs\pacco.zip".
    static QString kerboPath(const QString& nameOnDisk);
    // The last component: "A:\docs\pacco.zip" gives "pacco.zip".
    static QString fileName(const QString& path);
    // A path of the hard disk made absolute against the working folder, as it must be before it
    // is remembered or handed to another process; a path on the floppy, or none, as it is.
    static QString absolute(const QString& path);
};

}  // namespace platform
