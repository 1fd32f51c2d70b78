#pragma once

#include "FileDescriptor.h"

#include <QString>

namespace platform {

// An flock() on a lock file, held for the object's life. The lock file is never removed:
// removing it would let two processes lock two different files of the same name.
class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Waits for the lock. An exclusive lock creates the lock file; a shared one only creates
    // it when it can (a reader of a folder it may not write goes without).
    FileLock(const QString& lockFilePath, Mode mode);

    bool isLocked() const { return m_locked; }

private:
    FileDescriptor m_file;
    bool m_locked = false;
};

}  // namespace platform
