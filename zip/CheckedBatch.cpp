#include "CheckedBatch.h"

#include "WorkerThreads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zip {

namespace {

// Alone, a thread checks an item and works it before it goes on.
void runAlone(std::size_t count, const CheckedBatch::Step& check, const CheckedBatch::Step& work)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!check(i) || !work(i))
            return;
}

#ifndef KERBO_ZIP_ONE_THREAD
class SharedBatch {
public:
    SharedBatch(std::size_t count, std::size_t window, const CheckedBatch::Step& check, const CheckedBatch::Step& work)
        : m_check(check), m_work(work), m_checked(count, pending), m_window(std::max<std::size_t>(window, 1)),
          m_end(count)
    {
    }

    // What every thread runs: work what may be worked, else check ahead, else wait for either.
    // A thread is woken only when there is something for it.
    void serve()
    {
        std::unique_lock lock(m_mutex);
        while (m_nextWork < m_end) {
            if (m_nextWork < m_passed) {
                const std::size_t item = m_nextWork++;
                wake(1);  // the window moved on: one more item may be checked
                lock.unlock();
                const bool ok = m_work(item);
                lock.lock();
                if (!ok) {
                    m_end = std::min(m_end, item + 1);
                    wake(m_waiting);
                }
            } else if (m_nextCheck < m_end && m_nextCheck < m_nextWork + m_window) {
                const std::size_t item = m_nextCheck++;
                lock.unlock();
                const bool ok = m_check(item);
                lock.lock();
                const std::size_t passedBefore = m_passed;
                passCheck(item, ok);
                wake(m_end <= m_passed ? m_waiting : m_passed - passedBefore);
            } else {
                ++m_waiting;
                m_changed.wait(lock);
                --m_waiting;
            }
        }
        wake(m_waiting);  // the others may end too
    }

private:
    enum : uint8_t { pending, passed, failed };

    void wake(std::size_t threads)
    {
        if (threads == 0 || m_waiting == 0)
            return;
        if (threads == 1)
            m_changed.notify_one();
        else
            m_changed.notify_all();
    }

    void passCheck(std::size_t item, bool ok)
    {
        m_checked[item] = ok ? passed : failed;
        while (m_passed < m_nextCheck && m_checked[m_passed] == passed)
            ++m_passed;
        if (m_passed < m_nextCheck && m_checked[m_passed] == failed)
            m_end = std::min(m_end, m_passed);
    }

    const CheckedBatch::Step& m_check;
    const CheckedBatch::Step& m_work;
    std::vector<uint8_t> m_checked;
    const std::size_t m_window;
    std::size_t m_end;            // no item from here on is worked
    std::size_t m_nextCheck = 0;  // the next item to check
    std::size_t m_passed = 0;     // every item before it passed its check
    std::size_t m_nextWork = 0;   // the next item to work
    std::size_t m_waiting = 0;    // threads waiting for something to do
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
#endif

}  // namespace

void CheckedBatch::run(std::size_t count, unsigned extraThreads, std::size_t window, const Step& check,
                       const Step& work)
{
#ifndef KERBO_ZIP_ONE_THREAD
    if (extraThreads > 0 && count > 1) {
        SharedBatch batch(count, window, check, work);
        WorkerThreads::runShared(extraThreads, [&batch] { batch.serve(); });
        return;
    }
#else
    (void)extraThreads;
    (void)window;
#endif
    runAlone(count, check, work);
}

}  // namespace zip
