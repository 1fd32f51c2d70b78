#pragma once

#include "Archive.h"
#include "ArchiveInput.h"
#include "CZipException.h"
#include "DataSink.h"
#include "DiskFile.h"
#include "Encryption.h"
#include "EntryInfo.h"
#include "EntryRecord.h"
#include "NameEncoding.h"
#include "OperationControl.h"
#include "Recovery.h"
#include "RollbackJournal.h"
#include "VolumeProvider.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct stat;

namespace zip {

class ArchiveOutput;
class EntryEncrypter;
class ParallelCompressor;
class EntryWriter;
class FileExtractor;
class RecoveredLayout;

// The state of an open Archive and the work behind its calls (Archive.h documents each call),
// done in ArchiveCore.cpp and the ArchiveAdd, ArchiveExtract, ArchiveRecover, ArchiveRepair and
// ArchiveReplace files. Callers never see it.
class ArchiveCore {
public:
    using DiskChangeCallback = Archive::DiskChangeCallback;
    using ExtractTarget = Archive::ExtractTarget;
    using ExtractOutcome = Archive::ExtractOutcome;
    using EntryDone = Archive::EntryDone;
    using FileToAdd = Archive::FileToAdd;
    using AddOutcome = Archive::AddOutcome;
    using FileDone = Archive::FileDone;

    ArchiveCore();
    ~ArchiveCore();
    ArchiveCore(const ArchiveCore&) = delete;
    ArchiveCore& operator=(const ArchiveCore&) = delete;

    void setDiskChangeCallback(DiskChangeCallback callback);
    void setVolumeProvider(std::shared_ptr<VolumeProvider> provider);
    void setDurable(bool durable) { m_bDurable = durable; }

    void open(const std::string& path, OpenMode mode, uint64_t volumeSize = 0);
    void close(bool afterFailure = false);
    bool isOpen() const { return m_bOpen; }

    int entryCount() const;
    bool entryInfo(int index, EntryInfo& info) const;
    const EntryInfo* entry(int index) const;
    bool isDirectory(int index) const;
    MultiDisk multiDiskMode() const { return m_multiDisk; }
    bool readsSet() const { return m_multiDisk == MultiDisk::spanned || m_multiDisk == MultiDisk::split; }

    bool setPassword(const std::string& password = {});
    void setNameEncoding(NameEncoding encoding);
    NameEncoding nameEncodingInUse() const { return m_namesRead; }

    void setEncryption(Encryption encryption) { m_encryption = encryption; }

    bool extractEntry(int index, const std::string& destFolder, bool keepPath, const std::string& newName = {});

    std::vector<ExtractOutcome> extractTo(const std::vector<ExtractTarget>& targets, const std::string& destFolder,
                                          const EntryDone& entryDone = {}, const OperationControl& control = {});
    bool passwordFits(int index) const;
    void extractToSink(int index, const DataSink& sink);
    void testEntry(int index);
    void closeEntryAfterFailure();

    bool addFile(const std::string& diskPath, int level, bool keepPath);
    bool addFile(const std::string& diskPath, const std::string& entryName, int level);

    std::vector<AddOutcome> addFiles(const std::vector<FileToAdd>& files, int level, const FileDone& fileDone = {},
                                     const OperationControl& control = {});

    bool openNewEntry(const EntryInfo& header, int level);
    bool writeNewEntry(const void* data, size_t size);
    bool closeNewEntry();

    void deleteByIndexes(std::vector<int> indexes, const OperationControl& control = {});

    std::string archiveComment() const;
    bool setArchiveComment(const std::string& comment);
    bool setEntryComment(int index, const std::string& comment);

    std::string archivePath() const { return m_strPath; }

    static void removeLeftoverCopies(const std::string& path);

    void makeOffsetsAbsolute();

    EntryInfo replaceEntry(int index, const std::string& diskPath, const OperationControl& control = {});

    const RecoveryReport& openRecovering(const std::string& path, const OperationControl& control = {});
    const RecoveryReport* recoveryReport() const { return m_recovery ? &*m_recovery : nullptr; }
    RepairReport writeRepairedCopy(const std::string& targetPath, const OperationControl& control = {});

    void rollback();

    void commit();

private:
    static void rollBackInterruptedChange(const std::string& path, OpenMode mode);
    void openExisting(const std::string& path, OpenMode mode);
    void openInput(const std::string& path);
    void createEmpty(const std::string& path);
    void createSpanned(const std::string& path, uint64_t volumeSize);
    void requireOpen() const;
    void requireWritable() const;
    void beginChange();
    ArchiveOutput& output();
    void abandonNewEntry();
    const EntryRecord* record(int index) const;
    void removeEntries(const std::vector<bool>& doomed, const OperationControl& control);
    // What a file's entry is made of, as stat saw it: kept for every file of a list, and far
    // smaller than what stat tells.
    struct FileFacts {
        uint64_t size = 0;
        int64_t modified = 0;
        uint32_t mode = 0;
    };
    static FileFacts factsOf(const struct stat& st);
    static EntryInfo fileHeader(const FileFacts& facts, const FileToAdd& file);
    // cipher: the entry's, made ahead (null: made here when the entry needs one).
    AddOutcome addOne(const FileToAdd& file, int level, const OperationControl& control,
                      std::unique_ptr<EntryEncrypter> cipher = nullptr);
    // AES-256 ciphers with the password set for the count files from first, their keys derived
    // on the workers; null for a file that is not a regular one.
    std::vector<std::unique_ptr<EntryEncrypter>> aesKeys(const std::vector<bool>& regular, size_t first,
                                                         size_t count) const;
    // How many entries' keys aesKeys makes at a time: a few milliseconds of work on every core,
    // and little memory however many files come.
    static constexpr size_t aesKeysAhead = 256;
    // What the pieces read and deflated ahead of the writing may hold. Pieces are small (files
    // past a MiB go in blocks), so this keeps every core busy while the writer waits for one.
    static constexpr uint64_t inFlightBudget = uint64_t{8} << 20;
    // openNewEntry with the entry's cipher made for it elsewhere (none: made here when needed).
    bool openNewEntry(const EntryInfo& header, int level, std::unique_ptr<EntryEncrypter> cipher);
    AddOutcome addCompressed(const FileToAdd& file, const FileFacts& facts, int level, ParallelCompressor& compressor,
                             size_t job, const OperationControl& control);
    void requirePasswordOpens(const EntryRecord& entry, const OperationControl& control);
    ExtractOutcome::Kind extractOne(const EntryRecord& r, FileExtractor& out, const std::string& relative);
    void release() noexcept;
    // Marks the archive changed: closing it then writes the change back.
    void markChanged();
    static void writeBack(ArchiveCore& archive);
    DiskFile openVolume(uint32_t disk, uint32_t lastDisk, const std::string& path);

    DiskChangeCallback m_callback;
    std::shared_ptr<VolumeProvider> m_provider;
    bool m_bOpen = false;
    OpenMode m_mode = OpenMode::readOnly;
    MultiDisk m_multiDisk = MultiDisk::none;
    std::string m_strPath;
    std::string m_strPassword;
    Encryption m_encryption = Encryption::traditional;
    NameEncoding m_nameEncoding = NameEncoding::automatic;
    NameEncoding m_namesRead = NameEncoding::automatic;
    DiskFile m_file;
    std::unique_ptr<ArchiveInput> m_input;
    std::vector<EntryRecord> m_records;
    std::string m_rawComment;
    uint64_t m_prefix = 0;
    uint64_t m_dataEnd = 0;  // where the next entry goes: the end of the entries' data
    bool m_bDirty = false;
    // What closing writes back, set by the first change: an archive that is only read never
    // reaches the writing side, so a reader linked alone (the self-extractor, whose size is fixed)
    // carries none of it.
    void (*m_pWriteBack)(ArchiveCore&) = nullptr;
    bool m_bDurable = false;
    RollbackJournal m_journal;
    std::unique_ptr<ArchiveOutput> m_output;
    std::unique_ptr<EntryWriter> m_newEntry;
    std::optional<RecoveryReport> m_recovery;
    const RecoveredLayout* m_layout = nullptr;  // the input of a recovered archive
};

}  // namespace zip
