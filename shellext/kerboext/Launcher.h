#pragma once

#include "ExtensionHost.h"
#include "LauncherOptions.h"

#include <QString>
#include <QStringList>

// What kerboext does for each command: the popup menu, the listing and invoking for scripts,
// the info tip, registration. Returns the exit status (0 done, 1 failed, 2 bad usage).
class Launcher {
public:
    explicit Launcher(LauncherOptions options);

    int run();

    static QString usage();
    // A path as the extension wants it: absolute and clean; file: addresses become paths, a
    // path on drive A: ("A:\x.zip") stays as it is, other addresses become an empty path,
    // which the extension cannot read.
    static QString localPath(const QString& argument);
    // The place as a folder for the extension: a local path made absolute; addresses kept.
    static QString placeLocation(const QString& argument);

private:
    int list();
    int items();
    int invoke();
    int popup();
    int tip();
    int registration(bool install);

    QStringList selection() const;
    static void print(const QString& text);
    // The picture's file for the file managers' extensions, or empty when it has none.
    static QString pictureFile(HBITMAP picture);
    static int fail(const QString& message);

    LauncherOptions m_options;
    ExtensionHost m_host;
};
