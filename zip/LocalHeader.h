#pragma once

#include "CachedFileReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zip {

// A local file header as a scan finds it in a file, or as it is written anew for an entry whose
// own header was damaged.
struct LocalHeader {
    uint64_t position = 0;
    uint16_t versionNeeded = 20;
    uint16_t flag = 0;
    uint16_t method = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    bool zip64 = false;  // the sizes are in a ZIP64 extra field (a descriptor then holds 64-bit sizes)
    std::string rawName;
    std::string extra;  // as stored, ZIP64 field included

    uint64_t size() const;
    uint64_t dataStart() const { return position + size(); }
    bool hasDescriptor() const;
    // Whether the CRC and sizes here say where the data ends: always without a descriptor, and
    // with one when the writer filled them in anyway.
    bool sizesKnown() const;
    // A header some writer could have made: a method that exists and a name without NUL bytes.
    // Random bytes after a chance signature seldom pass.
    bool plausible() const;
    // The extra field without its ZIP64 part, as a central record keeps it.
    std::string extraWithoutZip64() const;

    // The header at position, or none when the file ends inside it. Without signature, a header
    // whose signature was damaged is read all the same.
    static std::optional<LocalHeader> read(CachedFileReader& reader, uint64_t position, bool signature = true);
    // The header's bytes: CRC and sizes as held here, or zeros when a descriptor follows; a ZIP64
    // field holding both sizes when they need it.
    std::string bytes() const;
};

// The data descriptor after an entry's data: with or without its signature, with 32 or 64-bit sizes.
struct DataDescriptor {
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    bool signature = true;
    bool wide = false;

    uint64_t size() const { return (signature ? 4u : 0u) + 4u + (wide ? 16u : 8u); }
    // The descriptor at position whose compressed size is the one given, in whichever form says
    // so (the wide forms first when the header had ZIP64 sizes); none when no form fits.
    static std::optional<DataDescriptor> find(CachedFileReader& reader, uint64_t position, uint64_t compressedSize,
                                              bool wideFirst);
    // The descriptor in the given form read at position, whatever it holds; none past the end.
    static std::optional<DataDescriptor> read(CachedFileReader& reader, uint64_t position, bool signature, bool wide);
    std::string bytes() const;
};

}  // namespace zip
