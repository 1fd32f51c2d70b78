/*
 * Runs one piece of work on several threads. runShared() starts what it can, works on the calling
 * thread as well and then joins, so a failed start just leaves more for the others.
 */
#include "WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace zip {

namespace {
std::atomic<bool> g_refuse{false};
}  // namespace

bool WorkerThreads::start(std::function<void()> work)
{
#ifdef KERBO_ZIP_ONE_THREAD
    // A build that must stay small (the self-extractor) carries no thread code: its callers do
    // all the work themselves.
    (void)work;
    return false;
#else
    if (g_refuse)
        return false;
    try {
        m_threads.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
#endif
}

void WorkerThreads::join()
{
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
    m_threads.clear();
}

void WorkerThreads::runShared(unsigned extra, const std::function<void()>& work)
{
    WorkerThreads workers;
    for (unsigned i = 0; i < extra && workers.start(work); ++i) {
    }
    // If this throws, the destructor of workers still joins the threads.
    work();
    workers.join();
}

unsigned WorkerThreads::extraThreads(unsigned most)
{
    // hardware_concurrency() may return 0. most includes the calling thread and must be at least
    // 1: 8 on 4 cores gives 3.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    return std::min(most, hardware) - 1;
}

void WorkerThreads::refuseStarts(bool refuse)
{
    g_refuse = refuse;
}

}  // namespace zip
