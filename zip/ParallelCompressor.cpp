/*
 * Workers claim jobs in index order, read and deflate each file whole, and park the result until
 * the writing thread takes it. One mutex guards the claim counter, the bytes in flight, the
 * results and the stop flag, and one condition variable announces every change to both sides. A
 * job occupies the budget from its claim until its result is taken.
 */
#include "ParallelCompressor.h"

#include "BlockCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zip {

ParallelCompressor::ParallelCompressor(std::vector<Job> jobs, int level, unsigned threads, uint64_t budget)
    : m_jobs(std::move(jobs)), m_results(m_jobs.size()), m_done(m_jobs.size()), m_iLevel(level), m_budget(budget)
{
    for (unsigned i = 0; i < threads && m_workers.start([this] { work(); }); ++i) {
    }
}

ParallelCompressor::~ParallelCompressor()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so that a worker about to wait cannot miss the wake-up.
        m_bStop = true;
    }
    m_changed.notify_all();
    m_workers.join();
}

ParallelCompressor::Result ParallelCompressor::compress(const Job& job) const
{
    Result r;
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return r;
    // The spare byte reveals growth: a file listed with 100 bytes that fills all 101 has grown.
    std::vector<uint8_t> content(static_cast<size_t>(job.size) + 1);
    size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (filled += static_cast<size_t>(n)) == content.size())
            break;
    }
    ::close(fd);
    if (filled > job.size)
        return r;  // grew meanwhile: the writer streams it instead
    r.size = filled;
    r.crc = BlockCodec::crc32(0, content.data(), filled);
    BlockCodec::compress(m_iLevel, content.data(), filled, r.data);
    r.ok = true;
    return r;
}

void ParallelCompressor::work()
{
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                // A job larger than the whole budget still runs, but only when nothing else is in
                // flight; otherwise it would wait forever. With a budget of 100 and 80 in flight,
                // a job of 30 waits.
                return m_bStop ||
                       (m_next < m_jobs.size() && (m_inFlight == 0 || m_inFlight + m_jobs[m_next].size <= m_budget));
            });
            if (m_bStop)
                return;
            index = m_next++;
            m_inFlight += m_jobs[index].size;
        }
        Result r;
        // An exception leaving a thread would end the process.
        try {
            r = compress(m_jobs[index]);
        } catch (...) {
            r = Result{};  // reported as failed; the writer then streams the file itself
        }
        {
            std::lock_guard lock(m_mutex);
            m_results[index] = std::move(r);
            m_done[index] = true;
        }
        m_changed.notify_all();
    }
}

ParallelCompressor::Result ParallelCompressor::take(size_t index)
{
    if (m_workers.size() == 0) {
        try {
            return compress(m_jobs[index]);
        } catch (...) {
            return Result{};  // the writer streams the file itself
        }
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done[index]; });
    Result r = std::move(m_results[index]);
    // Must happen once per job, or the unsigned count would wrap. Taking out of order could block,
    // because earlier results not yet taken may hold the budget that the wanted job needs.
    m_inFlight -= m_jobs[index].size;
    lock.unlock();
    m_changed.notify_all();
    return r;
}

}  // namespace zip
