// Replacing the data of one entry with a file, crash-safely, every other entry kept as it is.

#include "ArchiveCore.h"

#include "ArchiveRewriter.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "EntryReader.h"
#include "EntryWriter.h"
#include "FileStamp.h"
#include "SingleFileInput.h"
#include "ZipFormat.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace zip {

namespace {

constexpr size_t readBlock = 1 << 20;

// Extra fields that describe the old data (its times, its encryption): the new data gets its own.
bool describesOldData(uint16_t id)
{
    constexpr uint16_t ntfsTimes = 0x000a;
    constexpr uint16_t extendedTime = 0x5455;
    constexpr uint16_t oldUnixTimes = 0x5855;
    constexpr uint16_t aes = 0x9901;
    return id == ntfsTimes || id == extendedTime || id == oldUnixTimes || id == aes || id == format::extraZip64;
}

std::string keptExtra(std::string_view extra)
{
    std::string kept;
    const auto* p = reinterpret_cast<const uint8_t*>(extra.data());
    for (size_t pos = 0; pos + 4 <= extra.size();) {
        const size_t len = get16(p + pos + 2);
        if (pos + 4 + len > extra.size())
            break;
        if (!describesOldData(get16(p + pos)))
            kept.append(extra, pos, 4 + len);
        pos += 4 + len;
    }
    return kept;
}

// The deflate level the general-purpose flag records (bits 1 and 2, as the writers set them).
int levelOf(const EntryInfo& info)
{
    if (info.compression() == format::methodStored)
        return 0;
    switch ((info.flag >> 1) & 3) {
    case 1:
        return 9;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return -1;
    }
}

// Writes the new data of one entry from a file, as the old entry was written.
class EntryReplacement {
public:
    EntryReplacement(const EntryRecord& old, const std::string& diskPath, std::string password,
                     const OperationControl& control)
        : m_old(old), m_source(diskPath, DiskFile::Mode::read), m_strPassword(std::move(password)), m_control(control)
    {
        if (::fstat(m_source.descriptor(), &m_stat) != 0)
            raise(ZipCause::fileError, "cannot read " + diskPath, errno);
        if (!S_ISREG(m_stat.st_mode))
            raise(ZipCause::fileError, "not a file: " + diskPath, EINVAL);
    }

    uint64_t size() const { return static_cast<uint64_t>(m_stat.st_size); }
    // total: what the progress counts up to, the new entry's bytes among them.
    EntryRecord write(SingleFileOutput& out, const DiskFile& copy, uint64_t prefix, uint64_t total);

private:
    EntryRecord header() const;
    void checkWritten(const EntryRecord& written, const DiskFile& copy, uint64_t prefix) const;

    const EntryRecord& m_old;
    DiskFile m_source;
    struct stat m_stat {};
    std::string m_strPassword;
    const OperationControl& m_control;
};

EntryRecord EntryReplacement::header() const
{
    EntryRecord r;
    r.info.name = m_old.info.name;
    r.info.comment = m_old.info.comment;
    r.info.flag = m_old.info.flag;  // the writer keeps only bit 11 of it
    r.info.externalAttributes = m_old.info.externalAttributes;
    r.internalAttributes = m_old.internalAttributes;
    r.setStoredBytes(m_old.rawName(), keptExtra(m_old.centralExtra()), m_old.rawComment());
    FileStamp::toDos(m_stat.st_mtime, r.info.dosTime, r.info.dosDate);
    r.info.uncompressedSize = size();  // announced, so that a file past 4 GiB gets ZIP64 sizes
    return r;
}

EntryRecord EntryReplacement::write(SingleFileOutput& out, const DiskFile& copy, uint64_t prefix, uint64_t total)
{
    const uint64_t start = out.position();
    const bool encrypted = m_old.info.isEncrypted();
    EntryWriter writer(out, header(), levelOf(m_old.info), encrypted ? m_strPassword : std::string(),
                       m_old.info.isAes() ? Encryption::aes256 : Encryption::traditional);
    std::vector<uint8_t> block(readBlock);
    for (uint64_t done = 0;;) {
        m_control.checkCancelled();
        m_control.report(start + done, total, m_old.info.name);
        const size_t n = m_source.readAt(done, block.data(), block.size());
        if (n == 0)
            break;
        writer.write(block.data(), n);
        done += n;
    }
    EntryRecord written = writer.finish();
    // Made on the same system as before, so that its attributes still read the same.
    written.versionMadeBy = static_cast<uint16_t>((m_old.versionMadeBy & 0xff00) | (written.versionMadeBy & 0xff));
    written.internalAttributes = m_old.internalAttributes;
    out.flush();
    checkWritten(written, copy, prefix);
    return written;
}

// The new entry is read back before the copy may take the archive's place.
void EntryReplacement::checkWritten(const EntryRecord& written, const DiskFile& copy, uint64_t prefix) const
{
    SingleFileInput input(copy, prefix);
    EntryReader reader(input, written, m_strPassword);
    reader.stream([&](const uint8_t*, size_t) { m_control.checkCancelled(); });
}

}  // namespace

// The new data is encrypted with the password set, so that password must open the old data: read
// through, since the check byte of the traditional cipher lets one wrong password in 256 pass.
void ArchiveCore::requirePasswordOpens(const EntryRecord& entry, const OperationControl& control)
{
    if (!entry.info.isEncrypted())
        return;
    try {
        EntryReader reader(*m_input, entry, m_strPassword);
        reader.stream([&](const uint8_t*, size_t) { control.checkCancelled(); });
    } catch (const CZipException& e) {
        if (e.cause() == ZipCause::badPassword || e.cause() == ZipCause::badCrc)
            raise(ZipCause::badPassword, "the password does not open ", entry.info.name);
        throw;
    }
}

EntryInfo ArchiveCore::replaceEntry(int index, const std::string& diskPath, const OperationControl& control)
{
    requireOpen();
    if (m_multiDisk != MultiDisk::none)
        raise(ZipCause::multiDisk, "an entry of a multi-disk archive cannot be replaced");
    if (m_mode == OpenMode::readOnly)
        raise(ZipCause::readOnly, "the archive is open read-only");
    const EntryRecord* old = record(index);
    if (old == nullptr)
        raise(ZipCause::badState, "no entry " + std::to_string(index));
    if (old->info.isDirectory())
        raise(ZipCause::badState, "a folder entry has no data to replace: ", old->info.name);
    if (m_newEntry)
        raise(ZipCause::badState, "a new entry is still open");
    requirePasswordOpens(*old, control);
    EntryReplacement replacement(*old, diskPath, m_strPassword, control);
    commit();
    const uint64_t total = m_dataEnd + replacement.size();
    ArchiveRewriter::Result result = ArchiveRewriter::replaceEntry(
        m_file, m_prefix, m_records, m_dataEnd, static_cast<size_t>(index), replacement.size(),
        [&](SingleFileOutput& out, const DiskFile& copy) { return replacement.write(out, copy, m_prefix, total); },
        m_rawComment, m_bDurable, control);
    control.report(total, total);
    m_file = DiskFile(m_strPath, DiskFile::Mode::readWrite);
    m_input = std::make_unique<SingleFileInput>(m_file, m_prefix);
    m_records = std::move(result.records);
    m_dataEnd = result.dataEnd;
    return m_records[static_cast<size_t>(index)].info;
}

}  // namespace zip
