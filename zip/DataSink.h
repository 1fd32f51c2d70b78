#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zip {

// Receives an entry's uncompressed bytes block by block, in order.
using DataSink = std::function<void(const uint8_t* data, size_t size)>;

}  // namespace zip
