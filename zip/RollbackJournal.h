#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <string>

namespace zip {

// Makes in-place changes to an archive crash-safe. Before the first change after a commit it
// saves the archive's tail (the central directory and end record, the only bytes such changes
// overwrite) and its length in a file beside the archive; the commit deletes that file. When an
// archive is opened and the file is still there, the writer died before committing, and the
// saved tail is put back: the archive is exactly as it was at its last commit.
class RollbackJournal {
public:
    static std::string journalPath(const std::string& archivePath);

    // Saves bytes [tailStart, end of file) of the archive. durable: flush the journal to the disk
    // before the archive is touched, and the archive before the journal goes (power-loss safety);
    // without it the order of the writes alone protects against the process dying.
    void begin(const DiskFile& archive, uint64_t tailStart, bool durable);
    bool active() const { return m_bActive; }
    // The archive's changes are flushed; deletes the journal.
    void finish(DiskFile& archive);

    // Rolls back an interrupted change if a complete journal lies beside the archive and
    // deletes a journal that was not completely written (the archive was not yet touched).
    // Returns true when the archive was rolled back.
    static bool recover(const std::string& archivePath);

private:
    bool m_bActive = false;
    bool m_bDurable = false;
    std::string m_strPath;
};

}  // namespace zip
