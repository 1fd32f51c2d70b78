/*
 * Builds readings of an archive entry from its local header, its central record or both, in a form
 * whose data can then be checked. fromLocal fills a record from the local header and lays the
 * central record's visible values over it, while fromDirectory takes the central record as it is.
 * Both set the flags that tell a checker which values it can compare and where they came from.
 */
#include "EntryClaim.h"

#include "AesExtraField.h"
#include "NameCodec.h"
#include "ZipFormat.h"

namespace zip {

namespace {

// An AES entry whose extra field is not found keeps strength 0, so isAes() is false for it.
void takeAes(EntryInfo& info, std::string_view extra)
{
    if (info.method != AesExtraField::methodAes)
        return;
    if (const auto aes = AesExtraField::find(extra)) {
        info.aesStrength = aes->strength;
        info.aesVersion = static_cast<uint8_t>(aes->version);
        info.aesMethod = aes->method;
    }
}

// What callers see of the entry: the central record's; what its data is: the local header's.
void takeCentral(EntryRecord& r, const EntryRecord& central)
{
    // Without this copy the assignment below would wipe out the local header's values, which are
    // then put back one by one.
    const EntryRecord data = r;
    r = central;
    r.info.flag = data.info.flag;
    r.info.method = data.info.method;
    r.info.crc = data.info.crc;
    r.info.compressedSize = data.info.compressedSize;
    r.info.uncompressedSize = data.info.uncompressedSize;
    r.info.aesStrength = data.info.aesStrength;
    r.info.aesVersion = data.info.aesVersion;
    r.info.aesMethod = data.info.aesMethod;
}

}  // namespace

EntryClaim EntryClaim::fromLocal(const LocalHeader& local, const EntryRecord* central)
{
    EntryClaim claim;
    EntryRecord& r = claim.record;
    r.versionNeeded = local.versionNeeded;
    r.info.flag = local.flag;
    r.info.method = local.method;
    r.info.dosTime = local.dosTime;
    r.info.dosDate = local.dosDate;
    r.info.crc = local.crc;
    r.info.compressedSize = local.compressedSize;
    r.info.uncompressedSize = local.uncompressedSize;
    r.setCentralExtra(local.extraWithoutZip64());
    // Decoding the name uses the flag and the extra field, so both must be set by now.
    claim.rename(local.rawName);
    // Without a central record, attributes as this layer gives new entries: Unix permissions for
    // everyone to read.
    r.versionMadeBy = format::versionMadeByUnix;
    // The attributes are still 0 here, so the name alone decides whether this is a folder. The
    // modes are rwxr-xr-x for a folder and rw-r--r-- for a file, each beside its MS-DOS bit: 0x10
    // for a folder, 0x20 for archive.
    r.info.externalAttributes = r.info.isDirectory() ? ((040755u << 16) | 0x10) : ((0100644u << 16) | 0x20);
    takeAes(r.info, local.extra);
    // This comes after the defaults and takeAes, because it replaces the attributes but carries
    // the AES values over.
    if (central != nullptr)
        takeCentral(r, *central);
    claim.headerPosition = local.position;
    claim.dataStart = local.dataStart();
    claim.sizesKnown = local.sizesKnown();
    claim.crcKnown = claim.sizesKnown;  // streaming writers may leave other values in the CRC field
    claim.zip64 = local.zip64;
    return claim;
}

EntryClaim EntryClaim::fromDirectory(const EntryRecord& central, uint64_t headerPosition, uint64_t dataStart,
                                     const LocalHeader* local)
{
    EntryClaim claim;
    claim.record = central;
    claim.headerPosition = headerPosition;
    claim.dataStart = dataStart;
    claim.sizesKnown = true;
    claim.crcKnown = true;
    claim.directoryValues = true;
    // The local header tells how wide the sizes in a descriptor are. Without one, a size too large
    // for a 32-bit field implies 64-bit sizes.
    claim.zip64 = local != nullptr
                      ? local->zip64
                      : central.info.compressedSize >= format::max32 || central.info.uncompressedSize >= format::max32;
    return claim;
}

void EntryClaim::rename(const std::string& rawName)
{
    EntryRecord& r = record;
    r.info.name = NameCodec::decodeName(rawName, r.info.flag, r.centralExtra());
    // The raw bytes are kept when the decoded name cannot give them back; otherwise an empty raw
    // name lets storedName() derive them.
    r.setRawName(NameCodec::isStoredForm(r.info.name, rawName) ? std::string_view() : std::string_view(rawName));
    r.info.unsafeName = NameCodec::isUnsafe(r.info.name);
}

// Names, times and the header's position do not count, so readings that differ in nothing else are
// the same.
bool EntryClaim::sameAs(const EntryClaim& other) const
{
    const EntryInfo& a = record.info;
    const EntryInfo& b = other.record.info;
    return dataStart == other.dataStart && sizesKnown == other.sizesKnown && a.method == b.method && a.flag == b.flag &&
           a.crc == b.crc && a.compressedSize == b.compressedSize && a.uncompressedSize == b.uncompressedSize &&
           a.aesStrength == b.aesStrength;
}

}  // namespace zip
