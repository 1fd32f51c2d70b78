#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zip {

// Converts entry names between the bytes stored in the archive and the UTF-8 names with "\\"
// separators that callers see.
class NameCodec {
public:
    // Stored bytes to the caller's form. The name is UTF-8 when bit 11 is set on valid UTF-8, the
    // Info-ZIP Unicode Path field when its CRC matches the stored bytes (also for an ASCII name),
    // else the stored bytes when they are ASCII. Any other name is in a code page the entry does
    // not name (legacy is set): read here as UTF-8 when valid (archives made on Linux often lack
    // the flag), else as CP437, until LegacyNames reads them all in the archive's code page.
    // The result is always valid UTF-8.
    static std::string decodeName(std::string_view raw, uint16_t flag, std::string_view extra, bool* legacy = nullptr);
    // Comments follow the same rule, without an extra field.
    static std::string decodeText(std::string_view raw, uint16_t flag);

    struct Encoded {
        std::string bytes;  // "/" separators
        bool utf8 = false;  // not plain ASCII: set bit 11
    };
    static Encoded encodeName(const std::string& name);
    // True when the stored bytes are exactly the name with "/" for every "\\".
    static bool isStoredForm(std::string_view name, std::string_view stored);
    static Encoded encodeText(std::string_view text);

    // True for a name that would land outside the destination folder: any ".." component, an
    // absolute name, a drive name ("C:") or a name holding a NUL byte.
    static bool isUnsafe(std::string_view name);
    // True for a name made only of "." components ("./.", "."): it names the destination folder
    // itself, so there is nothing of its own to write.
    static bool namesFolderItself(std::string_view name);
    // The last component of a name or path, trailing separators dropped.
    static std::string lastComponent(const std::string& name);

    static bool isValidUtf8(std::string_view bytes);
    static bool isAscii(std::string_view bytes);
    static std::string cp437ToUtf8(std::string_view bytes);
};

}  // namespace zip
