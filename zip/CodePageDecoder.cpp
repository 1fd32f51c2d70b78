/*
 * Converts names and other text from one code page to UTF-8, refusing bytes that do not decode.
 * decode() picks the route by encoding: a validity check for UTF-8, NameCodec for cp437, a shared
 * table for the other single-byte pages, and this object's own iconv conversion for the rest.
 */
#include "CodePageDecoder.h"

#include "NameCodec.h"

#include <array>
#include <iconv.h>

namespace zip {

namespace {

// The UTF-8 form of each byte of a single-byte code page; empty for a byte it leaves undefined.
using ByteTable = std::array<std::string, 256>;

// Converts the bytes from 0x80 up one at a time; those below are taken as ASCII without iconv. A
// byte that iconv refuses keeps an empty string, and so do all bytes from 0x80 up when the
// conversion cannot be opened, which decodeSingleByte() then reports as undecodable.
ByteTable buildTable(NameEncoding encoding)
{
    ByteTable table;
    iconv_t cd = iconv_open("UTF-8", iconvName(encoding));
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80) {
            table[static_cast<size_t>(b)] = std::string(1, static_cast<char>(b));
            continue;
        }
        if (cd == reinterpret_cast<iconv_t>(-1))
            continue;
        char in = static_cast<char>(b);
        char out[8];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Back to the initial state, so that a refused byte cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0)
            table[static_cast<size_t>(b)] = std::string(out, static_cast<size_t>(outPtr - out));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return table;
}

const ByteTable& tableFor(NameEncoding encoding)
{
    // Made at the first use of any of them, once: a few hundred conversions in all.
    static const std::array<ByteTable, 13> tables = [] {
        // Indexed by the encoding's numeric value, so each single-byte page must have a value
        // below 13.
        std::array<ByteTable, 13> all;
        for (const NameEncoding e : codePages())
            if (isSingleByte(e))
                all[static_cast<size_t>(e)] = buildTable(e);
        return all;
    }();
    return tables[static_cast<size_t>(encoding)];
}

}  // namespace

CodePageDecoder::CodePageDecoder(NameEncoding encoding) : m_encoding(encoding)
{
    if (iconvName(encoding) != nullptr && !isSingleByte(encoding)) {
        iconv_t cd = iconv_open("UTF-8", iconvName(encoding));
        // A failed open leaves the pointer null, and decodeMultiByte() then returns false for any
        // input.
        if (cd != reinterpret_cast<iconv_t>(-1))
            m_conversion = cd;
    }
}

CodePageDecoder::~CodePageDecoder()
{
    if (m_conversion != nullptr)
        iconv_close(static_cast<iconv_t>(m_conversion));
}

bool CodePageDecoder::decode(std::string_view bytes, std::string& out)
{
    switch (m_encoding) {
    case NameEncoding::automatic:
    case NameEncoding::utf8:
        if (!NameCodec::isValidUtf8(bytes))
            return false;
        out.assign(bytes);
        return true;
    case NameEncoding::cp437:
        out = NameCodec::cp437ToUtf8(bytes);
        return true;
    default:
        return isSingleByte(m_encoding) ? decodeSingleByte(bytes, out) : decodeMultiByte(bytes, out);
    }
}

bool CodePageDecoder::decodeSingleByte(std::string_view bytes, std::string& out) const
{
    const ByteTable& table = tableFor(m_encoding);
    out.clear();
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const std::string& piece = table[static_cast<unsigned char>(c)];
        // Byte 0 is not caught here, as its entry is a string of length one.
        if (piece.empty())
            return false;
        out += piece;
    }
    return true;
}

bool CodePageDecoder::decodeMultiByte(std::string_view bytes, std::string& out)
{
    if (m_conversion == nullptr)
        return false;
    const auto cd = static_cast<iconv_t>(m_conversion);
    // Three UTF-8 bytes at most for each byte of these code pages, plus room for a shift back.
    out.resize(bytes.size() * 3 + 8);
    // The cast only suits iconv's signature; the input bytes are not written to.
    char* inPtr = const_cast<char*>(bytes.data());
    char* outPtr = out.data();
    size_t inLeft = bytes.size();
    size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A character cut off at the end makes iconv fail too, so a partial name is not accepted.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    // Cuts off the unused room: 10 bytes in give 38 bytes of room, and with 18 left over the text
    // is 20 long.
    out.resize(out.size() - outLeft);
    return true;
}

}  // namespace zip
