/*
 * Answers questions about an entry from its name, attributes and flags alone; any one sign of a
 * folder is enough.
 */
#include "EntryInfo.h"

#include "NameCodec.h"
#include "ZipFormat.h"

namespace zip {

namespace {
constexpr uint32_t dosDirectoryBit = 0x10;
// The whole type field is compared, not one bit: a block device, 0060000, also contains the
// directory bit 0040000.
constexpr uint32_t unixTypeMask = 0170000u << 16;
constexpr uint32_t unixDirectory = 0040000u << 16;
}  // namespace

bool EntryInfo::isDirectory() const
{
    if (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        return true;
    if ((externalAttributes & dosDirectoryBit) != 0)
        return true;
    if ((externalAttributes & unixTypeMask) == unixDirectory)
        return true;
    return namesFolderItself();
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
