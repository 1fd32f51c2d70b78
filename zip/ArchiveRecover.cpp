// Opening a damaged archive: its entries read back from their local headers and checked.

#include "ArchiveCore.h"

#include "ArchiveScanner.h"
#include "CZipException.h"

namespace zip {

// Entries, comment, layout and report all come from one scan, and the archive is left read-only.
// The reference returned points into m_recovery, so it lasts only as long as that report.
const RecoveryReport& ArchiveCore::openRecovering(const std::string& path, const OperationControl& control)
{
    if (m_bOpen)
        raise(ZipCause::badState, "an archive is already open");
    try {
        rollBackInterruptedChange(path, OpenMode::readOnly);
        m_file = DiskFile(path, DiskFile::Mode::read);
        m_strPath = path;
        m_mode = OpenMode::readOnly;
        ArchiveScanner::Result found = ArchiveScanner(m_file, m_strPassword, control).scan();
        m_records = std::move(found.records);
        m_rawComment = std::move(found.rawComment);
        m_dataEnd = found.layout->size();
        // Taken before the move below empties found.layout; m_input then owns the object and
        // m_layout only points at it.
        m_layout = found.layout.get();
        m_input = std::move(found.layout);
        m_recovery = std::move(found.report);
        m_bDirty = false;
        m_bOpen = true;
    } catch (...) {
        release();
        throw;
    }
    return *m_recovery;
}

}  // namespace zip
