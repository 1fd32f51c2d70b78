#pragma once

#include <QString>

namespace platform {

// The private base ${TMPDIR:-/tmp}/kerbo-<uid>: the temporary folder, the hand-over file and
// the instance socket live in it. It is created 0700 and refused unless it is a real folder
// owned by the user (never a symlink), so nobody else can read or plant files there.
class PrivateRuntime {
public:
    static QString basePath();
    // Creates or checks the base; false with an Italian message for the user when refused.
    static bool prepareBase(QString* errorMessage);
    // base + "/Kerbo", no trailing separator.
    static QString temporaryFolder();
    // The temporary folder path immediately followed by "zptsngis".
    static QString handOverFilePath();
    static QString instanceSocketPath();
};

}  // namespace platform
