/*
 * Opens, reads, changes and closes a ZIP archive kept in one file or, for reading or first
 * creation, in several volumes. Opening locates the end record, builds m_input for reading and
 * fills m_records from the central directory. New entries go through m_output starting at
 * m_dataEnd, over the old directory, which a journal saves first; closing an entry adds its record
 * and moves m_dataEnd. A commit then writes a fresh directory after the data and ends the journal,
 * and close does this for pending changes unless told that it follows a failure. m_dataEnd counts
 * from m_prefix, the number of bytes lying before the archive in its file.
 */
#include "ArchiveCore.h"

#include "ArchiveRewriter.h"
#include "CentralDirectoryParser.h"
#include "CentralDirectoryWriter.h"
#include "EndRecord.h"
#include "EntryReader.h"
#include "EntryWriter.h"
#include "FileExtractor.h"
#include "FileStamp.h"
#include "LegacyNames.h"
#include "NameCodec.h"
#include "RewriteCopy.h"
#include "SingleFileInput.h"
#include "SingleFileOutput.h"
#include "SpannedOutput.h"
#include "TimeExtraField.h"
#include "VolumeSetInput.h"
#include "ZipFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zip {

namespace {

// Touches only A to Z, so the result does not depend on the locale and the bytes of UTF-8
// characters stay as they are.
std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Records hold names with backslashes, so names given with slashes are brought to that form before
// they are stored or extracted.
std::string withBackslashes(std::string s)
{
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// A path without a slash comes back whole; one that ends in a slash gives an empty name.
std::string fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The length must exceed four, so a bare ".zip" does not count. Case is ignored: "A.ZIP" passes.
bool endsWithZip(const std::string& path)
{
    return path.size() > 4 && lowerAscii(path.substr(path.size() - 4)) == ".zip";
}

// Disks count from 0 but part names from 1: for "a.zip", disk 0 is "a.z01" and disk 9 is "a.z10".
// The last four characters are cut unchecked, so the path must have passed endsWithZip.
std::string splitPartPath(const std::string& path, uint32_t disk)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".z%02u", disk + 1);
    return path.substr(0, path.size() - 4) + suffix;
}

}  // namespace

ArchiveCore::ArchiveCore() = default;

// Pending changes are written here if nobody called close. An exception must not leave a
// destructor, so a failed write is swallowed; a caller who needs to know about it has to call
// close itself.
ArchiveCore::~ArchiveCore()
{
    if (!m_bOpen)
        return;
    try {
        close(false);
    } catch (...) {
        release();
    }
}

void ArchiveCore::setDiskChangeCallback(DiskChangeCallback callback)
{
    m_callback = std::move(callback);
}

// Set this before opening a spanned set: openVolume consults it for each disk, and createSpanned
// hands it to the output as that is made.
void ArchiveCore::setVolumeProvider(std::shared_ptr<VolumeProvider> provider)
{
    m_provider = std::move(provider);
}

// ---- opening and closing ---------------------------------------------------------------

void ArchiveCore::open(const std::string& path, OpenMode mode, uint64_t volumeSize)
{
    // Checked outside the try block: inside it, the handler would release the archive that is
    // already open.
    if (m_bOpen)
        raise(ZipCause::badState, "an archive is already open");
    // Any failure below may leave a file, reader or records half set up, so all of it is released
    // before the error goes on.
    try {
        switch (mode) {
        case OpenMode::readWrite:
        case OpenMode::readOnly:
            openExisting(path, mode);
            break;
        case OpenMode::create:
            // Creation is two steps: a valid empty archive is put on disk, then opened like any
            // existing one, so later code needs no case for a new file.
            createEmpty(path);
            openExisting(path, OpenMode::readWrite);
            break;
        case OpenMode::createSpanned:
            createSpanned(path, volumeSize);
            break;
        default:
            raise(ZipCause::badState, "unknown open mode");
        }
    } catch (...) {
        release();
        throw;
    }
}

// For writing, a failed recovery is an error, since changes would be built on a half-changed file.
// For reading, it is passed over.
void ArchiveCore::rollBackInterruptedChange(const std::string& path, OpenMode mode)
{
    if (mode == OpenMode::readWrite) {
        RollbackJournal::recover(path);
        return;
    }
    try {
        RollbackJournal::recover(path);
    } catch (const CZipException&) {
        // A read-only medium: the archive is read as it lies.
    }
}

void ArchiveCore::openExisting(const std::string& path, OpenMode mode)
{
    // Must come before the end record is looked for: an interrupted change may have overwritten
    // the directory that openInput is about to read.
    rollBackInterruptedChange(path, mode);
    m_file = DiskFile(path, mode == OpenMode::readWrite ? DiskFile::Mode::readWrite : DiskFile::Mode::read);
    m_strPath = path;
    m_mode = mode;
    openInput(path);
    if (mode == OpenMode::readWrite && m_multiDisk == MultiDisk::none)
        RewriteCopy::removeLeftovers(m_file, m_prefix);
    // Set last, so an archive counts as open only after its directory has been read.
    m_bOpen = true;
}

// Sets up everything that depends on the file's content: prefix, kind of set, reader, records and
// the place where new data goes. It needs m_file open on the file that holds the end record.
void ArchiveCore::openInput(const std::string& path)
{
    const EndRecord end = EndRecord::locate(m_file);
    m_prefix = end.prefix;
    m_multiDisk = MultiDisk::none;
    // Disk numbers start at 0, so an end record on disk 0 means a single file; one on disk 2 means
    // a set of three.
    if (end.thisDisk == 0) {
        m_input = std::make_unique<SingleFileInput>(m_file, m_prefix);
    } else {
        const uint32_t last = end.thisDisk;
        // Both kinds of set look alike in the end record. A neighbouring first part, such as
        // "a.z01" beside "a.zip", tells a split set; otherwise the volumes are asked for one at a
        // time.
        m_multiDisk =
            endsWithZip(path) && DiskFile::exists(splitPartPath(path, 0)) ? MultiDisk::split : MultiDisk::spanned;
        // The function keeps a pointer to this object and reads its callback and provider when a
        // disk is needed, so m_input must not outlive the core.
        m_input = std::make_unique<VolumeSetInput>(
            last + 1, [this, last, path](uint32_t disk) { return openVolume(disk, last, path); });
    }
    m_records = CentralDirectoryParser::parse(*m_input, end);
    m_namesRead = LegacyNames::decode(m_records, m_nameEncoding, true);
    m_rawComment = end.rawComment;
    // New entries start where the directory starts now; the directory is written again behind
    // them.
    m_dataEnd = end.directoryOffset;
    m_bDirty = false;
}

// In a split set the last volume carries the archive's own name: with lastDisk 2, disks 0 and 1
// are "a.z01" and "a.z02", and disk 2 is "a.zip".
DiskFile ArchiveCore::openVolume(uint32_t disk, uint32_t lastDisk, const std::string& path)
{
    if (m_multiDisk == MultiDisk::split)
        return DiskFile(disk == lastDisk ? path : splitPartPath(path, disk), DiskFile::Mode::read);
    // A spanned set: every disk holds a file of the archive's name; ask for the right one.
    for (;;) {
        // The callback counts disks from 1. The loop asks again as long as the file is not found,
        // so a callback returning false is the way out; having no callback ends it at once.
        if (!m_callback || !m_callback(static_cast<int>(disk) + 1, DiskRequest::read))
            raise(ZipCause::aborted, "disk " + std::to_string(disk + 1) + " was not inserted");
        const std::string local =
            m_provider ? m_provider->fetchVolume(static_cast<int>(disk) + 1, fileNameOf(path)) : path;
        if (!local.empty() && DiskFile::exists(local))
            return DiskFile(local, DiskFile::Mode::read);
    }
}

void ArchiveCore::createEmpty(const std::string& path)
{
    // The empty archive replaces the old file in one rename, so a crash leaves one or the other.
    std::string temp = path + ".XXXXXX";
    // The temporary file lies in the same folder as the target, because a rename cannot cross file
    // systems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        raise(ZipCause::fileError, "cannot create " + path, errno);
    ::close(fd);
    try {
        DiskFile file(temp, DiskFile::Mode::readWrite);
        // The mask can be read only by setting it, so it is put back at once. mkstemp makes the
        // file private to its owner; with a mask of 022 it ends up as 0644, like an ordinary new
        // file.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        ::fchmod(file.descriptor(), 0666 & ~mask);
        SingleFileOutput out(file, 0, 0);
        CentralDirectoryWriter::write(out, {}, {});
        out.flush();
        // The content must reach the disk before the rename does, or a crash could leave the new
        // name on an incomplete file.
        if (m_bDurable)
            file.sync();
        file.close();
        DiskFile::renameReplacing(temp, path);
        // A journal left from the replaced file must go before openExisting runs, which would
        // otherwise play the old bytes back into the new archive.
        DiskFile::removeFile(RollbackJournal::journalPath(path));
    } catch (...) {
        DiskFile::removeFile(temp);
        throw;
    }
    // The rename itself is a change to the folder, so the folder is synced as well.
    if (m_bDurable)
        DiskFile::syncFolderOf(path);
}

// No m_input is made, so extraction is refused in this mode, and no journal is kept.
void ArchiveCore::createSpanned(const std::string& path, uint64_t volumeSize)
{
    m_strPath = path;
    m_mode = OpenMode::createSpanned;
    m_multiDisk = MultiDisk::writing;
    m_records.clear();
    m_rawComment.clear();
    m_output = std::make_unique<SpannedOutput>(m_provider, m_callback, path, volumeSize);
    // Marked as changed from the start, so that closing writes a directory even if no entry was
    // ever added.
    markChanged();
    m_bOpen = true;
}

// Closing twice does no harm. After a failure nothing is written back; otherwise an error while
// writing still releases everything before it reaches the caller.
void ArchiveCore::close(bool afterFailure)
{
    if (!m_bOpen)
        return;
    // The pointer is null until markChanged has run, so an archive that was only read is closed
    // without a write.
    if (!afterFailure && m_pWriteBack != nullptr) {
        try {
            m_pWriteBack(*this);
        } catch (...) {
            release();
            throw;
        }
    }
    release();
}

// An entry still open is finished first, so that its record is in the directory. A spanned set is
// completed on its output; a single file goes through commit, which does nothing if all is already
// committed.
void ArchiveCore::writeBack(ArchiveCore& archive)
{
    if (archive.m_newEntry)
        archive.closeNewEntry();
    if (archive.m_mode == OpenMode::createSpanned) {
        CentralDirectoryWriter::write(*archive.m_output, archive.m_records, archive.m_rawComment);
        static_cast<SpannedOutput&>(*archive.m_output).finish();
    } else {
        archive.commit();
    }
}

void ArchiveCore::markChanged()
{
    m_bDirty = true;
    m_pWriteBack = &ArchiveCore::writeBack;
}

// The entry writer works on the output, and output and reader work on m_file, so they go in that
// order. Path, mode and password are kept. Being noexcept, it can be called from the destructor
// and from error handlers.
void ArchiveCore::release() noexcept
{
    m_newEntry.reset();
    m_output.reset();
    m_input.reset();
    m_file.close();
    m_records.clear();
    m_rawComment.clear();
    m_journal = RollbackJournal();
    m_recovery.reset();
    m_layout = nullptr;
    m_bOpen = false;
    m_bDirty = false;
    m_pWriteBack = nullptr;
    m_namesRead = NameEncoding::automatic;
    m_multiDisk = MultiDisk::none;
    m_prefix = 0;
    m_dataEnd = 0;
}

// ---- queries -----------------------------------------------------------------------------

int ArchiveCore::entryCount() const
{
    return m_bOpen ? static_cast<int>(m_records.size()) : 0;
}

// Gives null for a closed archive or an index out of range. The pointer goes stale when m_records
// changes, for instance when a finished entry is added.
const EntryRecord* ArchiveCore::record(int index) const
{
    if (!m_bOpen || index < 0 || static_cast<size_t>(index) >= m_records.size())
        return nullptr;
    return &m_records[static_cast<size_t>(index)];
}

bool ArchiveCore::entryInfo(int index, EntryInfo& info) const
{
    const EntryRecord* r = record(index);
    if (r == nullptr)
        return false;
    info = r->info;
    return true;
}

const EntryInfo* ArchiveCore::entry(int index) const
{
    const EntryRecord* r = record(index);
    return r != nullptr ? &r->info : nullptr;
}

bool ArchiveCore::isDirectory(int index) const
{
    const EntryRecord* r = record(index);
    return r != nullptr && r->info.isDirectory();
}

// Before opening, the choice is only kept for openInput to use; on an open archive the names
// already read are decoded again.
void ArchiveCore::setNameEncoding(NameEncoding encoding)
{
    m_nameEncoding = encoding;
    if (m_bOpen && m_mode != OpenMode::createSpanned)
        m_namesRead = LegacyNames::decode(m_records, encoding, false);
}

std::string ArchiveCore::archiveComment() const
{
    return NameCodec::decodeText(m_rawComment, 0);
}

void ArchiveCore::requireOpen() const
{
    if (!m_bOpen)
        raise(ZipCause::badState, "no archive is open");
}

// ---- reading -------------------------------------------------------------------------------

bool ArchiveCore::setPassword(const std::string& password)
{
    if (m_newEntry)
        return false;
    m_strPassword = password;
    return true;
}

void ArchiveCore::extractToSink(int index, const DataSink& sink)
{
    requireOpen();
    const EntryRecord* r = record(index);
    if (r == nullptr)
        raise(ZipCause::badState, "no entry " + std::to_string(index));
    if (!m_input)
        raise(ZipCause::badState, "a spanned set being created cannot be read");
    // Entries added since the last commit may still sit in the output's buffer, where m_input
    // would not see them.
    if (m_output)
        m_output->flush();
    EntryReader reader(*m_input, *r, m_strPassword);
    reader.stream(sink);
}

void ArchiveCore::testEntry(int index)
{
    requireOpen();
    // A folder without data has nothing to test. An invalid index is not a folder here, so it goes
    // on to extractToSink, which raises.
    if (isDirectory(index) && record(index)->info.uncompressedSize == 0)
        return;
    // The data is dropped; the test passes if reading to the end raises nothing.
    extractToSink(index, [](const uint8_t*, size_t) {});
}

// False means that there is no such entry, that the set is still being created, or that extractOne
// refused the name or could not read the entry; other failures are thrown.
bool ArchiveCore::extractEntry(int index, const std::string& destFolder, bool keepPath, const std::string& newName)
{
    requireOpen();
    const EntryRecord* r = record(index);
    if (r == nullptr || !m_input)
        return false;
    const std::string name = newName.empty() ? r->info.name : withBackslashes(newName);
    // Without its path a folder entry has nothing to give.
    if (!keepPath && r->info.isDirectory() && !r->info.unsafeName && !NameCodec::isUnsafe(name))
        return true;
    FileExtractor out(destFolder);
    try {
        return extractOne(*r, out, keepPath ? name : NameCodec::lastComponent(name)) == ExtractOutcome::written;
    } catch (...) {
        // Folders made on the way to a file that then failed should not stay behind.
        out.removeFoldersLeftEmpty();
        throw;
    }
}

// Checks the name before anything touches the disk. An entry whose own name is unsafe is refused
// even when the caller gave it a harmless new one.
Archive::ExtractOutcome::Kind ArchiveCore::extractOne(const EntryRecord& r, FileExtractor& out,
                                                      const std::string& relative)
{
    if (r.info.unsafeName || NameCodec::isUnsafe(relative) || relative == ".")
        return ExtractOutcome::refused;
    if (NameCodec::namesFolderItself(relative))
        return ExtractOutcome::written;  // the destination itself: nothing of its own to write
    if (r.info.isDirectory()) {
        out.makeFolder(relative, FileStamp::permissions(r.info, true));
        return ExtractOutcome::written;
    }
    if (m_output)
        m_output->flush();
    std::optional<EntryReader> reader;
    try {
        // An encrypted entry's key is derived here, on the thread that writes it, and its
        // password checked before the file is made.
        reader.emplace(*m_input, r, m_strPassword);
    } catch (const CZipException& e) {
        // Only an unsupported entry becomes a result; any other cause is thrown on.
        if (e.cause() == ZipCause::unsupported)
            return ExtractOutcome::unreadable;  // like an entry that cannot be opened
        throw;
    }
    if (r.info.isLink())
        out.extractLink(*reader, r.info, relative);
    else
        out.extractFile(*reader, r.info, relative);
    return ExtractOutcome::written;
}

void ArchiveCore::closeEntryAfterFailure()
{
    if (m_newEntry)
        abandonNewEntry();
}

// ---- writing -------------------------------------------------------------------------------

void ArchiveCore::requireWritable() const
{
    requireOpen();
    if (m_mode == OpenMode::readOnly)
        raise(ZipCause::readOnly, "the archive is open read-only");
    if (readsSet())
        raise(ZipCause::readOnly, "an existing multi-disk archive cannot be changed");
}

// Must run before the first byte is written over the old directory. With a prefix of 100 and
// m_dataEnd at 5000, saving starts at byte 5100. An active journal is left alone, since it already
// holds the state of the last commit. A set being created has no earlier state to save.
void ArchiveCore::beginChange()
{
    requireWritable();
    if (m_mode == OpenMode::createSpanned || m_journal.active())
        return;
    // The entries stay; only what follows them is rewritten, so that is what is saved.
    m_journal.begin(m_file, m_prefix + m_dataEnd, m_bDurable);
}

// Made on first use at m_dataEnd. Resetting m_output is therefore how other methods send the next
// write back to the end of the last finished entry.
ArchiveOutput& ArchiveCore::output()
{
    if (!m_output)
        m_output = std::make_unique<SingleFileOutput>(m_file, m_prefix, m_dataEnd);
    return *m_output;
}

bool ArchiveCore::openNewEntry(const EntryInfo& header, int level)
{
    return openNewEntry(header, level, nullptr);
}

// Checks and encodes everything before the archive is touched, so a bad name or comment leaves it
// unchanged. The cipher may be null; one given was prepared ahead.
bool ArchiveCore::openNewEntry(const EntryInfo& header, int level, std::unique_ptr<EntryEncrypter> cipher)
{
    requireWritable();
    if (m_newEntry)
        return false;
    std::string name = header.name;
    if (name.empty())
        raise(ZipCause::unsafeName, "an entry needs a name");
    const NameCodec::Encoded encodedName = NameCodec::encodeName(name);
    // ZIP stores the lengths of name and comment in 16 bits each, so 65535 bytes is the limit,
    // counted after encoding.
    if (encodedName.bytes.size() > 0xffff)
        raise(ZipCause::badState, "name too long");
    const NameCodec::Encoded encodedComment = NameCodec::encodeText(header.comment);
    if (encodedComment.bytes.size() > 0xffff)
        raise(ZipCause::badState, "comment too long");

    EntryRecord r;
    r.info.name = withBackslashes(name);
    r.setRawComment(encodedComment.bytes);
    if (!NameCodec::isStoredForm(r.info.name, encodedName.bytes))
        r.setRawName(encodedName.bytes);
    r.info.comment = header.comment;
    r.info.flag = (encodedName.utf8 || encodedComment.utf8) ? format::flagUtf8 : 0;
    r.info.dosTime = header.dosTime;
    r.info.dosDate = header.dosDate;
    r.info.modifiedTime = header.modifiedTime;
    // Both fields must be zero to mean "not given": a time of zero alone is midnight. Whichever
    // form is missing is worked out from the other, and with neither the current time is used.
    if (r.info.dosTime == 0 && r.info.dosDate == 0) {
        if (r.info.modifiedTime == EntryInfo::noTime)
            r.info.modifiedTime = std::time(nullptr);
        FileStamp::toDos(static_cast<time_t>(r.info.modifiedTime), r.info.dosTime, r.info.dosDate);
    } else if (r.info.modifiedTime == EntryInfo::noTime) {
        r.info.modifiedTime = FileStamp::fromDos(r.info.dosTime, r.info.dosDate);
    }
    // The moment itself goes in too, so that the time reads right in every time zone.
    r.setCentralExtra(TimeExtraField::extendedTimestamp(r.info.modifiedTime));
    r.info.externalAttributes = header.externalAttributes;
    // The upper 16 bits hold the Unix mode and the low byte the DOS attributes: 040755 with 0x10
    // gives 0x41ED0010 for a folder, 0100644 with 0x20 gives 0x81A40020 for a file.
    if (r.info.externalAttributes == 0)
        r.info.externalAttributes = r.info.isDirectory() ? ((040755u << 16) | 0x10) : ((0100644u << 16) | 0x20);
    // An unsafe name is marked here, not rejected; extractOne is what refuses it.
    r.info.unsafeName = NameCodec::isUnsafe(r.info.name);
    r.info.uncompressedSize = header.uncompressedSize;  // what the writer is told to expect

    // The journal comes first: if it cannot be started, the archive is not marked as changed and
    // nothing has been overwritten.
    beginChange();
    markChanged();
    try {
        m_newEntry = std::make_unique<EntryWriter>(output(), std::move(r), level, m_strPassword, m_encryption,
                                                   std::move(cipher));
    } catch (...) {
        abandonNewEntry();
        throw;
    }
    return true;
}

// A failed write gives up the whole entry, so the caller must not go on writing to it; further
// calls return false.
bool ArchiveCore::writeNewEntry(const void* data, size_t size)
{
    if (!m_newEntry)
        return false;
    try {
        m_newEntry->write(static_cast<const uint8_t*>(data), size);
    } catch (...) {
        abandonNewEntry();
        throw;
    }
    return true;
}

bool ArchiveCore::closeNewEntry()
{
    if (!m_newEntry)
        return false;
    try {
        // The record joins the list only once finish has succeeded, so the directory never lists
        // an entry that was given up.
        m_records.push_back(m_newEntry->finish());
    } catch (...) {
        abandonNewEntry();
        throw;
    }
    m_newEntry.reset();
    if (m_mode != OpenMode::createSpanned)
        m_dataEnd = m_output->position();
    return true;
}

// For a set being created this always raises, so a caller's own rethrow after it is not reached
// and the error seen is the aborted one.
void ArchiveCore::abandonNewEntry()
{
    m_newEntry.reset();
    if (m_mode == OpenMode::createSpanned) {
        // Bytes already on earlier disks cannot be taken back: the set is unusable, and closing it
        // later has nothing left to write.
        release();
        raise(ZipCause::aborted, "the spanned set was abandoned");
    }
    // The entry's bytes are left behind; the next commit writes the directory over them.
    m_output.reset();
    markChanged();
}

// Returns to the last commit, not to the state at opening, because each commit ends its journal.
// Records and reader are built again from the restored file.
void ArchiveCore::rollback()
{
    if (!m_bOpen || !m_bDirty || m_mode == OpenMode::createSpanned)
        return;
    const std::string path = m_strPath;
    const OpenMode mode = m_mode;
    // The journal beside the archive holds what the change overwrote: opening puts it back.
    release();
    openExisting(path, mode);
}

void ArchiveCore::commit()
{
    if (!m_bOpen || !m_bDirty || m_mode == OpenMode::createSpanned)
        return;
    if (m_newEntry)
        raise(ZipCause::badState, "a new entry is still open");
    // Does nothing if an entry already started the journal, but a change of comment alone gets
    // here without one.
    beginChange();
    ArchiveOutput& out = output();
    CentralDirectoryWriter::write(out, m_records, m_rawComment);
    out.flush();
    // The new directory may end before the old file did; leftover bytes would lie behind the end
    // record.
    m_file.truncate(m_prefix + out.position());
    // The next change has to start at m_dataEnd again, over the directory just written, not behind
    // it.
    m_output.reset();
    // Comes last: until the journal is finished, an interrupted commit can still be undone.
    m_journal.finish(m_file);
    m_bDirty = false;
}

void ArchiveCore::removeLeftoverCopies(const std::string& path)
{
    try {
        const DiskFile file(path, DiskFile::Mode::read);
        RewriteCopy::removeLeftovers(file, EndRecord::locate(file).prefix);
    } catch (const CZipException&) {
        // Not an archive any more: no copy can be told to be its own.
    }
}

// Makes offsets count from the start of the file: with a prefix of 1000, a header at 50 becomes
// 1050. No entry data moves.
void ArchiveCore::makeOffsetsAbsolute()
{
    requireWritable();
    if (m_prefix == 0 || m_multiDisk != MultiDisk::none)
        return;
    // Pending changes are written with the old prefix first, so that the shift starts from a
    // finished archive.
    commit();
    for (EntryRecord& r : m_records)
        r.localHeaderOffset += m_prefix;
    m_dataEnd += m_prefix;
    m_prefix = 0;
    // Output and reader were both built with the old prefix and would add it a second time to the
    // shifted offsets.
    m_output.reset();
    m_input = std::make_unique<SingleFileInput>(m_file, m_prefix);
    // The directory is written again where it lies, with the new offsets.
    markChanged();
    commit();
}

// ---- deleting and comments -------------------------------------------------------------------

void ArchiveCore::removeEntries(const std::vector<bool>& doomed, const OperationControl& control)
{
    if (std::find(doomed.begin(), doomed.end(), true) == doomed.end())
        return;
    if (m_newEntry)
        raise(ZipCause::badState, "a new entry is still open");
    // The rewriter works on the file, so pending entries and comments must be in it first.
    commit();
    if (m_mode == OpenMode::createSpanned)
        raise(ZipCause::readOnly, "entries cannot be removed from a spanned set being written");
    ArchiveRewriter::Result result = ArchiveRewriter::removeEntries(m_file, m_prefix, m_records, m_dataEnd, doomed,
                                                                    m_rawComment, m_bDurable, control);
    // File, reader, records and data end are all replaced together, since each must describe the
    // archive as rewritten.
    m_file = DiskFile(m_strPath, DiskFile::Mode::readWrite);
    m_input = std::make_unique<SingleFileInput>(m_file, m_prefix);
    m_records = std::move(result.records);
    m_dataEnd = result.dataEnd;
}

void ArchiveCore::deleteByIndexes(std::vector<int> indexes, const OperationControl& control)
{
    requireOpen();
    if (readsSet())
        return;
    requireWritable();
    // Marks instead of a list make order and repeats harmless: with five entries, 1, 1 and 9 mark
    // only entry 1, as 9 is out of range.
    std::vector<bool> doomed(m_records.size());
    for (int i : indexes)
        if (i >= 0 && static_cast<size_t>(i) < m_records.size())
            doomed[static_cast<size_t>(i)] = true;
    removeEntries(doomed, control);
}

// Only kept in memory here; the next commit or close writes it with the directory. Refusals are
// reported as false, not thrown.
bool ArchiveCore::setArchiveComment(const std::string& comment)
{
    if (!m_bOpen || readsSet() || m_mode == OpenMode::readOnly || comment.size() > format::maxCommentSize)
        return false;
    m_rawComment = comment;
    markChanged();
    return true;
}

bool ArchiveCore::setEntryComment(int index, const std::string& comment)
{
    if (!m_bOpen || readsSet() || m_mode == OpenMode::readOnly || comment.size() > 0xffff)
        return false;
    if (record(index) == nullptr)
        return false;
    // The comment stands only in the central directory, so the entry's data and local header need
    // no rewriting.
    EntryRecord& r = m_records[static_cast<size_t>(index)];
    // Bit 11 stays as the local header has it: readers reject a mismatch, and a UTF-8 comment
    // without it still reads back as UTF-8.
    r.setRawComment(NameCodec::encodeText(comment).bytes);
    r.info.comment = comment;
    markChanged();
    return true;
}

}  // namespace zip
