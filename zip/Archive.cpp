/*
 * Keeps the public archive interface apart from its implementation by passing calls on to one
 * privately owned ArchiveCore. Results and exceptions come back to the caller unchanged, and
 * nothing is checked or cached on the way. A change in behaviour therefore belongs in the core,
 * while a new public operation needs a forwarding method here as well.
 */
#include "Archive.h"

#include "ArchiveCore.h"

// Every call goes to the archive's core, which holds its state and does the work.

namespace zip {

// The core is made here and not replaced later, so the methods can use m_core without a null test.
Archive::Archive() : m_core(std::make_unique<ArchiveCore>()) {}

// Defined here because unique_ptr needs the complete ArchiveCore to delete it, and the header only
// declares that class.
Archive::~Archive() = default;

void Archive::setDiskChangeCallback(DiskChangeCallback callback)
{
    m_core->setDiskChangeCallback(std::move(callback));
}

void Archive::setVolumeProvider(std::shared_ptr<VolumeProvider> provider)
{
    m_core->setVolumeProvider(std::move(provider));
}

void Archive::setDurable(bool durable)
{
    m_core->setDurable(durable);
}

void Archive::open(const std::string& path, OpenMode mode, uint64_t volumeSize)
{
    m_core->open(path, mode, volumeSize);
}

void Archive::close(bool afterFailure)
{
    m_core->close(afterFailure);
}

bool Archive::isOpen() const
{
    return m_core->isOpen();
}

// The const on these methods does not reach through the unique_ptr, so the compiler would not
// object if one of them called a core function that changes state.
int Archive::entryCount() const
{
    return m_core->entryCount();
}

bool Archive::entryInfo(int index, EntryInfo& info) const
{
    return m_core->entryInfo(index, info);
}

const EntryInfo* Archive::entry(int index) const
{
    return m_core->entry(index);
}

bool Archive::isDirectory(int index) const
{
    return m_core->isDirectory(index);
}

MultiDisk Archive::multiDiskMode() const
{
    return m_core->multiDiskMode();
}

bool Archive::readsSet() const
{
    return m_core->readsSet();
}

// The result matters: on false, while a new entry is open, the password was not taken.
bool Archive::setPassword(const std::string& password)
{
    return m_core->setPassword(password);
}

void Archive::setNameEncoding(NameEncoding encoding)
{
    m_core->setNameEncoding(encoding);
}

NameEncoding Archive::nameEncodingInUse() const
{
    return m_core->nameEncodingInUse();
}

void Archive::setEncryption(Encryption encryption)
{
    m_core->setEncryption(encryption);
}

bool Archive::extractEntry(int index, const std::string& destFolder, bool keepPath, const std::string& newName)
{
    return m_core->extractEntry(index, destFolder, keepPath, newName);
}

// entryDone runs on worker threads, so whatever it shares with the caller needs its own
// synchronisation.
std::vector<Archive::ExtractOutcome> Archive::extractTo(const std::vector<ExtractTarget>& targets,
                                                        const std::string& destFolder, const EntryDone& entryDone,
                                                        const OperationControl& control)
{
    return m_core->extractTo(targets, destFolder, entryDone, control);
}

// True is not proof of the password: with traditional encryption one check byte matches by chance
// for about 1 wrong password in 256.
bool Archive::passwordFits(int index) const
{
    return m_core->passwordFits(index);
}

void Archive::extractToSink(int index, const DataSink& sink)
{
    m_core->extractToSink(index, sink);
}

void Archive::testEntry(int index)
{
    m_core->testEntry(index);
}

void Archive::closeEntryAfterFailure()
{
    m_core->closeEntryAfterFailure();
}

bool Archive::addFile(const std::string& diskPath, int level, bool keepPath)
{
    return m_core->addFile(diskPath, level, keepPath);
}

// The second argument's type picks the overload: a number is the level, a string the entry name.
bool Archive::addFile(const std::string& diskPath, const std::string& entryName, int level)
{
    return m_core->addFile(diskPath, entryName, level);
}

std::vector<Archive::AddOutcome> Archive::addFiles(const std::vector<FileToAdd>& files, int level,
                                                   const FileDone& fileDone, const OperationControl& control)
{
    return m_core->addFiles(files, level, fileDone, control);
}

// Call order for an entry: openNewEntry, writeNewEntry as often as needed, closeNewEntry. After a
// failure in between, closeEntryAfterFailure drops the entry.
bool Archive::openNewEntry(const EntryInfo& header, int level)
{
    return m_core->openNewEntry(header, level);
}

bool Archive::writeNewEntry(const void* data, size_t size)
{
    return m_core->writeNewEntry(data, size);
}

bool Archive::closeNewEntry()
{
    return m_core->closeNewEntry();
}

// Indexes are positions in the central directory, so later entries move down: after deleting 1
// from 0 to 3, the old 2 and 3 are 1 and 2. Look up indexes and entry() pointers again afterwards.
void Archive::deleteByIndexes(std::vector<int> indexes, const OperationControl& control)
{
    m_core->deleteByIndexes(std::move(indexes), control);
}

std::string Archive::archiveComment() const
{
    return m_core->archiveComment();
}

bool Archive::setArchiveComment(const std::string& comment)
{
    return m_core->setArchiveComment(comment);
}

bool Archive::setEntryComment(int index, const std::string& comment)
{
    return m_core->setEntryComment(index, comment);
}

std::string Archive::archivePath() const
{
    return m_core->archivePath();
}

// Static, so it works on a path alone and touches no open archive's core.
void Archive::removeLeftoverCopies(const std::string& path)
{
    ArchiveCore::removeLeftoverCopies(path);
}

void Archive::makeOffsetsAbsolute()
{
    m_core->makeOffsetsAbsolute();
}

EntryInfo Archive::replaceEntry(int index, const std::string& diskPath, const OperationControl& control)
{
    return m_core->replaceEntry(index, diskPath, control);
}

const RecoveryReport& Archive::openRecovering(const std::string& path, const OperationControl& control)
{
    return m_core->openRecovering(path, control);
}

const RecoveryReport* Archive::recoveryReport() const
{
    return m_core->recoveryReport();
}

// Needs an earlier openRecovering, whose entries it writes.
RepairReport Archive::writeRepairedCopy(const std::string& targetPath, const OperationControl& control)
{
    return m_core->writeRepairedCopy(targetPath, control);
}

// Goes back one commit at most: add A, commit, add B, rollback leaves A in the archive.
void Archive::rollback()
{
    m_core->rollback();
}

void Archive::commit()
{
    m_core->commit();
}

}  // namespace zip
