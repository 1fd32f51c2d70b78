#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <string>

namespace zip {

// The temporary copy that a rewrite writes beside the archive and then renames over it. Its
// name is the archive's name (shortened when the folder would not take it) followed by
// ".kerbo-" and six random characters, and it is locked while it is written, so that a copy
// left behind by a writer that was killed can be told apart from the user's files and from a
// copy another running writer is still making.
class RewriteCopy {
public:
    explicit RewriteCopy(const std::string& archivePath);
    ~RewriteCopy();
    RewriteCopy(const RewriteCopy&) = delete;
    RewriteCopy& operator=(const RewriteCopy&) = delete;

    const std::string& path() const { return m_strPath; }
    DiskFile& file() { return m_file; }
    // Renames the copy over the archive; after that there is nothing left to remove.
    void replace(const std::string& archivePath);

    // Removes the copies of killed writers of this archive: a regular file of ours with such a
    // name, not locked, that starts with the archive's own first prefix bytes and then a ZIP
    // record. Failures are ignored: leftovers only take room.
    static void removeLeftovers(const DiskFile& archive, uint64_t prefix);
    // The same for a new file written this way (a repaired copy), before it is written again.
    static void removeLeftoversOf(const std::string& newFilePath);

private:
    static void removeLeftovers(const std::string& path, const DiskFile& archive, uint64_t prefix);

    std::string m_strPath;
    DiskFile m_file;
    int m_lock = -1;
    bool m_bReplaced = false;
};

}  // namespace zip
