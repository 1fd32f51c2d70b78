/*
 * Finds where a central directory lies by reading a file from its end. locate takes the classic
 * 16-bit and 32-bit fields from the end record in the tail, then lets readZip64 replace them when
 * a ZIP64 locator stands directly in front. That has to happen before the prefix is worked out,
 * because the record's position and the directory's figures may both change. A missing end record
 * raises centralDirNotFound, while figures that contradict each other raise badArchive.
 */
#include "EndRecord.h"

#include "ByteOrder.h"
#include "CZipException.h"
#include "EndRecordSearch.h"
#include "ZipFormat.h"

#include <vector>

namespace zip {

namespace {

void readZip64(const DiskFile& file, EndRecord& end)
{
    if (end.position < format::zip64LocatorSize)
        return;
    const uint64_t locatorPos = end.position - format::zip64LocatorSize;
    uint8_t locator[format::zip64LocatorSize];
    // Without a locator the archive is not ZIP64, and the classic values stand.
    if (file.readAt(locatorPos, locator, sizeof locator) != sizeof locator || get32(locator) != format::zip64LocatorSig)
        return;
    const uint64_t recorded = get64(locator + 8);
    uint8_t record[format::zip64EndRecordSize];
    uint64_t recordPos = recorded;
    const auto readsRecord = [&](uint64_t at) {
        return at + sizeof record <= locatorPos && file.readAt(at, record, sizeof record) == sizeof record &&
               get32(record) == format::zip64EndRecordSig;
    };
    if (!readsRecord(recordPos)) {
        // Behind a prefix the recorded offset is short by the prefix length.
        if (locatorPos < sizeof record)
            raise(ZipCause::badArchive, "ZIP64 end record not found");
        // This expects a ZIP64 record of just the fixed 56 bytes, right in front of the locator:
        // with the locator at 1,000 it is tried at 944.
        recordPos = locatorPos - sizeof record;
        if (!readsRecord(recordPos))
            raise(ZipCause::badArchive, "ZIP64 end record not found");
    }
    end.zip64 = true;
    end.thisDisk = get32(record + 16);
    end.directoryDisk = get32(record + 20);
    end.entryCount = get64(record + 32);
    end.directorySize = get64(record + 40);
    end.directoryOffset = get64(record + 48);
    end.position = recordPos;  // the prefix is measured from the first end record
}

}  // namespace

EndRecord EndRecord::locate(const DiskFile& file)
{
    const uint64_t size = file.size();
    if (size < format::endRecordSize)
        raise(ZipCause::centralDirNotFound, "file too short for an end record");
    const uint64_t tailSize = size < format::maxEndRecordSearch ? size : format::maxEndRecordSearch;
    std::vector<uint8_t> tail(static_cast<size_t>(tailSize));
    file.readExactAt(size - tailSize, tail.data(), tail.size());
    const int64_t found = findEndRecord(tail.data(), tail.size());
    if (found < 0)
        raise(ZipCause::centralDirNotFound, "end of central directory not found");

    const uint8_t* p = &tail[static_cast<size_t>(found)];
    EndRecord end;
    end.position = size - tailSize + static_cast<uint64_t>(found);
    end.thisDisk = get16(p + 4);
    end.directoryDisk = get16(p + 6);
    // Offset 10 holds the number of entries on all disks; offset 8 would give those on this disk
    // alone.
    end.entryCount = get16(p + 10);
    end.directorySize = get32(p + 12);
    end.directoryOffset = get32(p + 16);
    end.rawComment.assign(reinterpret_cast<const char*>(p + 22),
                          std::min<size_t>(get16(p + 20), tail.size() - static_cast<size_t>(found) - 22));
    readZip64(file, end);

    if (end.thisDisk == 0) {
        // The sum can wrap around: a size of 2^64 - 1 and an offset of 2 add up to 1. The two
        // separate comparisons catch such values.
        if (end.directorySize + end.directoryOffset > end.position || end.directorySize > end.position ||
            end.directoryOffset > end.position)
            raise(ZipCause::badArchive, "central directory lies beyond its end record");
        // A directory of 200 bytes at offset 300, with its end record at 1,000, gives a prefix of
        // 500.
        end.prefix = end.position - end.directorySize - end.directoryOffset;
    } else if (end.directoryDisk > end.thisDisk) {
        raise(ZipCause::badArchive, "central directory starts on a later disk");
    }
    return end;
}

}  // namespace zip
