/*
 * Reads and writes little-endian integers byte by byte, so neither the host's byte order nor the
 * pointer's alignment matters. The readers check no bounds: the caller ensures that 2, 4 or 8
 * bytes are there.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

// Little-endian field access for the ZIP records.
inline uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t get32(const uint8_t* p)
{
    // Each byte is widened before its shift: as a plain int, 0x80 << 24 would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t get64(const uint8_t* p)
{
    return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}

// Appends little-endian fields to a record being built.
class RecordBuilder {
public:
    void put8(uint32_t v) { m_strBytes.push_back(static_cast<char>(v & 0xff)); }
    // Higher bits are dropped: 0x12345 is written as 45 23.
    void put16(uint32_t v)
    {
        m_strBytes.push_back(static_cast<char>(v & 0xff));
        m_strBytes.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    void put32(uint32_t v)
    {
        put16(v & 0xffff);
        put16(v >> 16);
    }
    void put64(uint64_t v)
    {
        put32(static_cast<uint32_t>(v));
        put32(static_cast<uint32_t>(v >> 32));
    }
    void putBytes(std::string_view s) { m_strBytes += s; }
    const std::string& bytes() const { return m_strBytes; }
    // The pointer is valid only until the next put, which may move the string's storage.
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(m_strBytes.data()); }
    size_t size() const { return m_strBytes.size(); }

private:
    std::string m_strBytes;
};

}  // namespace zip
