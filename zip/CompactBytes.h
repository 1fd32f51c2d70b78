#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace zip {

// Bytes that are nearly always empty or short, held behind one pointer: a record keeps several
// such fields, and a directory may hold a million records. Read as a string_view.
class CompactBytes {
public:
    CompactBytes() = default;
    CompactBytes(std::string_view bytes) { assign(bytes); }
    CompactBytes(const CompactBytes& other) { assign(other.view()); }
    CompactBytes(CompactBytes&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    ~CompactBytes() { delete[] m_block; }

    CompactBytes& operator=(const CompactBytes& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    CompactBytes& operator=(CompactBytes&& other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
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

    bool empty() const { return m_block == nullptr; }
    size_t size() const
    {
        uint32_t length = 0;
        if (m_block != nullptr)
            std::memcpy(&length, m_block, sizeof length);
        return length;
    }
    const char* data() const { return m_block == nullptr ? "" : m_block + sizeof(uint32_t); }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    void clear()
    {
        delete[] m_block;
        m_block = nullptr;
    }

    friend bool operator==(const CompactBytes& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactBytes& a, const CompactBytes& b) { return a.view() == b.view(); }

private:
    // The fields it holds come from 16-bit lengths, far below the 32-bit length kept here.
    void assign(std::string_view bytes)
    {
        char* block = nullptr;
        if (!bytes.empty()) {
            const auto length = static_cast<uint32_t>(bytes.size());
            block = new char[sizeof length + bytes.size()];
            std::memcpy(block, &length, sizeof length);
            std::memcpy(block + sizeof length, bytes.data(), bytes.size());
        }
        delete[] m_block;
        m_block = block;
    }

    char* m_block = nullptr;  // the length, then the bytes; none when empty
};

}  // namespace zip
