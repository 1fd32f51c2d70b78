#pragma once

#include "DataSource.h"
#include "EntryInfo.h"

namespace zip {

// Method 8 for entries small enough to hold in memory: inflated as one block, which is faster
// than streaming. The output is exactly the declared size or nothing.
class BlockInflater : public DataSource {
public:
    BlockInflater(DataSource& input, const EntryInfo& info) : m_input(input), m_info(info) {}
    // Larger entries stream: as fast, and an extraction on every core does not hold several
    // MiB per thread.
    static constexpr uint64_t wholeEntry = uint64_t{1} << 20;
    static bool fits(const EntryInfo& info);

    std::span<uint8_t> next() override;

private:
    DataSource& m_input;
    const EntryInfo& m_info;
    bool m_bDone = false;
};

}  // namespace zip
