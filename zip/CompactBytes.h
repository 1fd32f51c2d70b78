#pragma once

#include "CompactFields.h"

#include <string>
#include <string_view>

namespace zip {

// Bytes that are nearly always empty or short, held behind one pointer (a record keeps several
// such fields, and a directory may hold a million records). Read as a string_view.
class CompactBytes {
public:
    CompactBytes() = default;
    CompactBytes(std::string_view bytes) { assign(bytes); }

    CompactBytes& operator=(std::string_view bytes)
    {
        assign(bytes);
        return *this;
    }
    CompactBytes& operator+=(std::string_view more)
    {
        if (!more.empty())
            assign(std::string(view()).append(more));
        return *this;
    }

    bool empty() const { return view().empty(); }
    size_t size() const { return view().size(); }
    const char* data() const { return empty() ? "" : view().data(); }
    std::string_view view() const { return m_bytes.get(0); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    void clear() { assign({}); }

    friend bool operator==(const CompactBytes& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactBytes& a, const CompactBytes& b) { return a.view() == b.view(); }

private:
    void assign(std::string_view bytes) { m_bytes.set(0, bytes); }

    CompactFields<1> m_bytes;
};

}  // namespace zip
