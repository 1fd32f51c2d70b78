#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zip {

// The extra field 0x9901 of a WinZip AES entry, whose method field says 99: the format
// version (AE-1 keeps the CRC, AE-2 stores 0 there), the key strength and the compression
// method inside the encryption.
struct AesExtraField {
    static constexpr uint16_t id = 0x9901;
    static constexpr uint16_t methodAes = 99;
    static constexpr uint16_t ae1 = 1;
    static constexpr uint16_t ae2 = 2;

    uint16_t version = ae2;
    uint8_t strength = 3;  // 1, 2, 3: 128, 192, 256-bit keys
    uint16_t method = 0;

    // The field among the extra fields of a header; none when missing or malformed.
    static std::optional<AesExtraField> find(std::string_view extra);
    // The whole field, with its header.
    std::string bytes() const;
};

}  // namespace zip
