#pragma once

#include "NameEncoding.h"

#include <string>
#include <string_view>

namespace zip {

// Turns bytes of one code page into UTF-8 through glibc's iconv. Single-byte code pages go
// through a table made once per process; the others through a conversion of this object's
// own, so each thread needs its own decoder.
class CodePageDecoder {
public:
    explicit CodePageDecoder(NameEncoding encoding);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // False, with out unspecified, for bytes that are no text of the code page (a byte it leaves
    // undefined, a broken or cut double-byte character).
    bool decode(std::string_view bytes, std::string& out);
    NameEncoding encoding() const { return m_encoding; }

private:
    bool decodeSingleByte(std::string_view bytes, std::string& out) const;
    bool decodeMultiByte(std::string_view bytes, std::string& out);

    NameEncoding m_encoding;
    void* m_conversion = nullptr;  // iconv_t of a multi-byte code page
};

}  // namespace zip
