/*
 * Packs local times and Unix modes into the integer fields of an entry and unpacks them again,
 * keeping even seconds only.
 */
#include "FileStamp.h"

namespace zip {

void FileStamp::toDos(time_t when, uint16_t& dosTime, uint16_t& dosDate)
{
    struct tm t {};
    localtime_r(&when, &t);
    // tm_year counts from 1900 and the date has seven bits for years since 1980, so 207 - 80 = 127
    // is the last year that fits.
    if (t.tm_year < 80) {
        t = tm{};
        t.tm_year = 80;
        t.tm_mday = 1;
    } else if (t.tm_year > 207) {
        t.tm_year = 207;
        t.tm_mon = 11;
        t.tm_mday = 31;
        t.tm_hour = 23;
        t.tm_min = 59;
        t.tm_sec = 58;
    }
    // 14:30:11 gives 14 << 11 | 30 << 5 | 5 = 29637, which fromDos reads back as 14:30:10.
    dosTime = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    dosDate = static_cast<uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

time_t FileStamp::fromDos(uint16_t dosTime, uint16_t dosDate)
{
    struct tm t {};
    t.tm_year = ((dosDate >> 9) & 0x7f) + 80;
    t.tm_mon = ((dosDate >> 5) & 0x0f) - 1;
    t.tm_mday = dosDate & 0x1f;
    t.tm_hour = (dosTime >> 11) & 0x1f;
    t.tm_min = (dosTime >> 5) & 0x3f;
    t.tm_sec = (dosTime & 0x1f) * 2;
    // Lets mktime decide whether daylight saving held on that date; 0 would move summer times by
    // an hour.
    t.tm_isdst = -1;
    return mktime(&t);
}

uint32_t FileStamp::externalAttributes(mode_t mode, const std::string& fileName)
{
    uint32_t dos = 0;
    if ((mode & S_IWUSR) == 0)
        dos |= 0x01;
    if (!fileName.empty() && fileName[0] == '.')
        dos |= 0x02;
    if (S_ISDIR(mode))
        dos |= 0x10;
    else
        dos |= 0x20;
    return (static_cast<uint32_t>(mode & 0xffff) << 16) | dos;
}

mode_t FileStamp::permissions(const EntryInfo& info, bool directory)
{
    const uint32_t attributes = info.externalAttributes;
    const mode_t unixMode = static_cast<mode_t>((attributes >> 16) & 0777);
    mode_t mode = directory ? 0777 : 0666;
    // A stored mode of 0 counts as none, so the DOS read-only bit decides.
    if (info.madeOnUnix() && unixMode != 0)
        mode = unixMode;
    else if ((attributes & 0x01) != 0 && !directory)
        mode = 0444;
    if (directory)
        mode |= S_IRWXU;  // the folder must stay usable to extract into it
    return mode;
}

}  // namespace zip
