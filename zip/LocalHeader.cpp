/*
 * Reads and writes the local headers and data descriptors of a ZIP archive. LocalHeader::read
 * takes the fixed part, then the name and extra field whose lengths it gives, and last replaces
 * 32-bit sizes by those of the ZIP64 field; bytes() goes the other way and builds a fresh ZIP64
 * field in front of the other extra fields. DataDescriptor::find tries the four possible forms
 * through DataDescriptor::read until the compressed size agrees. Running out of file gives an
 * empty optional.
 */
#include "LocalHeader.h"

#include "ByteOrder.h"
#include "CompressionMethod.h"
#include "ZipFormat.h"

#include <algorithm>

namespace zip {

uint64_t LocalHeader::size() const
{
    // Counts the extra field as held here. bytes() may add, drop or rebuild the ZIP64 part, so the
    // length of its result can differ from this one.
    return format::localHeaderSize + rawName.size() + extra.size();
}

bool LocalHeader::hasDescriptor() const
{
    return (flag & format::flagDataDescriptor) != 0;
}

bool LocalHeader::sizesKnown() const
{
    // Streaming writers leave zeros (or only the uncompressed size) where the values go.
    return !hasDescriptor() || (compressedSize != 0 && crc != 0);
}

bool LocalHeader::plausible() const
{
    return !rawName.empty() && rawName.find('\0') == std::string::npos && !CompressionMethod::name(method).empty();
}

std::string LocalHeader::extraWithoutZip64() const
{
    std::string kept;
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    // An extra field is a chain of blocks: a 16-bit id, a 16-bit length and that many bytes. A
    // block of length 16 therefore moves pos on by 20.
    for (size_t pos = 0; pos + 4 <= extra.size();) {
        const size_t len = get16(p + pos + 2);
        // A block that claims more bytes than are left ends the walk, and what remains is not
        // kept.
        if (pos + 4 + len > extra.size())
            break;
        if (get16(p + pos) != format::extraZip64)
            kept.append(extra, pos, 4 + len);
        pos += 4 + len;
    }
    return kept;
}

namespace {

// Both sizes of a local header's ZIP64 field, where the 32-bit fields say they are there.
void applyZip64(LocalHeader& h)
{
    const auto* p = reinterpret_cast<const uint8_t*>(h.extra.data());
    for (size_t pos = 0; pos + 4 <= h.extra.size();) {
        const size_t len = get16(p + pos + 2);
        if (pos + 4 + len > h.extra.size())
            return;
        if (get16(p + pos) == format::extraZip64) {
            size_t field = pos + 4;
            const auto take = [&](uint64_t& value) {
                // A 64-bit value is present just for a size whose 32-bit field is at the maximum,
                // so field moves on after a value is taken and not otherwise. With only
                // compressedSize at the maximum and a block of length 8, the first take leaves
                // field at pos + 4 and the second reads its value there.
                if (value == format::max32 && field + 8 <= pos + 4 + len) {
                    value = get64(p + field);
                    field += 8;
                }
            };
            take(h.uncompressedSize);
            take(h.compressedSize);
            h.zip64 = true;  // even with zeros there: a descriptor then holds 64-bit sizes
            return;
        }
        pos += 4 + len;
    }
}

}  // namespace

std::optional<LocalHeader> LocalHeader::read(CachedFileReader& reader, uint64_t position, bool signature)
{
    uint8_t fixed[format::localHeaderSize];
    if (!reader.readExact(position, fixed, sizeof fixed))
        return std::nullopt;
    if (signature && get32(fixed) != format::localHeaderSig)
        return std::nullopt;
    LocalHeader h;
    h.position = position;
    h.versionNeeded = get16(fixed + 4);
    h.flag = get16(fixed + 6);
    h.method = get16(fixed + 8);
    h.dosTime = get16(fixed + 10);
    h.dosDate = get16(fixed + 12);
    h.crc = get32(fixed + 14);
    h.compressedSize = get32(fixed + 18);
    h.uncompressedSize = get32(fixed + 22);
    // The strings get their final length first, at most 65535 bytes each, because readExact below
    // writes straight into them.
    h.rawName.resize(get16(fixed + 26));
    h.extra.resize(get16(fixed + 28));
    const uint64_t fields = position + format::localHeaderSize;
    if (!reader.readExact(fields, h.rawName.data(), h.rawName.size()) ||
        !reader.readExact(fields + h.rawName.size(), h.extra.data(), h.extra.size()))
        return std::nullopt;
    // Needs both the 32-bit sizes and the extra field, so it comes after all the reads.
    applyZip64(h);
    return h;
}

std::string LocalHeader::bytes() const
{
    // A size equal to the 32-bit maximum needs the wide form too, since that value is the mark for
    // "see the ZIP64 field".
    const bool wide = zip64 || compressedSize >= format::max32 || uncompressedSize >= format::max32;
    const bool zeros = hasDescriptor();
    RecordBuilder extraField;
    if (wide) {
        extraField.put16(format::extraZip64);
        // Two sizes of 8 bytes; with id and length the block takes 20 bytes.
        extraField.put16(16);
        extraField.put64(zeros ? 0 : uncompressedSize);
        extraField.put64(zeros ? 0 : compressedSize);
    }
    const std::string kept = extraWithoutZip64();
    // The total length must fit 16 bits. The other blocks are kept together or left out together:
    // 20 + 65515 bytes still fit, one more does not.
    if (extraField.size() + kept.size() <= 0xffff)
        extraField.putBytes(kept);
    RecordBuilder h;
    h.put32(format::localHeaderSig);
    h.put16(wide ? std::max<uint16_t>(versionNeeded, format::versionNeededZip64) : versionNeeded);
    h.put16(flag);
    h.put16(method);
    h.put16(dosTime);
    h.put16(dosDate);
    h.put32(zeros ? 0 : crc);
    // The wide mark wins over the zeros of a descriptor: a reader then finds the ZIP64 field,
    // zeros inside it, and expects 64-bit sizes in the descriptor.
    h.put32(wide ? 0xffffffffu : zeros ? 0 : static_cast<uint32_t>(compressedSize));
    h.put32(wide ? 0xffffffffu : zeros ? 0 : static_cast<uint32_t>(uncompressedSize));
    h.put16(static_cast<uint32_t>(rawName.size()));
    h.put16(static_cast<uint32_t>(extraField.size()));
    h.putBytes(rawName);
    h.putBytes(extraField.bytes());
    return h.bytes();
}

std::optional<DataDescriptor> DataDescriptor::read(CachedFileReader& reader, uint64_t position, bool signature,
                                                   bool wide)
{
    // Room for the longest form: signature 4, CRC 4, two sizes of 8.
    uint8_t bytes[24];
    DataDescriptor d;
    d.signature = signature;
    d.wide = wide;
    // size() depends on signature and wide, so both are set before it is asked: 12, 16, 20 or 24
    // bytes.
    if (!reader.readExact(position, bytes, static_cast<size_t>(d.size())))
        return std::nullopt;
    const uint8_t* p = bytes;
    if (signature) {
        if (get32(p) != format::dataDescriptorSig)
            return std::nullopt;
        p += 4;
    }
    d.crc = get32(p);
    d.compressedSize = wide ? get64(p + 4) : get32(p + 4);
    d.uncompressedSize = wide ? get64(p + 12) : get32(p + 8);
    return d;
}

std::optional<DataDescriptor> DataDescriptor::find(CachedFileReader& reader, uint64_t position, uint64_t compressedSize,
                                                   bool wideFirst)
{
    // The compressed size decides which form is right. Sizes 100 and 200 stored in 32 bits and
    // read as wide give 200 * 2^32 + 100, which is not 100, so the next form is tried. A form that
    // runs past the end of the file is passed over in the same way.
    for (const bool signature : {true, false}) {
        for (const bool wide : {wideFirst, !wideFirst}) {
            const auto d = read(reader, position, signature, wide);
            if (d && d->compressedSize == compressedSize)
                return d;
        }
    }
    return std::nullopt;
}

std::string DataDescriptor::bytes() const
{
    RecordBuilder d;
    if (signature)
        d.put32(format::dataDescriptorSig);
    d.put32(crc);
    if (wide) {
        d.put64(compressedSize);
        d.put64(uncompressedSize);
    } else {
        // The narrow form holds the low 32 bits, so larger sizes need wide to be set.
        d.put32(static_cast<uint32_t>(compressedSize));
        d.put32(static_cast<uint32_t>(uncompressedSize));
    }
    return d.bytes();
}

}  // namespace zip
