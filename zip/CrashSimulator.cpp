/*
 * Counts changes in process-wide atomics and starts refusing them once the armed limit is passed.
 */
#include "CrashSimulator.h"

#include "CZipException.h"

#include <atomic>

namespace zip {

namespace {
std::atomic<bool> g_armed{false};
std::atomic<bool> g_crashed{false};
std::atomic<uint64_t> g_limit{0};
std::atomic<uint64_t> g_seen{0};
}  // namespace

void CrashSimulator::arm(uint64_t writesBeforeCrash)
{
    g_limit = writesBeforeCrash;
    g_seen = 0;
    g_crashed = false;
    // Set last, so a thread that sees the hook armed also sees the counters reset.
    g_armed = true;
}

void CrashSimulator::disarm()
{
    g_armed = false;
    g_crashed = false;
}

bool CrashSimulator::crashed()
{
    return g_crashed;
}

uint64_t CrashSimulator::writesSeen()
{
    return g_seen;
}

bool CrashSimulator::allowChange()
{
    if (!g_armed)
        return true;
    if (g_crashed)
        return false;
    // With a limit of 2, calls 1 and 2 pass, call 3 throws, and later calls return false above
    // without being counted.
    if (++g_seen <= g_limit)
        return true;
    g_crashed = true;
    throw CZipException(ZipCause::aborted, "simulated crash");
}

}  // namespace zip
