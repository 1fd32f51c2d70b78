/*
 * Turns a claim about where an entry lies, and the verdict on its data, into the pieces from which
 * the entry is written again. make settles the record first and then decides, for header and
 * descriptor separately, whether the file's own bytes can be copied or new ones are needed.
 * appendTo later puts the chosen pieces into the layout in the order header, data, descriptor.
 */
#include "FoundEntry.h"

#include "ZipFormat.h"

namespace zip {

namespace {

// Readers take the CRC and sizes of an entry with a descriptor from elsewhere; streaming writers
// leave zeros or other values in these fields.
bool agrees(uint64_t inHeader, uint64_t value, bool descriptor)
{
    // With a descriptor any value passes, so a header holding zeros there is still kept.
    return descriptor || inHeader == value;
}

}  // namespace

FoundEntry FoundEntry::make(const EntryClaim& claim, const EntryVerdict& verdict, const LocalHeader* local)
{
    FoundEntry f;
    f.record = claim.record;
    EntryInfo& info = f.record.info;
    // The verdict's CRC and sizes replace the claimed ones before anything below reads them: the
    // zip64 choice, the new descriptor and headerAgrees all work from info.
    info.crc = verdict.crc;
    info.compressedSize = verdict.compressedSize;
    info.uncompressedSize = verdict.uncompressedSize;
    f.record.diskStart = 0;
    f.headerPosition = claim.headerPosition;
    f.dataStart = claim.dataStart;
    f.dataEnd = claim.dataStart + verdict.compressedSize;
    if (verdict.kind == EntryVerdict::unchecked)
        f.unchecked = verdict.uncheckedReason;
    f.pending = verdict.pending;
    const bool zip64 = claim.zip64 || info.compressedSize >= format::max32 || info.uncompressedSize >= format::max32;
    // An entry with the descriptor flag gets either a kept length or new bytes, not both; without
    // the flag both stay empty.
    if ((info.flag & format::flagDataDescriptor) != 0) {
        if (verdict.descriptor) {
            f.keptDescriptor = verdict.descriptor->size();
        } else {
            const DataDescriptor d{info.crc, info.compressedSize, info.uncompressedSize, true, zip64};
            f.newDescriptor = d.bytes();
        }
    }
    if (local == nullptr || !f.headerAgrees(*local))
        f.newHeader = f.mendedHeader(zip64);
    return f;
}

bool FoundEntry::headerAgrees(const LocalHeader& local) const
{
    const EntryInfo& info = record.info;
    const bool descriptor = local.hasDescriptor();
    // Position and data start must match too, because appendTo copies exactly the bytes between
    // them as the header.
    return local.position == headerPosition && local.dataStart() == dataStart && local.rawName == record.storedName() &&
           local.flag == info.flag && local.method == info.method && agrees(local.crc, info.crc, descriptor) &&
           agrees(local.compressedSize, info.compressedSize, descriptor) &&
           agrees(local.uncompressedSize, info.uncompressedSize, descriptor);
}

std::string FoundEntry::mendedHeader(bool zip64) const
{
    const EntryInfo& info = record.info;
    LocalHeader h;
    h.versionNeeded = record.versionNeeded;
    h.flag = info.flag;
    h.method = info.method;
    h.dosTime = info.dosTime;
    h.dosDate = info.dosDate;
    h.crc = info.crc;
    h.compressedSize = info.compressedSize;
    h.uncompressedSize = info.uncompressedSize;
    h.zip64 = zip64;
    h.rawName = record.storedName();
    h.extra = record.centralExtra();
    return h.bytes();
}

// Offsets and times are not compared, so a central record that points to the wrong place can still
// match.
bool FoundEntry::matches(const EntryRecord& central) const
{
    const EntryInfo& a = record.info;
    const EntryInfo& b = central.info;
    return record.storedName() == central.storedName() && a.method == b.method && a.flag == b.flag && a.crc == b.crc &&
           a.compressedSize == b.compressedSize && a.uncompressedSize == b.uncompressedSize;
}

void FoundEntry::appendTo(RecoveredLayout& layout)
{
    // Taken before anything is appended, while the layout's size is still the offset at which this
    // header will begin.
    record.localHeaderOffset = layout.size();
    if (newHeader.empty())
        layout.appendRange(headerPosition, dataStart - headerPosition);
    else
        layout.appendBytes(newHeader);
    layout.appendRange(dataStart, dataEnd - dataStart);
    if (keptDescriptor != 0)
        layout.appendRange(dataEnd, keptDescriptor);
    else
        layout.appendBytes(newDescriptor);
}

}  // namespace zip
