#pragma once

#include <cstdint>

namespace zip {

// Test hook that makes the file layer behave as if the process died: after a given number of
// writes every later change to the disk (write, truncate, rename, remove) is silently dropped.
// The write that trips it raises a CZipException so the running operation stops there.
class CrashSimulator {
public:
    static void arm(uint64_t writesBeforeCrash);
    static void disarm();
    static bool crashed();
    static uint64_t writesSeen();

    // Called by the file layer before every change; false = drop it.
    static bool allowChange();
};

}  // namespace zip
