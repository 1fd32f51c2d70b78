/*
 * Decodes deflate and Deflate64 as a pull layer: next() runs a state machine that reads a block
 * header, then copies a stored block or decodes Huffman symbols, until the output chunk is nearly
 * full or the last block ends. Compressed bytes pass from the layer below through m_pending into a
 * bit buffer, lowest bit first. Output is written behind the last 64 KiB of earlier output in the
 * same buffer, so a match is a copy within it. The state lives in members, so a Huffman block can
 * pause between two symbols.
 */
#include "Deflate64Decoder.h"

#include "CZipException.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {

constexpr size_t windowSize = 65536;
constexpr size_t chunkSize = 256 * 1024;
// The largest output of one step: a Deflate64 match of 65,538 bytes, which also covers a stored
// block of at most 65,535.
constexpr size_t longestMatch = 3 + 65535;

// Indexed by symbol - 257. Symbol 266 gives index 9: base 13 plus one extra bit, so 13 or 14. The
// last entry serves plain deflate only; inflateSymbols handles that code itself for Deflate64.
constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Code 31 gives 49153 plus 14 extra bits, at most 49153 + 16383 = 65536, exactly the window.
constexpr uint32_t distanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                       49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                       2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t distanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                       7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr uint8_t codeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Huffman codes arrive highest bit first but the bit buffer is read lowest bit first, so table
// indexes need the code mirrored: 110 becomes 011.
uint32_t reversed(uint32_t code, int length)
{
    uint32_t out = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        out = (out << 1) | (code & 1u);
    return out;
}

}  // namespace

// Takes one length per symbol, 0 for an unused one; lengths must stay below 16 and n within 288.
// Lengths {2, 1, 0, 2} give symbol = {1, 0, 3} with the codes 0, 10 and 11. An incomplete set is
// accepted: its unused patterns leave zeros in the fast table and end in decode's error.
bool Deflate64Decoder::Code::build(const uint8_t* lengths, int n)
{
    const auto symbols = static_cast<size_t>(n);
    count.fill(0);
    fast.fill(0);
    for (size_t s = 0; s < symbols; ++s)
        ++count[lengths[s]];
    count[0] = 0;
    // The free codes at each length: doubled by each added bit, less the codes used there.
    int left = 1;
    for (size_t len = 1; len < 16; ++len) {
        left = (left << 1) - count[len];
        if (left < 0)
            return false;  // more codes than the lengths allow
    }
    std::array<uint16_t, 16> offset{};
    for (size_t len = 1; len < 15; ++len)
        offset[len + 1] = static_cast<uint16_t>(offset[len] + count[len]);
    for (size_t s = 0; s < symbols; ++s)
        if (lengths[s] != 0)
            symbol[offset[lengths[s]]++] = static_cast<uint16_t>(s);
    // The fast table: every code up to fastBits, reversed as the stream sends it.
    uint32_t code = 0;
    size_t index = 0;
    for (int len = 1; len <= fastBits; ++len) {
        for (unsigned k = 0; k < count[static_cast<size_t>(len)]; ++k, ++code, ++index) {
            const uint32_t r = reversed(code, len);
            const auto entry = static_cast<uint16_t>((symbol[index] << 4) | len);
            // Bits above the code belong to what follows it, so every index whose low len bits
            // match gets the entry: a 3-bit code fills 128 of the 1024 slots.
            for (uint32_t fill = r; fill < fast.size(); fill += 1u << len)
                fast[fill] = entry;
        }
        code <<= 1;
    }
    return true;
}

// Keeps references, so input and info must outlive the decoder.
Deflate64Decoder::Deflate64Decoder(DataSource& input, const EntryInfo& info, Variant variant)
    : m_input(input), m_info(info), m_variant(variant), m_buffer(windowSize + chunkSize), m_position(windowSize)
{
}

void Deflate64Decoder::damaged(const char* what) const
{
    raise(ZipCause::badCrc, std::string(what) + " in " + m_info.name);
}

// m_pending is a view into the layer below, replaced only once used up because the next call there
// ends its validity.
bool Deflate64Decoder::nextByte(uint8_t& byte)
{
    while (m_pending.empty()) {
        if (m_bInputEnded)
            return false;
        m_pending = m_input.next();
        m_bInputEnded = m_pending.empty();
    }
    byte = m_pending.front();
    m_pending = m_pending.subspan(1);
    return true;
}

void Deflate64Decoder::fill(int n)
{
    while (m_bitCount < n) {
        uint8_t byte = 0;
        if (!nextByte(byte))
            m_paddingBits += 8;  // peeking past the end is fine, using those bits is not
        m_bitBuffer |= static_cast<uint64_t>(byte) << m_bitCount;
        m_bitCount += 8;
    }
}

uint32_t Deflate64Decoder::peek(int n)
{
    fill(n);
    return static_cast<uint32_t>(m_bitBuffer & ((uint64_t{1} << n) - 1));
}

// Padding bits lie above the real ones, so holding fewer bits than m_paddingBits means some were
// used. With 3 real bits left, peek(10) adds 8 padding bits; dropping 3 leaves 8 and passes,
// dropping 4 leaves 7 and raises.
void Deflate64Decoder::drop(int n)
{
    m_bitBuffer >>= n;
    m_bitCount -= n;
    if (m_bitCount < m_paddingBits)
        damaged("compressed data ends early");
}

uint32_t Deflate64Decoder::bits(int n)
{
    const uint32_t value = peek(n);
    drop(n);
    return value;
}

int Deflate64Decoder::decode(const Code& code)
{
    const uint16_t entry = code.fast[peek(Code::fastBits)];
    if ((entry & 0xf) != 0) {
        drop(entry & 0xf);
        return entry >> 4;
    }
    // A code longer than the table: walked bit by bit, first code of each length in turn.
    int first = 0;
    int index = 0;
    int value = 0;
    for (int len = 1; len < 16; ++len) {
        value |= static_cast<int>(bits(1));
        const int n = code.count[static_cast<size_t>(len)];
        // With the codes 0, 10 and 11 and the bits 1, 1: length 1 does not match, so index becomes
        // 1 and first 2; length 2 has value 3, which gives symbol[1 + (3 - 2)].
        if (value - n < first)
            return code.symbol[static_cast<size_t>(index + (value - first))];
        index += n;
        first = (first + n) << 1;
        value <<= 1;
    }
    damaged("invalid Huffman code");
}

void Deflate64Decoder::readDynamicCodes()
{
    const int literals = static_cast<int>(bits(5)) + 257;
    const int distances = static_cast<int>(bits(5)) + 1;
    const int lengthCodes = static_cast<int>(bits(4)) + 4;
    if (literals > 288 || distances > 32)
        damaged("too many Huffman codes");
    uint8_t lengths[288 + 32] = {};
    for (int i = 0; i < lengthCodes; ++i)
        lengths[codeLengthOrder[i]] = static_cast<uint8_t>(bits(3));
    Code lengthCode;
    if (!lengthCode.build(lengths, 19))
        damaged("invalid code lengths");
    std::fill(std::begin(lengths), std::end(lengths), uint8_t{0});
    // Literal and distance lengths form one sequence, so a repeat may cross from the first set
    // into the second. Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros
    // and 18 writes 11 to 138.
    for (int i = 0; i < literals + distances;) {
        const int symbol = decode(lengthCode);
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (i == 0)
                damaged("repeat with no length before it");
            repeated = lengths[i - 1];
            times = 3 + static_cast<int>(bits(2));
        } else if (symbol == 17) {
            times = 3 + static_cast<int>(bits(3));
        } else {
            times = 11 + static_cast<int>(bits(7));
        }
        if (i + times > literals + distances)
            damaged("code lengths overrun");
        while (times-- > 0)
            lengths[i++] = repeated;
    }
    if (lengths[256] == 0)
        damaged("no end-of-block code");
    if (!m_literals.build(lengths, literals) || !m_distances.build(lengths + literals, distances))
        damaged("invalid Huffman codes");
}

void Deflate64Decoder::startBlock()
{
    m_bLastBlock = bits(1) != 0;
    switch (bits(2)) {
    case 0: {
        // Stored data starts on a byte boundary. Bits enter in whole bytes, so the count modulo 8
        // is what is left of the current one.
        drop(m_bitCount % 8);
        const uint32_t length = bits(16);
        if ((length ^ bits(16)) != 0xffff)
            damaged("stored block with a damaged length");
        m_storedLeft = length;
        m_state = State::stored;
        return;
    }
    case 1: {
        uint8_t lengths[288 + 32];
        std::fill(lengths, lengths + 144, uint8_t{8});
        std::fill(lengths + 144, lengths + 256, uint8_t{9});
        std::fill(lengths + 256, lengths + 280, uint8_t{7});
        std::fill(lengths + 280, lengths + 288, uint8_t{8});
        std::fill(lengths + 288, lengths + 320, uint8_t{5});
        m_literals.build(lengths, 288);
        m_distances.build(lengths + 288, 32);
        m_state = State::huffman;
        return;
    }
    case 2:
        readDynamicCodes();
        m_state = State::huffman;
        return;
    default:
        damaged("invalid block type");
    }
}

void Deflate64Decoder::copyStored()
{
    // Bytes still in the bit buffer come first, then straight from the input.
    while (m_storedLeft > 0 && m_bitCount >= 8) {
        m_buffer[m_position++] = static_cast<uint8_t>(bits(8));
        --m_storedLeft;
    }
    while (m_storedLeft > 0) {
        if (m_pending.empty()) {
            uint8_t byte = 0;
            if (!nextByte(byte))
                damaged("compressed data ends early");
            m_buffer[m_position++] = byte;
            --m_storedLeft;
            continue;
        }
        const size_t n = std::min<size_t>(m_storedLeft, m_pending.size());
        std::memcpy(m_buffer.data() + m_position, m_pending.data(), n);
        m_pending = m_pending.subspan(n);
        m_position += n;
        m_storedLeft -= static_cast<uint32_t>(n);
    }
    m_state = m_bLastBlock ? State::done : State::header;
}

// At limit m_state stays huffman, so the next call goes on with the same codes.
void Deflate64Decoder::inflateSymbols(size_t limit)
{
    const bool wide = m_variant == Variant::deflate64;
    const int distanceCodes = wide ? 32 : 30;
    while (m_position < limit) {
        const int symbol = decode(m_literals);
        if (symbol < 256) {
            m_buffer[m_position++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) {
            m_state = m_bLastBlock ? State::done : State::header;
            return;
        }
        const int lengthCode = symbol - 257;
        if (lengthCode >= 29)
            damaged("invalid length code");
        size_t length = 0;
        if (lengthCode == 28 && wide)
            length = 3 + bits(16);
        else
            length = lengthBase[lengthCode] + bits(lengthExtra[lengthCode]);
        const int distanceCode = decode(m_distances);
        if (distanceCode >= distanceCodes)
            damaged("invalid distance code");
        const size_t distance = distanceBase[distanceCode] + bits(distanceExtra[distanceCode]);
        // The first bound is all output so far; a larger distance would reach into bytes never
        // produced.
        if (distance > m_produced + (m_position - windowSize) || distance > windowSize)
            damaged("distance beyond the data");
        uint8_t* to = m_buffer.data() + m_position;
        const uint8_t* from = to - distance;
        if (distance >= length) {
            std::memcpy(to, from, length);
        } else {
            // The ranges overlap and the copy must read bytes it has just written: distance 1 and
            // length 5 repeat the last byte five times.
            for (size_t i = 0; i < length; ++i)
                to[i] = from[i];
        }
        m_position += length;
    }
}

std::span<uint8_t> Deflate64Decoder::next()
{
    // Keep the last window's worth of output in front for the matches that reach back into it.
    if (m_position > windowSize) {
        m_produced += m_position - windowSize;
        // The ranges overlap when the last call produced less than a full window, hence memmove.
        std::memmove(m_buffer.data(), m_buffer.data() + m_position - windowSize, windowSize);
        m_position = windowSize;
    }
    // Room for the longest match or stored block is kept, so neither is ever split.
    const size_t limit = m_buffer.size() - longestMatch;
    // The loop stops without output only in state done, so an empty span reliably means the end.
    while (m_state != State::done && m_position < limit) {
        switch (m_state) {
        case State::header:
            startBlock();
            break;
        case State::stored:
            copyStored();
            break;
        case State::huffman:
            inflateSymbols(limit);
            break;
        case State::done:
            break;
        }
    }
    return {m_buffer.data() + windowSize, m_position - windowSize};
}

}  // namespace zip
