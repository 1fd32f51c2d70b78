// The repaired copy of a damaged archive: the entries openRecovering found, with a new directory.

#include "ArchiveCore.h"

#include "CZipException.h"
#include "RepairWriter.h"

namespace zip {

// Writes the copy from the layout and records that openRecovering left, then turns its report from
// indexes into names. A throw while writing leaves the caller without a report.
RepairReport ArchiveCore::writeRepairedCopy(const std::string& targetPath, const OperationControl& control)
{
    requireOpen();
    if (m_layout == nullptr || !m_recovery)
        raise(ZipCause::badState, "only an archive opened with openRecovering has a repaired copy");
    RepairWriter::write(*m_layout, m_records, m_rawComment, m_file, targetPath, m_bDurable, control);
    RepairReport report;
    for (const EntryRecord& r : m_records)
        report.saved.push_back(r.info.name);
    // Indexes count into m_records, so index 2 gives the third name. These entries are also in
    // saved, which lists every record.
    for (const UncheckedEntry& u : m_recovery->unchecked)
        report.unchecked.push_back(m_records[static_cast<size_t>(u.index)].info.name);
    for (const int index : m_recovery->secondSpellings)
        report.secondSpellings.push_back(m_records[static_cast<size_t>(index)].info.name);
    report.lost = m_recovery->lost;
    report.commentKept = m_recovery->commentReadable;
    return report;
}

}  // namespace zip
