#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace zip {

// Bytes that are written before they are read, such as a file's content or deflate's output:
// never cleared, and resized in place, so that cutting deflate's room down to what it produced
// costs no copy and the room it never wrote to is given back.
class RawBuffer {
public:
    RawBuffer() = default;
    explicit RawBuffer(size_t size) { resize(size); }
    RawBuffer(RawBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    RawBuffer& operator=(RawBuffer&& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;
    ~RawBuffer() { std::free(m_data); }

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Keeps the first bytes; those added are not set.
    void resize(size_t size)
    {
        if (size == m_size)
            return;
        if (size == 0) {
            std::free(std::exchange(m_data, nullptr));
            m_size = 0;
            return;
        }
        void* moved = std::realloc(m_data, size);
        if (moved == nullptr)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(moved);
        m_size = size;
    }

    // Room for at least size bytes, the first ones kept; never cut down, so that it is reused.
    void growTo(size_t size)
    {
        if (m_size < size)
            resize(size);
    }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace zip
