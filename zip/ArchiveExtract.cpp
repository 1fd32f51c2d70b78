// Batch extraction: entries written below a folder, several at once on worker threads.

#include "Archive.h"

#include "CZipException.h"
#include "CheckedBatch.h"
#include "EntryReader.h"
#include "NameCodec.h"
#include "WorkerThreads.h"

#include <memory>
#include <set>

namespace zip {

namespace {

// Entries readied per thread ahead of the writing: enough that no thread waits for a key.
constexpr size_t readyAhead = 4;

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
    return outcome;
}

}  // namespace

std::vector<Archive::ExtractOutcome> Archive::extractTo(const std::vector<ExtractTarget>& targets,
                                                        const std::string& destFolder, const EntryDone& entryDone)
{
    requireOpen();
    std::vector<ExtractOutcome> outcomes(targets.size());
    std::vector<ExtractOutcome::Kind> readied(targets.size());
    std::vector<std::unique_ptr<EntryReader>> readers(targets.size());
    std::vector<std::exception_ptr> unready(targets.size());
    // An encrypted entry is readied ahead: its reader opened, which derives its key once and
    // checks the password before any byte of it reaches the disk. The others open theirs when
    // they are written, on the thread that reads them.
    const auto ready = [&](size_t i) {
        const EntryRecord* r = record(targets[i].index);
        if (r == nullptr || !m_input || !r->info.isEncrypted())
            return true;
        try {
            readied[i] = prepareOne(*r, targets[i].relativePath, readers[i]);
            return true;
        } catch (...) {
            unready[i] = std::current_exception();
        }
        return false;
    };
    const auto write = [&](size_t i) {
        const EntryRecord* r = record(targets[i].index);
        bool ok = true;
        try {
            if (r == nullptr || !m_input)
                outcomes[i].kind = ExtractOutcome::refused;
            else if (!r->info.isEncrypted())
                outcomes[i].kind = prepareOne(*r, targets[i].relativePath, readers[i]);
            else
                outcomes[i].kind = readied[i];
            if (outcomes[i].kind == ExtractOutcome::written)
                writeOne(*r, destFolder, targets[i].relativePath, readers[i].get());
        } catch (...) {
            outcomes[i] = failureOf(std::current_exception());
            ok = false;
        }
        readers[i].reset();
        if (entryDone)
            entryDone(i);
        return ok;
    };
    // Each entry reads its own range of a single file; a set being read disk by disk, an archive
    // being written and clashing targets go one by one.
    const bool oneByOne = m_iMultiDisk != 0 || m_output || targets.size() < 8 || targetsClash(targets);
    const unsigned extra = oneByOne ? 0 : WorkerThreads::extraThreads(8);
    CheckedBatch::run(targets.size(), extra, readyAhead * (extra + 1), ready, write);
    // The batch stopped at the first entry that failed; entries readied ahead of it and failing
    // too were not reached.
    for (size_t i = 0; i < targets.size() && outcomes[i].kind != ExtractOutcome::failed; ++i) {
        if (unready[i]) {
            outcomes[i] = failureOf(unready[i]);
            if (entryDone)
                entryDone(i);
            break;
        }
    }
    return outcomes;
}

std::vector<bool> Archive::extractEntries(const std::vector<int>& indexes, const std::string& destFolder, bool keepPath)
{
    requireOpen();
    std::vector<bool> done(indexes.size());
    std::vector<ExtractTarget> targets;
    std::vector<size_t> positionOf;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const EntryRecord* r = record(indexes[i]);
        // Without its path a folder entry has nothing to give.
        if (r != nullptr && !keepPath && r->info.isDirectory() && !r->info.unsafeName) {
            done[i] = true;
            continue;
        }
        const std::string name = r != nullptr ? r->info.name : std::string();
        targets.push_back({indexes[i], keepPath ? name : NameCodec::lastComponent(name)});
        positionOf.push_back(i);
    }
    const std::vector<ExtractOutcome> outcomes = extractTo(targets, destFolder);
    for (size_t k = 0; k < outcomes.size(); ++k) {
        if (outcomes[k].kind == ExtractOutcome::failed)
            std::rethrow_exception(outcomes[k].error);
        done[positionOf[k]] = outcomes[k].kind == ExtractOutcome::written;
    }
    return done;
}

bool Archive::passwordFits(int index) const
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
