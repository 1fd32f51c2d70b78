#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace zip {

// Several byte strings that are nearly always empty or short, held in one block behind one
// pointer: a record keeps three such fields, and a directory may hold a million records.
template <std::size_t Count>
class CompactFields {
public:
    CompactFields() = default;
    CompactFields(const CompactFields& other) { assign(other.views()); }
    CompactFields(CompactFields&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    ~CompactFields() { delete[] m_block; }

    CompactFields& operator=(const CompactFields& other)
    {
        if (this != &other)
            assign(other.views());
        return *this;
    }
    CompactFields& operator=(CompactFields&& other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }

    std::string_view get(std::size_t field) const
    {
        if (m_block == nullptr)
            return {};
        const char* bytes = m_block + headerSize;
        for (std::size_t k = 0; k < field; ++k)
            bytes += length(k);
        return {bytes, length(field)};
    }
    void set(std::size_t field, std::string_view bytes)
    {
        std::array<std::string_view, Count> fields = views();
        fields[field] = bytes;
        assign(fields);
    }
    void setAll(const std::array<std::string_view, Count>& fields) { assign(fields); }

private:
    static constexpr std::size_t headerSize = Count * sizeof(uint32_t);

    uint32_t length(std::size_t field) const
    {
        uint32_t value = 0;
        std::memcpy(&value, m_block + field * sizeof value, sizeof value);
        return value;
    }
    std::array<std::string_view, Count> views() const
    {
        std::array<std::string_view, Count> fields;
        for (std::size_t k = 0; k < Count; ++k)
            fields[k] = get(k);
        return fields;
    }
    // The fields come from 16-bit lengths, far below the 32-bit lengths kept here. They may lie
    // in the old block, which goes only once they are copied.
    void assign(const std::array<std::string_view, Count>& fields)
    {
        std::size_t total = 0;
        for (const std::string_view field : fields)
            total += field.size();
        char* block = nullptr;
        if (total > 0) {
            block = new char[headerSize + total];
            char* bytes = block + headerSize;
            for (std::size_t k = 0; k < Count; ++k) {
                const auto size = static_cast<uint32_t>(fields[k].size());
                std::memcpy(block + k * sizeof size, &size, sizeof size);
                if (size > 0)
                    std::memcpy(bytes, fields[k].data(), size);
                bytes += size;
            }
        }
        delete[] m_block;
        m_block = block;
    }

    char* m_block = nullptr;  // the lengths, then the bytes one after another; none when all are empty
};

}  // namespace zip
