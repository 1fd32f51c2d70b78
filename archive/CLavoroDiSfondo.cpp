#include "CLavoroDiSfondo.h"

#include "CAvanzamento.h"
#include "WorkerThreads.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

void CLavoroDiSfondo::Esegui(const std::function<void()>& lavoro, const std::function<void()>& attesa,
                             bool bSulThreadChiamante)
{
    if (bSulThreadChiamante) {
        lavoro();
        return;
    }
    std::mutex mutex;
    std::condition_variable finito;
    bool bFinito = false;
    std::exception_ptr errore;
    zip::WorkerThreads thread;
    const bool bAvviato = thread.start([&] {
        try {
            lavoro();
        } catch (...) {
            errore = std::current_exception();
        }
        const std::lock_guard blocco(mutex);
        bFinito = true;
        finito.notify_all();
    });
    if (!bAvviato) {
        lavoro();
        return;
    }
    // At once: the wait dialog shows its first state, and an "Annulla" already asked for counts.
    attesa();
    // Each wake repaints the windows, every other one shows the progress too.
    constexpr std::chrono::milliseconds intervallo(CAvanzamento::IntervalloRidisegnoMs);
    std::unique_lock blocco(mutex);
    while (!bFinito) {
        if (finito.wait_for(blocco, intervallo, [&] { return bFinito; }))
            break;
        blocco.unlock();
        attesa();
        blocco.lock();
    }
    blocco.unlock();
    thread.join();
    if (errore)
        std::rethrow_exception(errore);
}
