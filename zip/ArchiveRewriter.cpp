#include "ArchiveRewriter.h"

#include "CZipException.h"
#include "CentralDirectoryWriter.h"
#include "RewriteCopy.h"
#include "SingleFileOutput.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zip {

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

ArchiveRewriter::Result ArchiveRewriter::removeEntries(DiskFile& archive, uint64_t prefix,
                                                       const std::vector<EntryRecord>& records, uint64_t dataEnd,
                                                       const std::vector<bool>& doomed, const std::string& rawComment,
                                                       bool durable)
{
    // Each entry reaches from its local header to the next one (or to the directory).
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return records[a].localHeaderOffset < records[b].localHeaderOffset; });
    std::vector<uint64_t> extent(records.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const uint64_t next = k + 1 < order.size() ? records[order[k + 1]].localHeaderOffset : dataEnd;
        extent[order[k]] = next - records[order[k]].localHeaderOffset;
    }

    const std::string& path = archive.path();
    RewriteCopy temp(path);
    DiskFile& copy = temp.file();
    Result result;
    struct stat st {};
    if (::fstat(archive.descriptor(), &st) == 0)
        ::fchmod(copy.descriptor(), st.st_mode & 07777);
    // Everything before the first entry stays as it is: a self-extractor's program, whether the
    // offsets count from the start of the file or from the end of the prefix.
    const uint64_t lead = order.empty() ? dataEnd : records[order.front()].localHeaderOffset;
    copyRange(archive, 0, prefix + lead, copy, 0);
    uint64_t position = lead;
    std::vector<uint64_t> moved(records.size());
    // Neighbouring kept entries are copied as one range.
    uint64_t runStart = 0;
    uint64_t runSize = 0;
    const auto flushRun = [&] {
        copyRange(archive, prefix + runStart, runSize, copy, prefix + position);
        position += runSize;
        runSize = 0;
    };
    for (size_t k : order) {
        if (doomed[k]) {
            flushRun();
            continue;
        }
        if (runSize == 0)
            runStart = records[k].localHeaderOffset;
        moved[k] = position + runSize;
        runSize += extent[k];
    }
    flushRun();
    // The directory keeps the entries' original order.
    for (size_t i = 0; i < records.size(); ++i) {
        if (doomed[i])
            continue;
        result.records.push_back(records[i]);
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
