/*
 * Gathers what can still be read of a central directory, in up to two attempts. The first follows
 * the end record and parses the directory in one piece; when that fails, the second tries to read
 * a record at each central header position the index holds. collect runs them in that order on one
 * object, so the second attempt starts with an empty list, and intact, prefix and rawComment then
 * keep their defaults.
 */
#include "DirectoryRemains.h"

#include "ByteOrder.h"
#include "CZipException.h"
#include "CentralDirectoryParser.h"
#include "EndRecord.h"
#include "SingleFileInput.h"
#include "ZipFormat.h"

#include <limits>

namespace zip {

bool DirectoryRemains::readIntact(const DiskFile& file)
{
    try {
        const EndRecord end = EndRecord::locate(file);
        if (end.thisDisk != 0)
            return false;  // one volume of a set: its records name the others too
        SingleFileInput input(file, end.prefix);
        // All records get the directory's start as their position here, not their own place within
        // it.
        for (EntryRecord& r : CentralDirectoryParser::parse(input, end))
            records.push_back({std::move(r), end.prefix + end.directoryOffset});
        prefix = end.prefix;
        rawComment = end.rawComment;
        intact = true;
    } catch (const CZipException& e) {
        // An abort or a failed file access says nothing about the archive, so it must not lead to
        // the second attempt.
        if (e.cause() == ZipCause::aborted || e.cause() == ZipCause::fileError)
            throw;
        records.clear();
    }
    return intact;
}

void DirectoryRemains::readEach(const SignatureIndex& index, CachedFileReader& reader)
{
    EndRecord anyDisk;
    // With the highest possible number as this disk, no diskStart in a record can be greater.
    anyDisk.thisDisk = std::numeric_limits<uint32_t>::max();
    std::string header;
    for (const uint64_t at : index.centralHeaders()) {
        uint8_t fixed[format::centralHeaderSize];
        if (!reader.readExact(at, fixed, sizeof fixed))
            continue;
        // Name, extra field and comment follow the fixed 46 bytes: lengths of 9, 0 and 5 give a
        // total of 60.
        const size_t total = format::centralHeaderSize + get16(fixed + 28) + get16(fixed + 30) + get16(fixed + 32);
        header.resize(total);
        if (!reader.readExact(at, header.data(), total))
            continue;
        Record found{{}, at};
        try {
            CentralDirectoryParser::parseRecord(header, found.record, anyDisk);
        } catch (const CZipException&) {
            continue;  // a chance signature, or a record too damaged to read
        }
        records.push_back(std::move(found));
    }
}

DirectoryRemains DirectoryRemains::collect(const DiskFile& file, const SignatureIndex& index, CachedFileReader& reader)
{
    DirectoryRemains remains;
    if (!remains.readIntact(file))
        remains.readEach(index, reader);
    return remains;
}

// The signature is not compared here, so position must already be known to hold an end record.
std::optional<std::string> DirectoryRemains::commentAt(CachedFileReader& reader, uint64_t position)
{
    uint8_t fixed[format::endRecordSize];
    if (!reader.readExact(position, fixed, sizeof fixed))
        return std::nullopt;
    std::string comment(get16(fixed + 20), '\0');
    if (!reader.readExact(position + sizeof fixed, comment.data(), comment.size()))
        return std::nullopt;
    return comment;
}

}  // namespace zip
