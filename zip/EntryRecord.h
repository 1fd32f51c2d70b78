#pragma once

#include "CompactFields.h"
#include "EntryInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

// One central directory record as the layer keeps it: what callers see plus what is needed
// to find the data and to write the record back unchanged.
struct EntryRecord {
    EntryInfo info;
    uint64_t localHeaderOffset = 0;  // from the start of that volume (after any prefix)
    uint32_t diskStart = 0;          // 0-based volume holding the local header
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t internalAttributes = 0;
    bool legacyName = false;  // the name is in a code page the entry does not name

    // The stored bytes of the name, "/" separators; empty when they are the name with "/" for
    // "\\", as for most names, which are kept once.
    std::string_view rawName() const { return m_bytes.get(0); }
    void setRawName(std::string_view bytes) { m_bytes.set(0, bytes); }
    // The extra field of the central record, without ZIP64 data.
    std::string_view centralExtra() const { return m_bytes.get(1); }
    void setCentralExtra(std::string_view bytes) { m_bytes.set(1, bytes); }
    void appendCentralExtra(std::string_view bytes) { setCentralExtra(std::string(centralExtra()).append(bytes)); }
    // The stored bytes of the entry comment.
    std::string_view rawComment() const { return m_bytes.get(2); }
    void setRawComment(std::string_view bytes) { m_bytes.set(2, bytes); }
    void setStoredBytes(std::string_view name, std::string_view extra, std::string_view comment)
    {
        m_bytes.setAll({name, extra, comment});
    }

    // The name's bytes as the headers store them.
    std::string storedName() const
    {
        if (!rawName().empty())
            return std::string(rawName());
        std::string bytes = info.name;
        std::replace(bytes.begin(), bytes.end(), '\\', '/');
        return bytes;
    }
    size_t storedNameSize() const { return rawName().empty() ? info.name.size() : rawName().size(); }

private:
    CompactFields<3> m_bytes;  // raw name, central extra field, raw comment
};

}  // namespace zip
