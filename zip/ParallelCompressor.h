#pragma once

#include "WorkerThreads.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zip {

// Reads and deflates small files on worker threads, ahead of the thread that writes them into
// the archive in order. The bytes in flight stay within a budget. Without any worker thread
// the writing thread compresses each file itself when it takes it.
class ParallelCompressor {
public:
    struct Job {
        std::string path;
        uint64_t size = 0;  // as seen by stat; a file that grew is reported as failed
    };
    struct Result {
        bool ok = false;
        std::vector<uint8_t> data;  // raw deflate of the whole file
        uint32_t crc = 0;
        uint64_t size = 0;
    };

    ParallelCompressor(std::vector<Job> jobs, int level, unsigned threads, uint64_t budget);
    ~ParallelCompressor();
    ParallelCompressor(const ParallelCompressor&) = delete;
    ParallelCompressor& operator=(const ParallelCompressor&) = delete;

    // Waits for job index; call with 0, 1, 2, ... in turn.
    Result take(size_t index);

private:
    void work();
    Result compress(const Job& job) const;

    std::vector<Job> m_jobs;
    std::vector<Result> m_results;
    std::vector<bool> m_done;
    int m_iLevel;
    uint64_t m_budget;
    uint64_t m_inFlight = 0;
    size_t m_next = 0;
    bool m_bStop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    WorkerThreads m_workers;
};

}  // namespace zip
