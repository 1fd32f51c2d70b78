#pragma once

#include <cstddef>
#include <functional>

namespace zip {

// Runs a batch's items in two steps on the calling thread and worker threads: a check, taken in
// the items' order and at most a window ahead of the work, then the work, which an item starts
// only once it and every item before it have passed their checks. A failed check (a wrong
// password) thus stops the batch with every item before it worked and nothing from it on begun,
// as one thread going through the items would, while the checks themselves (the key
// derivations) run side by side. One thread alternates: check an item, work it, go on.
class CheckedBatch {
public:
    // false stops the batch: check(i) at item i (it is not worked), work(i) after item i (items
    // after it may have begun meanwhile).
    using Step = std::function<bool(std::size_t item)>;

    static void run(std::size_t count, unsigned extraThreads, std::size_t window, const Step& check, const Step& work);
};

}  // namespace zip
