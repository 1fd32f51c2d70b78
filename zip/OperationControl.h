#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zip {

// How a long operation tells how far it is and learns that it should stop. Both functions are
// called on the thread that runs the operation: progress after each entry (and during a long
// one), cancelled at every block of data, so a stop takes effect within a fraction of a second.
struct OperationControl {
    struct Step {
        uint64_t bytesDone = 0;
        uint64_t bytesTotal = 0;
        std::string current;  // the entry being handled, as callers see names; may be empty
    };
    std::function<void(const Step&)> progress;
    // True stops the operation: it raises aborted and leaves no new file behind.
    std::function<bool()> cancelled;

    void report(uint64_t done, uint64_t total, const std::string& current = {}) const
    {
        if (progress)
            progress({done, total, current});
    }
    void checkCancelled() const;
};

}  // namespace zip
