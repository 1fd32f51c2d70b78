/*
 * Writes the repaired archive to a temporary file and renames it over the target as the last
 * change to its content. The entries go first, at the offsets they have in the layout, so the
 * records' localHeaderOffset values hold for the new directory too. An exception before the rename
 * leaves the target as it was, and RewriteCopy's destructor removes the temporary file.
 */
#include "RepairWriter.h"

#include "Archive.h"
#include "CZipException.h"
#include "CentralDirectoryWriter.h"
#include "RewriteCopy.h"
#include "SingleFileOutput.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sys/stat.h>

namespace zip {

namespace {

// A large entry reports its progress in steps of this size.
constexpr uint64_t progressStep = uint64_t{64} << 20;

// The process's umask, read without changing it (another thread may be creating files).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The value is octal: "0022" gives 022, so the copy's mode becomes 0666 & ~022 = 0644. Without
    // such a line the usual 022 is assumed.
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

void RepairWriter::refuseSource(const DiskFile& source, const std::string& targetPath)
{
    struct stat ours {};
    struct stat target {};
    if (::stat(targetPath.c_str(), &target) != 0)
        return;
    // Device and inode are compared instead of paths, so another spelling, a symbolic link or a
    // hard link to the source is refused too.
    if (::fstat(source.descriptor(), &ours) == 0 && ours.st_dev == target.st_dev && ours.st_ino == target.st_ino)
        raise(ZipCause::badState, "the repaired copy cannot replace the damaged archive");
}

void RepairWriter::copyEntries(const RecoveredLayout& layout, const std::vector<EntryRecord>& records, DiskFile& copy,
                               const OperationControl& control)
{
    // Pointers are sorted, not the records, whose own order the central directory keeps.
    std::vector<const EntryRecord*> inLayout;
    for (const EntryRecord& r : records)
        inLayout.push_back(&r);
    std::sort(inLayout.begin(), inLayout.end(),
              [](const EntryRecord* a, const EntryRecord* b) { return a->localHeaderOffset < b->localHeaderOffset; });
    const uint64_t total = layout.size();
    for (size_t k = 0; k < inLayout.size(); ++k) {
        const uint64_t from = inLayout[k]->localHeaderOffset;
        // An entry reaches to the next one's header, so whatever follows its data goes along. An
        // entry of 150 MiB is copied in steps of 64, 64 and 22 MiB.
        const uint64_t to = k + 1 < inLayout.size() ? inLayout[k + 1]->localHeaderOffset : total;
        for (uint64_t at = from; at < to; at += progressStep) {
            control.report(at, total, inLayout[k]->info.name);
            layout.copyTo(at, std::min(progressStep, to - at), copy, at, control);
        }
    }
    control.report(total, total);
}

void RepairWriter::checkCopy(const std::string& path, size_t entries)
{
    Archive check;
    check.open(path, OpenMode::readOnly);
    if (static_cast<size_t>(check.entryCount()) != entries)
        raise(ZipCause::badArchive, "the repaired copy does not read back whole");
    check.close(true);
}

void RepairWriter::write(const RecoveredLayout& layout, const std::vector<EntryRecord>& records,
                         const std::string& rawComment, const DiskFile& source, const std::string& targetPath,
                         bool durable, const OperationControl& control)
{
    refuseSource(source, targetPath);
    RewriteCopy::removeLeftoversOf(targetPath);
    RewriteCopy temp(targetPath);
    DiskFile& copy = temp.file();
    ::fchmod(copy.descriptor(), 0666 & ~currentUmask());
    copyEntries(layout, records, copy, control);
    // Catches a cancel that came during the last block.
    control.checkCancelled();
    SingleFileOutput out(copy, 0, layout.size());
    CentralDirectoryWriter::write(out, records, rawComment);
    // checkCopy opens the file anew by its path, so the directory must have reached it by then.
    out.flush();
    if (durable)
        copy.sync();
    checkCopy(temp.path(), records.size());
    temp.replace(targetPath);
    // The rename itself lasts through a crash only once the folder is synced; the content was
    // synced before it.
    if (durable)
        DiskFile::syncFolderOf(targetPath);
}

}  // namespace zip
