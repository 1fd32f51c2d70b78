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

void ArchiveRewriter::copyRange(const DiskFile& from, uint64_t offset, uint64_t size, DiskFile& to, uint64_t at)
{
    while (size > 0) {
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
                                                       bool durable)
{
    Change change;
    change.doomed = &doomed;
    return rewrite(archive, prefix, records, dataEnd, change, rawComment, durable, {});
}

ArchiveRewriter::Result ArchiveRewriter::replaceEntry(DiskFile& archive, uint64_t prefix,
                                                      const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                      size_t index, const EntryWrite& write,
                                                      const std::string& rawComment, bool durable,
                                                      const OperationControl& control)
{
    Change change;
    change.replaced = index;
    change.write = &write;
    return rewrite(archive, prefix, records, dataEnd, change, rawComment, durable, control);
}

ArchiveRewriter::Result ArchiveRewriter::rewrite(DiskFile& archive, uint64_t prefix,
                                                 const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                 const Change& change, const std::string& rawComment, bool durable,
                                                 const OperationControl& control)
{
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return records[a].localHeaderOffset < records[b].localHeaderOffset; });
    const std::vector<uint64_t> extent = extents(records, order, dataEnd);

    const std::string& path = archive.path();
    RewriteCopy temp(path);
    DiskFile& copy = temp.file();
    struct stat st {};
    if (::fstat(archive.descriptor(), &st) == 0)
        ::fchmod(copy.descriptor(), st.st_mode & 07777);
    copyRange(archive, 0, prefix, copy, 0);
    uint64_t position = 0;
    std::vector<uint64_t> moved(records.size());
    EntryRecord replacement;
    // Neighbouring kept entries are copied as one range.
    uint64_t runStart = 0;
    uint64_t runSize = 0;
    const auto flushRun = [&] {
        for (uint64_t done = 0; done < runSize; done += copyStep) {
            control.checkCancelled();
            control.report(runStart + done, dataEnd);
            const uint64_t n = std::min(copyStep, runSize - done);
            copyRange(archive, prefix + runStart + done, n, copy, prefix + position + done);
        }
        position += runSize;
        runSize = 0;
    };
    for (size_t k : order) {
        if ((change.doomed != nullptr && (*change.doomed)[k]) || k == change.replaced) {
            flushRun();
            if (k == change.replaced) {
                SingleFileOutput out(copy, prefix, position);
                replacement = (*change.write)(out, copy);
                out.flush();
                moved[k] = position;
                position = out.position();
            }
            continue;
        }
        if (runSize == 0)
            runStart = records[k].localHeaderOffset;
        moved[k] = position + runSize;
        runSize += extent[k];
    }
    flushRun();
    control.checkCancelled();
    // The directory keeps the entries' original order.
    Result result;
    for (size_t i = 0; i < records.size(); ++i) {
        if (change.doomed != nullptr && (*change.doomed)[i])
            continue;
        result.records.push_back(i == change.replaced ? replacement : records[i]);
        result.records.back().localHeaderOffset = moved[i];
    }
    result.dataEnd = position;
    SingleFileOutput out(copy, prefix, position);
    CentralDirectoryWriter::write(out, result.records, rawComment);
    out.flush();
    if (durable)
        copy.sync();
    temp.replace(path);
    if (durable)
        DiskFile::syncFolderOf(path);
    return result;
}

}  // namespace zip
