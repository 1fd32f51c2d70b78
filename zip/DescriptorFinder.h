#pragma once

#include "CachedFileReader.h"
#include "LocalHeader.h"
#include "SignatureIndex.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zip {

// Where the data of an entry of unknown size may end, when it cannot be decoded to its end: at a
// data descriptor whose compressed size points back to the data's start, found by its signature
// or right in front of the record that follows it. Every descriptor-like place of the file is
// looked at once, so finding the ends of all entries stays linear in the file's size.
class DescriptorFinder {
public:
    DescriptorFinder(const SignatureIndex& index, CachedFileReader& reader) : m_index(index), m_reader(reader) {}

    struct End {
        uint64_t dataEnd = 0;
        DataDescriptor descriptor;
    };
    // The places where data starting at dataStart could end, in file order.
    const std::vector<End>& endsFor(uint64_t dataStart);

private:
    void build();
    void add(uint64_t descriptorAt, bool signature, bool wide);

    const SignatureIndex& m_index;
    CachedFileReader& m_reader;
    bool m_bBuilt = false;
    std::unordered_map<uint64_t, std::vector<End>> m_byStart;
    std::vector<End> m_none;
};

}  // namespace zip
