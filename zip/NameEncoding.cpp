/*
 * Maps each NameEncoding to its label and its iconv name, and turns typed labels back into
 * encodings. Label and iconv lookups index one table by the enum's value, while parsing searches
 * that table first and a list of aliases after it. All tables are constant, so the views, spans
 * and pointers handed out stay valid for the whole run.
 */
#include "NameEncoding.h"

#include <array>
#include <cctype>

namespace zip {

namespace {

struct EncodingName {
    NameEncoding encoding;
    std::string_view label;
    // Null where there is no code page for iconv to convert from: automatic and utf8.
    const char* iconv;
};

// The rows must stand in the order of the enum's values, because entryOf uses the value as the
// index: cp437 is 2 and finds the third row. A new encoding needs its row at the same position,
// and the array size raised.
constexpr std::array<EncodingName, 13> encodingNames = {{
    {NameEncoding::automatic, "automatica", nullptr},
    {NameEncoding::utf8, "UTF-8", nullptr},
    {NameEncoding::cp437, "CP437", "CP437"},
    {NameEncoding::cp850, "CP850", "CP850"},
    {NameEncoding::cp852, "CP852", "CP852"},
    {NameEncoding::cp866, "CP866", "CP866"},
    {NameEncoding::cp1250, "CP1250", "CP1250"},
    {NameEncoding::cp1251, "CP1251", "CP1251"},
    {NameEncoding::cp1252, "CP1252", "CP1252"},
    {NameEncoding::shiftJis, "Shift-JIS", "CP932"},
    {NameEncoding::gbk, "GBK", "CP936"},
    {NameEncoding::big5, "Big5", "CP950"},
    {NameEncoding::eucKr, "EUC-KR", "CP949"},
}};

struct Alias {
    std::string_view name;
    NameEncoding encoding;
};

// Only spellings that differ from the labels by more than letter case are needed here. Several may
// lead to one encoding, as "sjis" and "cp932" both give shiftJis.
constexpr std::array<Alias, 18> aliases = {{
    {"auto", NameEncoding::automatic},
    {"utf8", NameEncoding::utf8},
    {"ibm437", NameEncoding::cp437},
    {"ibm850", NameEncoding::cp850},
    {"ibm852", NameEncoding::cp852},
    {"ibm866", NameEncoding::cp866},
    {"windows-1250", NameEncoding::cp1250},
    {"windows-1251", NameEncoding::cp1251},
    {"windows-1252", NameEncoding::cp1252},
    {"shift_jis", NameEncoding::shiftJis},
    {"sjis", NameEncoding::shiftJis},
    {"cp932", NameEncoding::shiftJis},
    {"windows-31j", NameEncoding::shiftJis},
    {"cp936", NameEncoding::gbk},
    {"gb2312", NameEncoding::gbk},
    {"cp950", NameEncoding::big5},
    {"cp949", NameEncoding::eucKr},
    {"uhc", NameEncoding::eucKr},
}};

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The equal lengths checked above keep b[i] in range. The casts matter because tolower is
    // undefined for negative values other than EOF, which a plain char above 0x7F can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const EncodingName& entryOf(NameEncoding encoding)
{
    // There is no range check: the value must be one of the enumerators.
    return encodingNames[static_cast<size_t>(encoding)];
}

constexpr std::array<NameEncoding, 12> offered = {NameEncoding::utf8,   NameEncoding::cp437,  NameEncoding::cp850,
                                                  NameEncoding::cp852,  NameEncoding::cp866,  NameEncoding::cp1250,
                                                  NameEncoding::cp1251, NameEncoding::cp1252, NameEncoding::shiftJis,
                                                  NameEncoding::gbk,    NameEncoding::big5,   NameEncoding::eucKr};

}  // namespace

std::span<const NameEncoding> codePages()
{
    return offered;
}

std::string_view nameEncodingLabel(NameEncoding encoding)
{
    return entryOf(encoding).label;
}

const char* iconvName(NameEncoding encoding)
{
    return entryOf(encoding).iconv;
}

bool isSingleByte(NameEncoding encoding)
{
    switch (encoding) {
    case NameEncoding::cp437:
    case NameEncoding::cp850:
    case NameEncoding::cp852:
    case NameEncoding::cp866:
    case NameEncoding::cp1250:
    case NameEncoding::cp1251:
    case NameEncoding::cp1252:
        return true;
    // The multi-byte East Asian code pages end here, and so do utf8 and automatic.
    default:
        return false;
    }
}

std::optional<NameEncoding> nameEncodingFromLabel(std::string_view label)
{
    // The whole label must match, with no trimming: "ibm866" fails here and is found among the
    // aliases, while "ibm 866" or an empty label gives nullopt.
    for (const EncodingName& e : encodingNames)
        if (sameIgnoringCase(label, e.label))
            return e.encoding;
    for (const Alias& a : aliases)
        if (sameIgnoringCase(label, a.name))
            return a.encoding;
    return std::nullopt;
}

}  // namespace zip
