/*
 * Reads an entry's modification time from its extra fields and builds the field that stores one.
 * read walks the fields once, collects a candidate for each supported kind, and chooses among them
 * only at the end, so their order in the entry does not matter. Times are converted to seconds
 * since 1970 plus nanoseconds.
 */
#include "TimeExtraField.h"

#include "ByteOrder.h"
#include "EntryInfo.h"

#include <optional>

namespace zip {

namespace {

constexpr uint8_t flagModified = 0x01;
constexpr uint16_t ntfsTimesTag = 0x0001;
constexpr uint16_t ntfsTimesSize = 24;
constexpr uint64_t filetimePerSecond = 10000000;
constexpr int64_t filetimeEpochOffset = 11644473600;  // seconds from 1601 to 1970
// The MS-DOS date counts years from 1980, so 2038 is 58.
constexpr int year2038 = 2038 - 1980;

struct Moment {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
};

std::optional<Moment> fromNtfs(const uint8_t* data, size_t size)
{
    // Four reserved bytes, then tagged attributes; tag 1 holds modification, access and creation.
    size_t pos = 4;
    while (pos + 4 <= size) {
        const uint16_t tag = get16(data + pos);
        const uint16_t length = get16(data + pos + 2);
        pos += 4;
        if (pos + length > size)
            break;
        if (tag == ntfsTimesTag && length >= ntfsTimesSize) {
            const uint64_t filetime = get64(data + pos);
            // A zero time counts as absent, which lets read fall back to another field.
            if (filetime == 0)
                return std::nullopt;
            // For 116444736015000000 the quotient is 11644473601, giving second 1, and the
            // remainder 5000000 gives 500000000 nanoseconds.
            return Moment{static_cast<int64_t>(filetime / filetimePerSecond) - filetimeEpochOffset,
                          static_cast<uint32_t>(filetime % filetimePerSecond) * 100};
        }
        pos += length;
    }
    return std::nullopt;
}

// Seconds stored in 32 bits. Past 2038 the sign bit is a later time, which only the MS-DOS date
// can tell, as the readers that wrote them decide.
int64_t fromUnix32(uint32_t stored, uint16_t dosDate)
{
    // With 0x80000000 stored, a DOS year of 58 or more gives 2147483648; an earlier one gives
    // -2147483648, in 1901.
    if ((stored & 0x80000000u) != 0 && ((dosDate >> 9) & 0x7f) >= year2038)
        return static_cast<int64_t>(stored);
    return static_cast<int32_t>(stored);
}

}  // namespace

void TimeExtraField::read(std::string_view extra, EntryInfo& info)
{
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    std::optional<Moment> ntfs;
    std::optional<Moment> timestamp;
    std::optional<Moment> oldUnix;
    size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        const uint16_t id = get16(p + pos);
        const uint16_t length = get16(p + pos + 2);
        const uint8_t* data = p + pos + 4;
        // A field that runs past the end stops the walk, but times already found are still used.
        if (pos + 4 + length > extra.size())
            break;
        if (id == idNtfs)
            ntfs = fromNtfs(data, length);
        else if (id == idExtendedTimestamp && length >= 5 && (data[0] & flagModified) != 0)
            timestamp = Moment{fromUnix32(get32(data + 1), info.dosDate), 0};
        else if (id == idOldUnix && length >= 8)
            oldUnix = Moment{fromUnix32(get32(data + 4), info.dosDate), 0};
        pos += 4u + length;
    }
    const std::optional<Moment>& best = ntfs ? ntfs : (timestamp ? timestamp : oldUnix);
    if (best) {
        info.modifiedTime = best->seconds;
        info.modifiedNanoseconds = best->nanoseconds;
    }
}

std::string TimeExtraField::extendedTimestamp(int64_t modified)
{
    RecordBuilder field;
    field.put16(idExtendedTimestamp);
    field.put16(5);
    field.put8(flagModified);
    // Only the low 32 bits are kept; for times from 2038 on, fromUnix32 needs the DOS date to
    // restore them.
    field.put32(static_cast<uint32_t>(modified));
    return field.bytes();
}

}  // namespace zip
