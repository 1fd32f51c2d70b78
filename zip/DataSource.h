#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zip {

// One layer of reading an entry's data: the raw bytes of the archive, a decrypter, a
// decompressor. Each layer pulls from the one below it, so a new method or cipher is one more
// layer, composed per entry.
class DataSource {
public:
    virtual ~DataSource() = default;
    // The next bytes, empty at the end of the data. The caller may change them in place; they
    // stay valid until the next call.
    virtual std::span<uint8_t> next() = 0;
};

}  // namespace zip
