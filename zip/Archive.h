#pragma once

#include "ArchiveModes.h"
#include "CZipException.h"
#include "DataSink.h"
#include "Encryption.h"
#include "EntryInfo.h"
#include "NameEncoding.h"
#include "OperationControl.h"
#include "Recovery.h"
#include "VolumeProvider.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zip {

class ArchiveCore;

// One open ZIP archive. Entries are addressed by their 0-based index in the central directory.
// One rule for errors: what a caller meets in ordinary use and handles on the spot (an index out
// of range, an unsafe name, a method this layer does not read, a file to add that cannot be read,
// a change an existing multi-disk set cannot take) comes back as false or as an outcome, with
// nothing written; failures of the archive, its data or the disk raise CZipException (see
// ZipCause for the causes).
//
// Changes (adding, new entries, deleting, comments) are crash-safe: commit() writes the central
// directory and end record so the file on disk is complete, and until then a journal beside the
// archive lets the next open put it back as it was at the previous commit. close() commits.
class Archive {
public:
    // Called when a multi-disk set needs another disk, numbered from 1, for the reason given.
    // Returning false aborts with cause aborted.
    using DiskChangeCallback = std::function<bool(int disk, DiskRequest request)>;

    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    void setDiskChangeCallback(DiskChangeCallback callback);
    // The volumes of spanned sets; without one, every disk is the file at the archive's own path
    // (the mount point of a removable drive), its capacity the free space there.
    void setVolumeProvider(std::shared_ptr<VolumeProvider> provider);
    // Also survive a power loss: changes are flushed to the disk in an order that keeps the old or
    // the new archive. Off by default: without it a change still survives the process being
    // killed at any moment, at the speed of the peer tools, which never flush.
    void setDurable(bool durable);

    // volumeSize: for OpenMode::createSpanned, the size of each volume; 0 = the free space of each disk.
    void open(const std::string& path, OpenMode mode, uint64_t volumeSize = 0);
    // Without afterFailure: finishes an open new entry, commits and closes. With it: releases
    // everything without writing (uncommitted changes are rolled back at the next open).
    void close(bool afterFailure = false);
    bool isOpen() const;

    int entryCount() const;
    bool entryInfo(int index, EntryInfo& info) const;  // false for an index out of range
    // The same without a copy, for passes over every entry; null for an index out of range. Valid
    // until the archive changes.
    const EntryInfo* entry(int index) const;
    bool isDirectory(int index) const;
    MultiDisk multiDiskMode() const;
    // A spanned or split set that was there to read: it takes no change.
    bool readsSet() const;

    // Used by every following extract, test and add; empty clears it. False while a new entry is
    // open.
    bool setPassword(const std::string& password = {});
    // How the names of entries without the UTF-8 flag or a Unicode Path field are read, at every
    // following open and at once for an open archive (which changes names and entry()
    // pointers stay valid); automatic unless set. The stored names never change.
    void setNameEncoding(NameEncoding encoding);
    // How those names are read now: the encoding set, or the one detected for automatic (utf8
    // when all are UTF-8); automatic when the archive has no such names.
    NameEncoding nameEncodingInUse() const;

    // How entries added with a password are encrypted; traditional unless set.
    void setEncryption(Encryption encryption);

    // Writes the entry below destFolder: with keepPath under its stored path, otherwise only its
    // last name component; newName, when given, replaces the stored name. Folders are created, the
    // file's time and permissions set from the entry, a link entry made as a link. The file goes to
    // a temporary name beside its target and replaces the target only once whole and verified.
    // False, with nothing written anywhere, for an index out of range, an unsafe name ("..",
    // absolute, drive) or a compression method or encryption this layer does not read. Raises on a
    // wrong password, damaged data, a path through a link (throughLink) or a file that cannot be
    // written; folders made for the entry then go again.
    bool extractEntry(int index, const std::string& destFolder, bool keepPath, const std::string& newName = {});

    // One entry of a batch extraction and where it goes: the path below the destination folder,
    // with "\\" or "/" between folders, worked out once by the caller (who may also have asked
    // about it). A folder entry makes its folder.
    struct ExtractTarget {
        int index = -1;
        std::string relativePath;
    };
    struct ExtractOutcome {
        enum Kind : uint8_t {
            notReached,  // the batch was cancelled before this entry
            written,     // the file, the link, or the folder of a folder entry
            refused,     // an unsafe name ("..", absolute, drive), a path through a link (cause
                         // throughLink) or an index out of range: nothing written
            unreadable,  // a method or encryption this layer does not read: nothing written
            failed,      // it raised; cause and detail say why
        };
        Kind kind = notReached;
        int cause = 0;  // a ZipCause, for failed and for a refusal of a path through a link
        std::string detail;
        std::exception_ptr error;  // what was raised, for failed
    };
    // Called on a worker thread after each entry, with its position in the batch.
    using EntryDone = std::function<void(size_t position)>;
    // Extracts the batch, several entries at once on worker threads for a single-file archive
    // (entries with the same target keep their order on one thread). An encrypted entry's key is
    // derived once, on the thread that writes it, and its password checked before any byte of it
    // reaches the disk. A failed entry (a wrong password too) costs only itself: the others are
    // still written, except after an aborted disk change, which stops the batch. Folder entries
    // come last, so that a folder whose every entry failed is not made, and folders made for
    // failed entries go again. control hears of the bytes written and may cancel the batch
    // (checked at every entry and every block): the entries done stay, the one in hand fails with
    // aborted and keeps the file it would have replaced, the rest are notReached.
    std::vector<ExtractOutcome> extractTo(const std::vector<ExtractTarget>& targets, const std::string& destFolder,
                                          const EntryDone& entryDone = {}, const OperationControl& control = {});
    // Whether the password set opens the encrypted entry (its check byte matches); true for an
    // entry that is not encrypted. It derives the entry's key, so a batch leaves the check to
    // extractTo, which does it on the worker threads.
    bool passwordFits(int index) const;
    // Streams the entry's data to sink, checking size and CRC. Raises like extractEntry.
    void extractToSink(int index, const DataSink& sink);
    // Decompresses the entry, checking its declared size and CRC; raises what is wrong.
    void testEntry(int index);
    // Drops a new entry left half-written by a failure so the archive stays usable.
    void closeEntryAfterFailure();

    // Adds a file or folder from disk. keepPath stores the full path without its leading "/",
    // otherwise only the file name. Time and attributes come from the file; a file past 4 GiB
    // gets ZIP64 sizes. False when the file cannot be read; raises for the archive's own failures.
    bool addFile(const std::string& diskPath, int level, bool keepPath);
    bool addFile(const std::string& diskPath, const std::string& entryName, int level);

    // A folder becomes a folder entry. The entry carries the file's time (also as an extended
    // timestamp) and its Unix mode with the MS-DOS bits.
    struct FileToAdd {
        std::string diskPath;
        std::string entryName;
    };
    // notAFile: neither a file nor a folder (a pipe, a device, a socket), so nothing to read.
    enum class AddOutcome : uint8_t { added, notOpened, notRead, notClosed, notAFile };
    // Called after each file, with its position in the list.
    using FileDone = std::function<void(size_t position)>;
    // Adds the files in this order, as addFile would one by one, reading, compressing and
    // encrypting them on worker threads meanwhile (a large file in blocks that join into one
    // deflate stream): the archive written is the same for any number of threads. One result per
    // file; a file that could not be opened, read or closed adds nothing. Raises for the
    // archive's own failures.
    // control hears of the bytes read and may cancel (checked at every file and every block):
    // the file in hand is abandoned and addFiles raises aborted; rollback() then puts the archive
    // back as it was at the last commit.
    std::vector<AddOutcome> addFiles(const std::vector<FileToAdd>& files, int level, const FileDone& fileDone = {},
                                     const OperationControl& control = {});

    // A new entry written piece by piece. header: name (with "\\" or "/"), dosTime/dosDate (both 0
    // = now), externalAttributes (0 = a regular file readable by all), comment, and
    // uncompressedSize: the size to expect when known, so that an entry past 4 GiB gets ZIP64 sizes
    // (one not announced so cannot pass 4 GiB). level: 0 stores, 1 to 9 or -1 (zlib's default)
    // deflate. ZIP64 records are written only when a size, an offset or the entry count needs them.
    bool openNewEntry(const EntryInfo& header, int level);
    bool writeNewEntry(const void* data, size_t size);
    bool closeNewEntry();

    // Nothing for an existing multi-disk set. control sees the copy's progress and may cancel it
    // (aborted): the archive stays as it was.
    void deleteByIndexes(std::vector<int> indexes, const OperationControl& control = {});

    std::string archiveComment() const;
    // Both false for a closed archive or an existing multi-disk set; written at the next commit.
    bool setArchiveComment(const std::string& comment);
    bool setEntryComment(int index, const std::string& comment);

    std::string archivePath() const;

    // Removes the copies that rewrites of this archive killed halfway left beside it (see
    // RewriteCopy); nothing when the archive cannot be read. Opening it for writing does the same.
    static void removeLeftoverCopies(const std::string& path);

    // Makes the offsets of an archive behind a prefix (a self-extractor's program) count from the
    // start of the file, as every reader expects them there, and writes the change. Nothing to do
    // without a prefix.
    void makeOffsetsAbsolute();

    // Replaces the data of entry index with the file at diskPath, crash-safely as a delete is made
    // (a copy beside the archive, renamed over it when whole): compressed with the entry's method
    // (Deflate at the level its flags record, or stored; Deflate for a method this layer does not
    // write), encrypted as the entry was (traditional, or AES-256 for an AES entry) with the
    // password set, which must open the old entry. Name, comment and attributes stay; the time is
    // the file's. Every other entry keeps its bytes and its index. Raises readOnly for an archive
    // open read-only (a recovered one too), multiDisk for a multi-disk set, badPassword, fileError
    // when the file cannot be read, aborted when cancelled (the archive then stays as it was).
    EntryInfo replaceEntry(int index, const std::string& diskPath, const OperationControl& control = {});

    // ---- damaged archives -------------------------------------------------------------------
    // Opens an archive whose end record or central directory is missing, cut or wrong, or whose
    // entries are damaged, read-only. Its entries are read back from their local headers (entries
    // of unknown size found by inflating to the stream's end or at their data descriptor), with
    // names, comments and attributes from whatever central records remain; each entry's data is
    // checked (encrypted entries with the password set, when there is one), and only sound
    // entries are kept, or those that cannot be checked but whose extent is confirmed. Extraction
    // and tests then work on the found entries. A sound archive opens with its entries as open()
    // gives them and a report that says it is not damaged. The file is read about twice over,
    // the entries' data checked several at once on worker threads; control, called on the
    // calling thread only, sees the progress and may cancel (aborted). Raises centralDirNotFound
    // for a file that holds no ZIP record at all.
    const RecoveryReport& openRecovering(const std::string& path, const OperationControl& control = {});
    // What openRecovering found; null for an archive opened otherwise.
    const RecoveryReport* recoveryReport() const;
    // Writes the entries openRecovering found into a new archive at targetPath: every kept entry
    // byte for byte (headers, data, descriptor), a header or descriptor written anew only where
    // the damaged one was, the archive comment when it was readable, and a new central directory
    // and end record (ZIP64 where needed). The copy is written beside targetPath and renamed to
    // it when whole; a file already there is replaced, but never the damaged archive itself
    // (badState). Progress is reported per entry; a cancel leaves nothing behind.
    RepairReport writeRepairedCopy(const std::string& targetPath, const OperationControl& control = {});

    // Drops every change since the last commit (entries added, comments set): the file is put
    // back as it was then, byte for byte, and opened again. Nothing to do without changes.
    void rollback();

    // Writes the central directory and end record: the file on disk is complete and the change
    // can no longer be rolled back. Does nothing without changes, and for a spanned set being
    // created (its directory goes on its last disk when it is closed).
    void commit();

private:
    // The state and the working, out of the callers' sight.
    std::unique_ptr<ArchiveCore> m_core;
};

}  // namespace zip
