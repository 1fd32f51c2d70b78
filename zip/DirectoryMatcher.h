#pragma once

#include "CachedFileReader.h"
#include "DirectoryRemains.h"
#include "LocalHeader.h"
#include "SignatureIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zip {

// Pairs the local headers found in a damaged archive with the central records that remain: by the
// offset a record gives, once the shift between offsets and file positions is known (a
// self-extractor in front, bytes lost or added before the entries), and else by name.
class DirectoryMatcher {
public:
    DirectoryMatcher(const DirectoryRemains& remains, const SignatureIndex& index, CachedFileReader& reader);

    // File position minus the offset the records give.
    int64_t shift() const { return m_shift; }
    // The record not taken yet that belongs to the header, or -1.
    int recordFor(const LocalHeader& local) const;
    // Where record i puts its local header in the file; none when that is outside the file.
    std::optional<uint64_t> expectedAt(size_t i) const;

private:
    void estimateShift(CachedFileReader& reader);

    const DirectoryRemains& m_remains;
    const SignatureIndex& m_index;
    int64_t m_shift = 0;
    std::unordered_map<uint64_t, size_t> m_byPosition;
    std::unordered_map<std::string, std::vector<size_t>> m_byName;
    mutable std::unordered_map<std::string, size_t> m_firstFree;
};

}  // namespace zip
