/*
 * Builds the changed archive as a second file and puts it in the old one's place once it is
 * complete. Removing and replacing both come down to one routine, which walks the entries by their
 * place in the file, hands the kept ones to a copier that merges neighbours into runs, and
 * collects each one's new offset. The central directory is then written behind the data. Offsets
 * in the records count from the prefix, while copyRange() takes positions in the file.
 */
#include "ArchiveRewriter.h"

#include "CZipException.h"
#include "CentralDirectoryWriter.h"
#include "RewriteCopy.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zip {

namespace {

// Long runs of kept entries are copied in steps, so that cancelling takes effect between them.
constexpr uint64_t copyStep = uint64_t{64} << 20;

}  // namespace

// Copies kept entries into the copy one after the other, neighbours in the archive as one range.
class ArchiveRewriter::EntryCopier {
public:
    // Entries land from start on (the bytes before it are copied already).
    EntryCopier(const DiskFile& archive, DiskFile& copy, uint64_t prefix, uint64_t start, uint64_t total,
                const OperationControl& control)
        : m_archive(archive), m_copy(copy), m_prefix(prefix), m_total(total), m_control(control), m_position(start)
    {
    }

    // Where the entry at offset, of size bytes, lands in the copy.
    uint64_t keep(uint64_t offset, uint64_t size)
    {
        // A gap ends the run. With entries at 0 (100 bytes), 100 (50) and 150 (70) and the second
        // one removed, the third does not continue the run from 0 to 100, so that run is written
        // and the third lands at 100.
        if (m_runSize > 0 && m_runStart + m_runSize != offset)
            flush();
        if (m_runSize == 0)
            m_runStart = offset;
        const uint64_t at = m_position + m_runSize;
        m_runSize += size;
        return at;
    }

    // Writes the pending run at m_position and does nothing without one. Offsets that keep() gave
    // out stay right, as they already counted the run.
    void flush()
    {
        for (uint64_t done = 0; done < m_runSize; done += copyStep) {
            m_control.checkCancelled();
            // Capped, since a new entry may have taken more bytes than were counted for it.
            m_control.report(std::min<uint64_t>(m_total, m_position + done + m_credit), m_total);
            const uint64_t n = std::min(copyStep, m_runSize - done);
            copyRange(m_archive, m_prefix + m_runStart + done, n, m_copy, m_prefix + m_position + done);
        }
        m_position += m_runSize;
        m_runSize = 0;
    }

    // Leaves out the pending run, so this is the end of the copied data only after flush().
    uint64_t position() const { return m_position; }
    // A new entry was written up to position; its progress counted it as countedAs bytes.
    void skipTo(uint64_t position, uint64_t countedAs)
    {
        // An entry counted as 100 bytes that took 60 adds a credit of 40; one that took 130 adds
        // none, as min() keeps the unsigned subtraction from wrapping.
        m_credit += countedAs - std::min(countedAs, position - m_position);
        m_position = position;
    }

private:
    const DiskFile& m_archive;
    DiskFile& m_copy;
    uint64_t m_prefix;
    uint64_t m_total;
    const OperationControl& m_control;
    // Where the pending run will land in the copy, counted from the prefix.
    uint64_t m_position = 0;
    // Offset of the run in the archive, meaningful only while m_runSize is above 0.
    uint64_t m_runStart = 0;
    uint64_t m_runSize = 0;
    uint64_t m_credit = 0;  // what new entries counted beyond the bytes they took
};

// The kernel copies as much as it can; whatever is left when it stops goes through a buffer, from
// the point reached.
void ArchiveRewriter::copyRange(const DiskFile& from, uint64_t offset, uint64_t size, DiskFile& to, uint64_t at)
{
    while (size > 0) {
        // With offsets passed by pointer, the call leaves the file positions of both descriptors
        // alone.
        auto in = static_cast<loff_t>(offset);
        auto out = static_cast<loff_t>(at);
        const ssize_t n = ::copy_file_range(from.descriptor(), &in, to.descriptor(), &out,
                                            static_cast<size_t>(std::min<uint64_t>(size, 1u << 30)), 0);
        if (n <= 0)
            break;  // not supported here, or a short file: copy by hand below
        offset += static_cast<uint64_t>(n);
        at += static_cast<uint64_t>(n);
        size -= static_cast<uint64_t>(n);
    }
    // Once the kernel has copied everything, size is 0: the buffer is empty and the loop below
    // does not run.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(size, 1 << 20)));
    while (size > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, buffer.size()));
        from.readExactAt(offset, buffer.data(), n);
        to.writeAt(at, buffer.data(), n);
        offset += n;
        at += n;
        size -= n;
    }
}

// Each entry reaches from its local header to the next one (or to the directory).
std::vector<uint64_t> ArchiveRewriter::extents(const std::vector<EntryRecord>& records,
                                               const std::vector<size_t>& order, uint64_t dataEnd)
{
    // Indexed like records, not like order. Headers at 0 and 300 with dataEnd 500 give 300 and
    // 200, so whatever lies between an entry's data and the next header moves with it. order must
    // be sorted by offset, or the differences wrap.
    std::vector<uint64_t> extent(records.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const uint64_t next = k + 1 < order.size() ? records[order[k + 1]].localHeaderOffset : dataEnd;
        extent[order[k]] = next - records[order[k]].localHeaderOffset;
    }
    return extent;
}

ArchiveRewriter::Result ArchiveRewriter::removeEntries(DiskFile& archive, uint64_t prefix,
                                                       const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                       const std::vector<bool>& doomed, const std::string& rawComment,
                                                       bool durable, const OperationControl& control)
{
    Change change;
    // replaced stays at SIZE_MAX, which equals no index, so the null write is never called. doomed
    // needs a flag for each record.
    change.doomed = &doomed;
    return rewrite(archive, prefix, records, dataEnd, change, rawComment, durable, control);
}

ArchiveRewriter::Result ArchiveRewriter::replaceEntry(DiskFile& archive, uint64_t prefix,
                                                      const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                      size_t index, uint64_t newEntrySize, const EntryWrite& write,
                                                      const std::string& rawComment, bool durable,
                                                      const OperationControl& control)
{
    Change change;
    change.replaced = index;
    change.newEntrySize = newEntrySize;
    change.write = &write;
    return rewrite(archive, prefix, records, dataEnd, change, rawComment, durable, control);
}

// The directory keeps the entries' original order.
std::vector<EntryRecord> ArchiveRewriter::keptRecords(const std::vector<EntryRecord>& records, const Change& change,
                                                      const std::vector<uint64_t>& moved,
                                                      const EntryRecord& replacement)
{
    std::vector<EntryRecord> kept;
    for (size_t i = 0; i < records.size(); ++i) {
        if (change.doomed != nullptr && (*change.doomed)[i])
            continue;
        kept.push_back(i == change.replaced ? replacement : records[i]);
        // Set for the replacement too, whatever offset its writer put in the record.
        kept.back().localHeaderOffset = moved[i];
    }
    return kept;
}

ArchiveRewriter::Result ArchiveRewriter::rewrite(DiskFile& archive, uint64_t prefix,
                                                 const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                 const Change& change, const std::string& rawComment, bool durable,
                                                 const OperationControl& control)
{
    std::vector<size_t> order(records.size());
    // Only indexes are sorted; records stay in directory order, which keptRecords() relies on.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return records[a].localHeaderOffset < records[b].localHeaderOffset; });
    const std::vector<uint64_t> extent = extents(records, order, dataEnd);

    const std::string& path = archive.path();
    RewriteCopy temp(path);
    DiskFile& copy = temp.file();
    struct stat st {};
    // The copy takes over the archive's permission bits, as it will stand under the same name.
    if (::fstat(archive.descriptor(), &st) == 0)
        ::fchmod(copy.descriptor(), st.st_mode & 07777);
    // Everything before the first entry stays as it is: a self-extractor's program, whether the
    // offsets count from the start of the file or from the end of the prefix.
    const uint64_t lead = order.empty() ? dataEnd : records[order.front()].localHeaderOffset;
    copyRange(archive, 0, prefix + lead, copy, 0);
    EntryCopier copier(archive, copy, prefix, lead, dataEnd + change.newEntrySize, control);
    std::vector<uint64_t> moved(records.size());
    EntryRecord replacement;
    for (size_t k : order) {
        if (change.doomed != nullptr && (*change.doomed)[k])
            continue;
        if (k != change.replaced) {
            moved[k] = copier.keep(records[k].localHeaderOffset, extent[k]);
            continue;
        }
        // The run before the new entry must be written first, as position() does not include it
        // and the new entry would land on its place.
        copier.flush();
        moved[k] = copier.position();
        SingleFileOutput out(copy, prefix, moved[k]);
        replacement = (*change.write)(out, copy);
        out.flush();
        copier.skipTo(out.position(), change.newEntrySize);
    }
    copier.flush();
    // The last check made here: from now on the directory is written and the copy takes the
    // archive's name.
    control.checkCancelled();
    Result result;
    result.records = keptRecords(records, change, moved, replacement);
    result.dataEnd = copier.position();
    SingleFileOutput out(copy, prefix, result.dataEnd);
    CentralDirectoryWriter::write(out, result.records, rawComment);
    out.flush();
    // The contents are synced before the rename, so that the name never points to a file whose
    // data is not on disk yet; the folder is synced after it, to make the rename itself last.
    if (durable)
        copy.sync();
    temp.replace(path);
    if (durable)
        DiskFile::syncFolderOf(path);
    return result;
}

}  // namespace zip
