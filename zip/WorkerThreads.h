#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace zip {

// The worker threads of the layer's batch calls. A thread the system will not start (its limit
// reached) is simply not there: every batch call is written so that the threads it has, the
// calling one included, do all the work. Tests make every start fail to prove it.
class WorkerThreads {
public:
    WorkerThreads() = default;
    ~WorkerThreads() { join(); }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Starts one thread running work; false when it could not be started.
    bool start(std::function<void()> work);
    std::size_t size() const { return m_threads.size(); }
    void join();

    // Runs work on the calling thread and on up to extra more threads, and returns when all of
    // them are done: work must take its items from a shared source until none is left.
    static void runShared(unsigned extra, const std::function<void()>& work);
    // How many threads a batch call may use besides the caller's: 0 on a single core.
    static unsigned extraThreads(unsigned most);

    // For tests: while set, no thread starts.
    static void refuseStarts(bool refuse);

private:
    std::vector<std::thread> m_threads;
};

}  // namespace zip
