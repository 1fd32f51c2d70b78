/*
 * Translates entry names and comments between stored bytes and UTF-8, and answers questions about
 * the shape of a name. decodeName picks a source for the name (the flagged bytes, the Unicode Path
 * field, the plain bytes or CP437) and then turns "/" into "\\"; encodeName does the reverse for
 * writing, and isStoredForm compares both forms without building a string. The functions hold no
 * state, so they can be called in any order. The checks on paths accept either separator, so they
 * work on stored and on decoded names.
 */
#include "NameCodec.h"

#include "ByteOrder.h"
#include "ZipFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace zip {

namespace {

// Indexed by the byte minus 0x80: byte 0x81 is entry 1, U+00FC. Bytes below 0x80 are taken as
// ASCII and are not looked up.
constexpr std::array<uint16_t, 128> cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Writes one to three bytes, which is enough because the code points of the table above all lie
// below 0x10000. U+2502 becomes E2 94 82.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The Info-ZIP Unicode Path field: version 1, CRC-32 of the stored name, UTF-8 name.
bool unicodePathField(std::string_view raw, std::string_view extra, std::string& out)
{
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        const uint16_t id = get16(p + pos);
        const uint16_t len = get16(p + pos + 2);
        // A block that runs past the end makes the rest unreadable, so the search stops without a
        // name.
        if (pos + 4 + len > extra.size())
            return false;
        // The five bytes are the version at pos + 4 and the CRC at pos + 5; the name starts at pos
        // + 9 and takes the other len - 5 bytes.
        if (id == format::extraUnicodePath && len >= 5 && p[pos + 4] == 1) {
            const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()));
            // A CRC that differs means the stored name was changed after the field was written, so
            // the field's name is stale and the walk goes on.
            if (get32(p + pos + 5) == static_cast<uint32_t>(crc)) {
                std::string name(extra.substr(pos + 9, len - 5u));
                if (NameCodec::isValidUtf8(name)) {
                    out = std::move(name);
                    return true;
                }
            }
        }
        pos += 4u + len;
    }
    return false;
}

}  // namespace

bool NameCodec::isAscii(std::string_view bytes)
{
    // Eight bytes at a time: every name of a large archive passes here when it is opened.
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        // memcpy reads the word at any alignment. The mask picks the top bit of the eight bytes,
        // so the byte order of the machine does not matter.
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080u) != 0)
            return false;
    }
    // The last bytes, seven at most, that do not fill a word.
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

bool NameCodec::isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t more = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end is invalid: a lead byte E2 at i = 0 wants two more bytes,
        // so with n = 2 the test 0 + 2 >= 2 refuses it.
        if (i + more >= n)
            return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses values written with more bytes than they need, surrogates, and values beyond
        // Unicode's end. C0 AF, for one, gives 0x2F, below the 0x80 that two bytes must reach, so
        // a "/" cannot hide in a longer form.
        if (cp < minimum[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string NameCodec::cp437ToUtf8(std::string_view bytes)
{
    std::string out;
    // An estimate that spares most reallocations: accented letters take two bytes, box-drawing
    // characters three, and the string grows if needed.
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        appendUtf8(out, c < 0x80 ? c : cp437High[c - 0x80u]);
    }
    return out;
}

std::string NameCodec::decodeText(std::string_view raw, uint16_t)
{
    // Bytes flagged as UTF-8 that are none are read as CP437: callers always get valid UTF-8.
    if (isValidUtf8(raw))
        return std::string(raw);
    return cp437ToUtf8(raw);
}

std::string NameCodec::decodeName(std::string_view raw, uint16_t flag, std::string_view extra, bool* legacy)
{
    std::string name;
    bool inCodePage = false;
    // The Unicode Path field counts for a plain ASCII name too: a tool that could not store the
    // name in its code page put a stand-in there ("_.txt") and the real name in the field.
    if ((flag & format::flagUtf8) != 0 && isValidUtf8(raw)) {
        name = raw;
    } else if (!unicodePathField(raw, extra, name)) {
        // Flagged as UTF-8 yet no UTF-8, or no flag: the code page is the archive's to tell.
        inCodePage = !isAscii(raw);
        // Bytes that pass as UTF-8 are taken as such, yet inCodePage stays true for them, so the
        // caller still learns that the entry did not say how its name is encoded.
        if (!inCodePage || isValidUtf8(raw))
            name = raw;
        else
            name = cp437ToUtf8(raw);
    }
    if (legacy != nullptr)
        *legacy = inCodePage;
    // Done last: the CRC of the Unicode Path field is over the stored bytes, with their "/". In
    // valid UTF-8 the byte of "/" is not part of a longer character, so a bytewise replacement is
    // enough.
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

NameCodec::Encoded NameCodec::encodeText(std::string_view text)
{
    // Text is passed on unchanged and not validated; utf8 tells whether it holds a byte of 0x80 or
    // above.
    return Encoded{std::string(text), !isAscii(text)};
}

NameCodec::Encoded NameCodec::encodeName(const std::string& name)
{
    Encoded e = encodeText(name);
    // Both separators are ASCII, so the utf8 mark set before the replacement still holds.
    std::replace(e.bytes.begin(), e.bytes.end(), '\\', '/');
    return e;
}

bool NameCodec::isStoredForm(std::string_view name, std::string_view stored)
{
    // Changing separators keeps the length, so names of different lengths cannot match.
    if (name.size() != stored.size())
        return false;
    // The name's side alone is converted: a stored "\\" matches nothing, as encodeName would not
    // have written it.
    for (size_t i = 0; i < name.size(); ++i)
        if ((name[i] == '\\' ? '/' : name[i]) != stored[i])
            return false;
    return true;
}

bool NameCodec::isUnsafe(std::string_view name)
{
    const size_t n = name.size();
    if (n == 0 || name[0] == '/' || name[0] == '\\' || (n >= 2 && name[1] == ':'))
        return true;
    if (name.find('\0') != std::string_view::npos)
        return true;
    // The end of the name counts as a separator, so a closing ".." is found as well.
    const auto separator = [&](size_t i) { return i >= n || name[i] == '/' || name[i] == '\\'; };
    // Two dots count only as a whole component: "a/../b" and ".." are reported, "a..b" and "..."
    // are not.
    for (size_t dots = name.find(".."); dots != std::string_view::npos; dots = name.find("..", dots + 1)) {
        if ((dots == 0 || separator(dots - 1)) && separator(dots + 2))
            return true;
    }
    return false;
}

std::string NameCodec::lastComponent(const std::string& name)
{
    std::string s = name;
    // Dropped first, so that the folder "a\\b\\" gives "b" and not an empty string. A name of
    // separators alone ends up empty.
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    const auto cut = s.find_last_of("\\/");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

bool NameCodec::namesFolderItself(std::string_view name)
{
    bool dotSeen = false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '.') {
            // A dot must have a separator or an end of the name on both sides, which rules out
            // ".." and ".txt".
            const bool alone = (i == 0 || name[i - 1] == '/' || name[i - 1] == '\\') &&
                               (i + 1 == name.size() || name[i + 1] == '/' || name[i + 1] == '\\');
            if (!alone)
                return false;
            dotSeen = true;
        } else if (c != '/' && c != '\\') {
            return false;
        }
    }
    // An empty name or one of separators alone has no dot and gives false.
    return dotSeen;
}

}  // namespace zip
