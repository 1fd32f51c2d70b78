#include "PendingChecks.h"

#include "CZipException.h"
#include "DataCheck.h"
#include "WorkerThreads.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace zip {

namespace {

constexpr auto pollEvery = std::chrono::milliseconds(20);

// The work the threads share: the entries in order, each taken by one of them.
struct Shared {
    std::vector<FoundEntry*> entries;
    std::vector<uint8_t> passed;
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    std::atomic<uint64_t> bytes{0};
    std::atomic<bool> stop{false};
    bool cancelled = false;
    std::mutex lock;
    std::exception_ptr failure;
    uint64_t total = 0;  // bytes to check

    explicit Shared(std::map<uint64_t, FoundEntry>& found)
    {
        for (auto& [position, entry] : found) {
            if (entry.pending) {
                entries.push_back(&entry);
                total += entry.dataEnd - entry.dataStart;
            }
        }
        passed.resize(entries.size());
    }

    // Every entry is checked now; those that failed, by header position.
    std::vector<uint64_t> failedEntries()
    {
        std::vector<uint64_t> failed;
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i]->pending = false;
            if (!passed[i])
                failed.push_back(entries[i]->headerPosition);
        }
        return failed;
    }

    // Checks entries until none is left or the work stops.
    void work(const DiskFile& file, const std::string& password, const std::function<bool()>& stopped)
    {
        for (size_t i = next++; i < entries.size() && !stop; i = next++) {
            const FoundEntry& e = *entries[i];
            try {
                passed[i] = DataCheck::passes(file, e.record, e.dataStart, password, stopped);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(lock);
                failure = std::current_exception();
                stop = true;
            }
            bytes += e.dataEnd - e.dataStart;
            ++finished;
        }
    }
};

}  // namespace

std::vector<uint64_t> PendingChecks::run(std::map<uint64_t, FoundEntry>& found)
{
    Shared shared(found);
    uint64_t reported = UINT64_MAX;
    // On the calling thread only: the cancel and the progress.
    const auto watch = [&] {
        if (m_control.cancelled && m_control.cancelled()) {
            shared.cancelled = true;
            shared.stop = true;
        }
        if (shared.bytes != reported && m_progress) {
            reported = shared.bytes;
            m_progress(reported, shared.total);
        }
        return shared.stop.load();
    };
    // Once before and once after the work, so that the operation always hears of both.
    watch();
    {
        WorkerThreads workers;
        for (unsigned i = 0; i < WorkerThreads::extraThreads(8); ++i)
            if (!workers.start([&] { shared.work(m_file, m_strPassword, [&] { return shared.stop.load(); }); }))
                break;
        if (workers.size() == 0)
            shared.work(m_file, m_strPassword, watch);
        while (shared.finished < shared.entries.size() && !watch())
            std::this_thread::sleep_for(pollEvery);
    }
    watch();
    if (shared.cancelled)
        raise(ZipCause::aborted, "cancelled");
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    return shared.failedEntries();
}

}  // namespace zip
