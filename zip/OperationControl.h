#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zip {

// How a long operation tells how far it is and learns that it should stop. progress and
// cancelled are called on the thread that runs the operation: progress after each entry (and
// during a long one), cancelled at every block of data, so a stop takes effect within a fraction
// of a second. The batch calls that work on several threads (extractTo, addFiles) tell the bytes
// they handle through advanced instead, and ask cancelled, from any of their threads.
struct OperationControl {
    struct Step {
        uint64_t bytesDone = 0;
        uint64_t bytesTotal = 0;
        std::string current;  // the entry being handled, as callers see names; may be empty
    };
    std::function<void(const Step&)> progress;
    // True stops the operation: it raises aborted and leaves no new file behind.
    std::function<bool()> cancelled;
    // So many more bytes of the work are done.
    std::function<void(uint64_t bytes)> advanced;

    void report(uint64_t done, uint64_t total, const std::string& current = {}) const
    {
        if (progress)
            progress({done, total, current});
    }
    void add(uint64_t bytes) const
    {
        if (advanced)
            advanced(bytes);
    }
    bool isCancelled() const { return cancelled && cancelled(); }
    void checkCancelled() const;
};

}  // namespace zip
