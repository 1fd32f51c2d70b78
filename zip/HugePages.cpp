/*
 * Advises the kernel to use huge pages for a table.
 */
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace zip {

void adviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounded inwards: a range from 1 to 7 MiB is advised from 2 to 6 MiB.
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (start + bytes) & ~(huge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace zip
