#pragma once

#include "DataSource.h"
#include "EntryInfo.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zip {

// Method 9: Deflate64, deflate with a 64 KiB window, lengths up to 65,538 (code 285 takes 16
// extra bits) and the distance codes 30 and 31. No library for it is packaged, so it is ours;
// it also decodes plain deflate, which is how it is checked against zlib.
class Deflate64Decoder : public DataSource {
public:
    enum class Variant { deflate, deflate64 };

    Deflate64Decoder(DataSource& input, const EntryInfo& info, Variant variant = Variant::deflate64);

    std::span<uint8_t> next() override;

private:
    // A canonical Huffman code: a table for the codes up to fastBits long, a walk by counts for
    // the longer ones.
    struct Code {
        static constexpr int fastBits = 10;
        std::array<uint16_t, 1u << fastBits> fast{};  // symbol << 4 | length; 0: a longer code
        std::array<uint16_t, 16> count{};
        std::array<uint16_t, 288> symbol{};
        bool build(const uint8_t* lengths, int n);
    };

    uint32_t bits(int n);
    uint32_t peek(int n);
    void drop(int n);
    void fill(int n);
    bool nextByte(uint8_t& byte);
    int decode(const Code& code);
    void startBlock();
    void readDynamicCodes();
    void copyStored();
    void inflateSymbols(size_t limit);
    [[noreturn]] void damaged(const char* what) const;

    DataSource& m_input;
    const EntryInfo& m_info;
    Variant m_variant;
    std::span<uint8_t> m_pending;
    uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
    int m_paddingBits = 0;  // zero bits put in the buffer after the input ended
    bool m_bInputEnded = false;

    enum class State { header, stored, huffman, done };
    State m_state = State::header;
    bool m_bLastBlock = false;
    uint32_t m_storedLeft = 0;
    Code m_literals;
    Code m_distances;

    std::vector<uint8_t> m_buffer;  // the window, then the bytes produced by one call
    size_t m_position;
    uint64_t m_produced = 0;
};

}  // namespace zip
