/*
 * Derives from an entry's stored fields whether it is a file, folder or link, whether it is
 * encrypted and when it last changed. kind() settles the type, first by the name, then by the Unix
 * mode or the MS-DOS bit, and isDirectory() builds on it. Nothing here changes the entry.
 */
#include "EntryInfo.h"

#include "FileStamp.h"
#include "NameCodec.h"
#include "ZipFormat.h"

namespace zip {

namespace {
constexpr uint32_t dosDirectoryBit = 0x10;
constexpr uint32_t unixTypeMask = 0170000;
constexpr uint32_t unixDirectory = 0040000;
constexpr uint32_t unixLink = 0120000;
constexpr uint8_t hostUnix = 3;
constexpr uint8_t hostOsX = 19;
}  // namespace

bool EntryInfo::madeOnUnix() const
{
    return hostSystem == hostUnix || hostSystem == hostOsX;
}

EntryInfo::Kind EntryInfo::kind() const
{
    if (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        return Kind::folder;
    const uint32_t unixType = (externalAttributes >> 16) & unixTypeMask;
    bool folder = (externalAttributes & dosDirectoryBit) != 0;
    // A type of 0 means that no Unix mode was recorded, so the MS-DOS bit stands.
    if (madeOnUnix() && unixType != 0) {
        if (unixType == unixLink)
            return Kind::link;
        // Mode 0040755 makes a folder and 0100644 a file, whatever the MS-DOS bit says.
        folder = unixType == unixDirectory;
    }
    // Data is never dropped for a folder bit: such an entry is a file.
    return folder && uncompressedSize == 0 ? Kind::folder : Kind::file;
}

bool EntryInfo::isDirectory() const
{
    return kind() == Kind::folder || namesFolderItself();
}

time_t EntryInfo::modified() const
{
    // Times before 1970 are negative, so neither 0 nor -1 could mark a missing one.
    if (modifiedTime != noTime)
        return static_cast<time_t>(modifiedTime);
    return FileStamp::fromDos(dosTime, dosDate);
}

bool EntryInfo::namesFolderItself() const
{
    return NameCodec::namesFolderItself(name);
}

bool EntryInfo::isEncrypted() const
{
    return (flag & format::flagEncrypted) != 0;
}

}  // namespace zip
