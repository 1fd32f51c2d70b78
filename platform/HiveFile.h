#pragma once

#include "FileDescriptor.h"
#include "HiveFormat.h"
#include "HiveKey.h"

#include <QString>

#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// One hive on disk, shared with other processes. Readers take a shared lock, changes are a
// read-modify-write under an exclusive lock that replaces the file atomically (a new file
// beside it, fsync, rename, fsync of the folder), so a reader or a writer killed at any
// moment never sees a broken file. The lock is on NAME.lock beside the hive, because the
// hive's own inode changes with every rename.
//
// The parsed hive is kept while the file stays the same (same inode, size and times), and a read
// then costs one stat() of the path: the file is read once per run unless another process (or a
// person) changed it. The kept file stays open, so its inode cannot be reused by a later version
// of the hive.
class HiveFile {
public:
    enum class Change { None, Made, Refused };

    HiveFile(QString filePath, QString rootName);

    const QString& filePath() const { return m_filePath; }

    // Calls reader with the hive as the file holds it (empty when there is no file).
    // False when the file is there but cannot be read.
    bool read(const std::function<void(const HiveKey&)>& reader);
    // Calls change with the current hive and stores what it made. False when the change is
    // refused or cannot be stored.
    bool update(const std::function<Change(HiveKey&)>& change);

    // From beginBatch to endBatch (nested, a short run of reads and writes that waits for nothing),
    // the file is looked at once: the reads after the first take the hive as it was then.
    void beginBatch();
    void endBatch();

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const FileIdentity& other) const;
    };
    struct Snapshot {
        bool loaded = false;                   // the file was looked at
        std::optional<FileIdentity> identity;  // none: there was no file
        FileDescriptor file;
        HiveKey root;
    };
    enum class Load { Done, Broken, Failed };

    // Brings m_snapshot up to the file; the caller holds a lock.
    Load load(FileIdentity* brokenFile);
    // The path still names the file of m_snapshot (or still none); needs no lock.
    bool snapshotIsCurrent() const;
    // Moves a broken hive to the first free NAME.bad, NAME.bad.2, ... unless it changed
    // meanwhile; the caller holds the exclusive lock.
    bool setAsideIfUnchanged(const FileIdentity& brokenFile);
    bool store();
    bool ensureFolder() const;

    static FileIdentity identityOf(const struct ::stat& status);

    QString m_filePath;
    QByteArray m_nativeFilePath;  // what stat() is given on every read
    QString m_lockPath;
    HiveFormat m_format;
    std::mutex m_mutex;  // the snapshot, for threads of one process
    Snapshot m_snapshot;
    int m_batchDepth = 0;
    bool m_checkedInBatch = false;  // m_snapshot was brought up to the file during the batch
};

}  // namespace platform
