#pragma once

#include "WorkerThreads.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace zip {

// How many slices forEachSlice cuts [0, count) into: one per thread it may use, each of at least
// minimumSlice items.
inline std::size_t sliceCount(std::size_t count, std::size_t minimumSlice)
{
#ifdef KERBO_ZIP_ONE_THREAD
    return 1;  // a build without worker threads (see WorkerThreads.cpp)
#endif
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / std::max<std::size_t>(minimumSlice, 1), 1,
                                   std::min<std::size_t>(hardware, 8));
}

// Runs body(slice, begin, end) over consecutive slices of [0, count) on several threads, the
// caller's among them, when there is enough work for more than one (see sliceCount); slice
// numbers the slices in order from 0. An exception ends its own slice only; once every slice has
// ended, the one from the earliest slice is rethrown, so the caller sees what a single pass in
// order would have met first.
template <class Body>
void forEachSlice(std::size_t count, std::size_t minimumSlice, Body&& body)
{
    const std::size_t slices = sliceCount(count, minimumSlice);
    if (slices == 1) {
        body(std::size_t{0}, std::size_t{0}, count);
        return;
    }
    std::vector<std::exception_ptr> failures(slices);
    const auto run = [&](std::size_t slice) {
        try {
            body(slice, count * slice / slices, count * (slice + 1) / slices);
        } catch (...) {
            failures[slice] = std::current_exception();
        }
    };
    WorkerThreads workers;
    for (std::size_t slice = 1; slice < slices; ++slice) {
        if (!workers.start([&run, slice] { run(slice); }))
            run(slice);  // no thread to be had: this one does the slice itself
    }
    run(0);
    workers.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace zip
