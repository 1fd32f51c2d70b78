/*
 * Searches a header's extra bytes for the AES field and builds that field for a new entry. Records
 * lie one after another, each with a 2-byte id, a 2-byte length and its data.
 */
#include "AesExtraField.h"

#include "ByteOrder.h"

namespace zip {

namespace {
constexpr uint16_t dataSize = 7;
}  // namespace

std::optional<AesExtraField> AesExtraField::find(std::string_view extra)
{
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    for (size_t pos = 0; pos + 4 <= extra.size();) {
        const uint16_t fieldId = get16(p + pos);
        const uint16_t len = get16(p + pos + 2);
        // A length that runs past the end stops the search, which keeps the reads below inside the
        // buffer.
        if (pos + 4 + len > extra.size())
            break;
        if (fieldId == id && len >= dataSize && p[pos + 6] == 'A' && p[pos + 7] == 'E') {
            AesExtraField field;
            field.version = get16(p + pos + 4);
            field.strength = p[pos + 8];
            field.method = get16(p + pos + 9);
            return field;
        }
        pos += 4u + len;
    }
    return std::nullopt;
}

std::string AesExtraField::bytes() const
{
    // Gives 11 bytes: 4 of header and 7 of data.
    RecordBuilder b;
    b.put16(id);
    b.put16(dataSize);
    b.put16(version);
    b.putBytes("AE");
    b.putBytes(std::string(1, static_cast<char>(strength)));
    b.put16(method);
    return b.bytes();
}

}  // namespace zip
