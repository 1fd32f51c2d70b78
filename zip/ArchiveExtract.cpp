// Batch extraction: entries written below a folder, several at once on worker threads.

#include "ArchiveCore.h"

#include "CZipException.h"
#include "EntryReader.h"
#include "FileExtractor.h"
#include "NameCodec.h"
#include "WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <string_view>

namespace zip {

namespace {

// Two targets that name the same file (in any case of the separators) must be written in their
// order: then the batch runs on one thread.
bool targetsClash(const std::vector<Archive::ExtractTarget>& targets)
{
    std::set<std::string> seen;
    for (const Archive::ExtractTarget& target : targets) {
        std::string key = target.relativePath;
        for (char& c : key)
            if (c == '\\')
                c = '/';
        if (!seen.insert(key).second)
            return true;
    }
    return false;
}

Archive::ExtractOutcome failureOf(std::exception_ptr error)
{
    Archive::ExtractOutcome outcome;
    outcome.kind = Archive::ExtractOutcome::failed;
    outcome.error = error;
    outcome.cause = ZipCause::generic;
    try {
        std::rethrow_exception(error);
    } catch (const CZipException& e) {
        outcome.cause = e.cause();
        outcome.detail = e.what();
    } catch (const std::exception& e) {
        outcome.detail = e.what();
    } catch (...) {
    }
    // A path through a link is refused like an unsafe name: nothing was written for it.
    if (outcome.cause == ZipCause::throughLink) {
        outcome.kind = Archive::ExtractOutcome::refused;
        outcome.error = nullptr;
    }
    return outcome;
}

std::string normalized(const std::string& relative)
{
    std::string key = relative;
    std::replace(key.begin(), key.end(), '\\', '/');
    while (!key.empty() && key.back() == '/')
        key.pop_back();
    return key;
}

// For each folder target, whether another target of the batch lies below it: such a folder is
// made by its entries, and when every one of them failed it is not made for nothing.
std::vector<bool> foldersWithEntriesBelow(const std::vector<Archive::ExtractTarget>& targets,
                                          const std::vector<size_t>& folders)
{
    std::vector<std::string> paths;
    paths.reserve(targets.size());
    for (const Archive::ExtractTarget& target : targets)
        paths.push_back(normalized(target.relativePath));
    std::sort(paths.begin(), paths.end());
    std::vector<bool> below(targets.size());
    for (size_t i : folders) {
        const std::string prefix = normalized(targets[i].relativePath) + "/";
        const auto next = std::lower_bound(paths.begin(), paths.end(), prefix);
        below[i] = next != paths.end() && next->compare(0, prefix.size(), prefix) == 0;
    }
    return below;
}

std::string_view parentOf(const std::string& relative)
{
    const size_t slash = relative.find_last_of("/\\");
    return slash == std::string::npos ? std::string_view() : std::string_view(relative).substr(0, slash);
}

// Where each run of the files to extract begins, and the end: neighbours in one folder, up to
// runEntries of them and about runBytes, so that the threads, taking a run each, seldom write in
// the same folder at once (every file made and every one put in place takes its folder's lock)
// and a long entry holds up no short ones behind it.
template <typename SizeOf>
std::vector<size_t> runsOf(const std::vector<size_t>& files, const std::vector<Archive::ExtractTarget>& targets,
                           const SizeOf& sizeOf)
{
    constexpr size_t runEntries = 256;
    constexpr uint64_t runBytes = uint64_t{8} << 20;
    std::vector<size_t> starts;
    uint64_t bytes = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        const bool sameFolder =
            k > 0 && parentOf(targets[files[k]].relativePath) == parentOf(targets[files[k - 1]].relativePath);
        if (starts.empty() || !sameFolder || k - starts.back() >= runEntries || bytes >= runBytes) {
            starts.push_back(k);
            bytes = 0;
        }
        bytes += sizeOf(files[k]);
    }
    starts.push_back(files.size());
    return starts;
}

}  // namespace

std::vector<Archive::ExtractOutcome> ArchiveCore::extractTo(const std::vector<ExtractTarget>& targets,
                                                            const std::string& destFolder, const EntryDone& entryDone,
                                                            const OperationControl& control)
{
    requireOpen();
    std::vector<ExtractOutcome> outcomes(targets.size());
    std::vector<size_t> files;
    std::vector<size_t> folders;
    bool links = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        const EntryRecord* r = record(targets[i].index);
        const bool folder = r != nullptr && r->info.isDirectory();
        (folder ? folders : files).push_back(i);
        links = links || (r != nullptr && r->info.isLink());
    }
    FileExtractor out(destFolder, &control);
    std::atomic<bool> stopped{false};
    const auto extract = [&](size_t i) {
        const EntryRecord* r = record(targets[i].index);
        try {
            outcomes[i].kind =
                (r == nullptr || !m_input) ? ExtractOutcome::refused : extractOne(*r, out, targets[i].relativePath);
        } catch (...) {
            outcomes[i] = failureOf(std::current_exception());
            // A disk that was not given back, or a cancel, ends the batch; any other failure costs
            // only its entry.
            if (outcomes[i].cause == ZipCause::aborted)
                stopped = true;
        }
        if (entryDone)
            entryDone(i);
    };
    const std::vector<size_t> runs = runsOf(files, targets, [&](size_t i) {
        const EntryRecord* r = record(targets[i].index);
        return r != nullptr ? r->info.uncompressedSize : 0;
    });
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t run = next++; run + 1 < runs.size() && !stopped; run = next++) {
            for (size_t k = runs[run]; k < runs[run + 1] && !stopped; ++k) {
                if (control.isCancelled()) {
                    stopped = true;
                    break;
                }
                extract(files[k]);
            }
        }
    };
    // Each entry reads its own range of a single file; a set being read disk by disk, an archive
    // being written, clashing targets and links (whose place later entries must not pass) go one
    // by one.
    const bool oneByOne =
        m_multiDisk != MultiDisk::none || m_output || files.size() < 8 || links || targetsClash(targets);
    WorkerThreads::runShared(oneByOne ? 0 : WorkerThreads::extraThreads(8), work);
    out.removeFoldersLeftEmpty();

    const std::vector<bool> entriesBelow = foldersWithEntriesBelow(targets, folders);
    for (size_t i : folders) {
        if (stopped)
            break;
        if (entriesBelow[i] && !out.folderExists(normalized(targets[i].relativePath))) {
            outcomes[i].kind = ExtractOutcome::written;  // its entries failed: nothing to make it for
            if (entryDone)
                entryDone(i);
            continue;
        }
        extract(i);
    }
    return outcomes;
}

bool ArchiveCore::passwordFits(int index) const
{
    requireOpen();
    const EntryRecord* r = record(index);
    if (r == nullptr || !m_input || !r->info.isEncrypted())
        return true;
    try {
        EntryReader reader(*m_input, *r, m_strPassword);
    } catch (const CZipException& e) {
        return e.cause() != ZipCause::badPassword;
    }
    return true;
}

}  // namespace zip
