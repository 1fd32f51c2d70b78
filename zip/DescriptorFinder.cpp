/*
 * Maps each possible data start to the descriptors that point back to it. The first call of
 * endsFor() scans the whole file's candidates; later calls only look up.
 */
#include "DescriptorFinder.h"

#include <algorithm>

namespace zip {

// A descriptor at 1000 with compressed size 300 is filed under start 700; a size above 1000 would
// begin before the file and is dropped.
void DescriptorFinder::add(uint64_t descriptorAt, bool signature, bool wide)
{
    const auto d = DataDescriptor::read(m_reader, descriptorAt, signature, wide);
    if (!d || d->compressedSize > descriptorAt)
        return;
    m_byStart[descriptorAt - d->compressedSize].push_back({descriptorAt, *d});
}

void DescriptorFinder::build()
{
    m_bBuilt = true;
    for (const uint64_t at : m_index.descriptors()) {
        add(at, true, false);
        add(at, true, true);
    }
    // Without a signature the descriptor ends where the next record (or the file) begins.
    std::vector<uint64_t> next = m_index.followers();
    next.push_back(m_index.fileSize());
    for (const uint64_t at : next) {
        // A CRC and two sizes take 12 bytes with 4-byte sizes, 20 with 8-byte ones.
        if (at >= 12)
            add(at - 12, false, false);
        if (at >= 20)
            add(at - 20, false, true);
    }
    for (auto& [start, ends] : m_byStart)
        std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.dataEnd < b.dataEnd; });
}

const std::vector<DescriptorFinder::End>& DescriptorFinder::endsFor(uint64_t dataStart)
{
    if (!m_bBuilt)
        build();
    const auto found = m_byStart.find(dataStart);
    return found == m_byStart.end() ? m_none : found->second;
}

}  // namespace zip
