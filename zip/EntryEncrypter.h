#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zip {

// The cipher of a new entry: bytes in front of the data, the data encrypted in place, bytes
// after it. All of them count in the entry's compressed size.
class EntryEncrypter {
public:
    virtual ~EntryEncrypter() = default;
    virtual std::string header() = 0;
    virtual void encrypt(uint8_t* data, size_t size) = 0;
    virtual std::string trailer() = 0;
};

}  // namespace zip
