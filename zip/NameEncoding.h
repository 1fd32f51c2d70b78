#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zip {

// How the names of entries without the UTF-8 flag (and without a Unicode Path field) are read:
// worked out from the archive's names, or one code page for all of them.
enum class NameEncoding : uint8_t {
    automatic,
    utf8,
    cp437,
    cp850,
    cp852,
    cp866,
    cp1250,
    cp1251,
    cp1252,
    shiftJis,
    gbk,
    big5,
    eucKr,
};

// Every encoding but automatic, in the order a list offers them.
std::span<const NameEncoding> codePages();
// "CP437", "Shift-JIS", "UTF-8", ...; "automatica" for automatic.
std::string_view nameEncodingLabel(NameEncoding encoding);
// The label, or a common alias ("IBM866", "CP932", "SJIS", "CP936", "UHC", ...), in any letter
// case; "automatica" or "auto" for automatic. Nothing for an unknown name.
std::optional<NameEncoding> nameEncodingFromLabel(std::string_view label);
// The name glibc's iconv knows it by (the Windows form of each East Asian code page, which
// extends the standard one and maps 0x5C to the backslash); null for utf8 and automatic.
const char* iconvName(NameEncoding encoding);
bool isSingleByte(NameEncoding encoding);

}  // namespace zip
