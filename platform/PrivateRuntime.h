#pragma once

#include <QString>

#include <memory>

namespace platform {

class ScratchFolder;

// The private base ${TMPDIR:-/tmp}/kerbo-<uid>: the temporary folder, the hand-over file and
// the instance socket live in it. It is created 0700 and refused unless it is a real folder
// owned by the user with mode 0700 (never a symlink), so nobody else can read or plant files
// there; a folder of ours left open to others is moved aside and a new one made.
class PrivateRuntime {
public:
    static QString basePath();
    // Creates or checks the base; false with an Italian message for the user when refused.
    static bool prepareBase(QString* errorMessage);
    // base + "/Kerbo", no trailing separator.
    static QString temporaryFolder();
    // Creates the temporary folder 0700 in the prepared base (anything else in its place is
    // removed first); false when that fails.
    static bool prepareTemporaryFolder();
    // Removes the temporary folder and all in it, never following a link.
    static void removeTemporaryFolder();
    // A new folder of its own in the temporary folder ("PREFIX-XXXXXX"), removed with the
    // object; nullptr when the base is refused or the folder cannot be made.
    static std::unique_ptr<ScratchFolder> newScratchFolder(const QString& prefix);
    // The same in the base beside the temporary folder, which the end of another Kerbo empties:
    // a folder there goes only with its object (or, left by a killed run, at the next start).
    static std::unique_ptr<ScratchFolder> newOwnScratchFolder(const QString& prefix);
    // Removes the scratch folders that killed runs left in the temporary folder (floppy staging
    // copies of several megabytes among them) and in the base; those still in use stay.
    static void removeLeftoverScratchFolders();
    // The temporary folder path immediately followed by "zptsngis".
    static QString handOverFilePath();

    // The folder of the instance channel and its lock: "kerbo" in $XDG_RUNTIME_DIR when that
    // is a private folder of the user's (the session's own, emptied at logout), else the base.
    static QString runtimeFolder();
    // Creates or checks the runtime folder as the base is (0700, ours, never a link).
    static bool prepareRuntimeFolder();
    // The runtime folder + "/istanza": the channel's record; its lock is this + ".lock".
    static QString instanceSocketPath();
};

}  // namespace platform
