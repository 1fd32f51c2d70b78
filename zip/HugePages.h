#pragma once

#include <cstddef>

namespace zip {

// Asks the kernel to back a large, not yet touched table with huge pages: filling tens of
// megabytes page by page costs a fault for every 4 KiB. Only the whole 2 MiB blocks inside the
// range are affected; a refusal changes nothing but speed.
void adviseHugePages(const void* data, std::size_t bytes);

}  // namespace zip
