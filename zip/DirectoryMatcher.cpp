#include "DirectoryMatcher.h"

#include <algorithm>
#include <map>

namespace zip {

namespace {
constexpr size_t maxLookedAt = 8;
}  // namespace

DirectoryMatcher::DirectoryMatcher(const DirectoryRemains& remains, const SignatureIndex& index,
                                   CachedFileReader& reader)
    : m_remains(remains), m_index(index)
{
    for (size_t i = 0; i < remains.records.size(); ++i)
        m_byName[remains.records[i].record.storedName()].push_back(i);
    estimateShift(reader);
    for (size_t i = 0; i < remains.records.size(); ++i)
        if (const auto at = expectedAt(i))
            m_byPosition.emplace(*at, i);
}

// The shift most headers agree on, through the names that only one record holds.
void DirectoryMatcher::estimateShift(CachedFileReader& reader)
{
    m_shift = static_cast<int64_t>(m_remains.prefix);
    std::map<int64_t, size_t> votes;
    for (const uint64_t at : m_index.localHeaders()) {
        const auto local = LocalHeader::read(reader, at);
        const auto named = local ? m_byName.find(local->rawName) : m_byName.end();
        if (named != m_byName.end() && named->second.size() == 1)
            ++votes[static_cast<int64_t>(at - m_remains.records[named->second.front()].record.localHeaderOffset)];
    }
    size_t best = votes.count(m_shift) != 0 ? votes[m_shift] : 0;
    for (const auto& [shift, count] : votes) {
        if (count > best) {
            best = count;
            m_shift = shift;
        }
    }
}

std::optional<uint64_t> DirectoryMatcher::expectedAt(size_t i) const
{
    const int64_t at = static_cast<int64_t>(m_remains.records[i].record.localHeaderOffset) + m_shift;
    if (at < 0 || static_cast<uint64_t>(at) >= m_index.fileSize())
        return std::nullopt;
    return static_cast<uint64_t>(at);
}

int DirectoryMatcher::recordFor(const LocalHeader& local) const
{
    const auto placed = m_byPosition.find(local.position);
    if (placed != m_byPosition.end() && !m_remains.records[placed->second].taken)
        return static_cast<int>(placed->second);
    const auto named = m_byName.find(local.rawName);
    if (named == m_byName.end())
        return -1;
    const std::vector<uint64_t>& headers = m_index.localHeaders();
    // Records of one name are looked at from the first not yet taken, and only a few of them, so
    // that a file of many equal names stays quick.
    const std::vector<size_t>& records = named->second;
    size_t& first = m_firstFree[named->first];
    while (first < records.size() && m_remains.records[records[first]].taken)
        ++first;
    for (size_t k = first; k < records.size() && k < first + maxLookedAt; ++k) {
        const size_t i = records[k];
        // A record whose own place holds another header belongs to that one.
        const auto at = expectedAt(i);
        if (m_remains.records[i].taken ||
            (at && *at != local.position && std::binary_search(headers.begin(), headers.end(), *at)))
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zip
