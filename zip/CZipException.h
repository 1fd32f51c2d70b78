#pragma once

#include <exception>
#include <string>

namespace zip {

// Every failure of the ZIP layer arrives as a CZipException carrying one of these causes.
// The numbers are part of the interface: callers test for centralDirNotFound (18) and
// treat every other cause alike, so existing values never change.
enum ZipCause : int {
    generic = 1,              // an error that fits no other cause
    badArchive = 2,           // a header, record or offset of the archive is invalid
    badCrc = 3,               // data decompressed, but its CRC or size is not the one declared
    badPassword = 4,          // the password is missing or wrong for an encrypted entry
    aborted = 5,              // the disk-change callback returned false
    tooManyEntries = 6,       // no longer raised: ZIP64 records hold any number of entries
    tooLarge = 7,             // a new entry not announced as large grows beyond 4 GiB
    fileError = 8,            // the operating system refused a file operation (errno in sysError())
    unsafeName = 9,           // an entry name with "..", an absolute name or a drive name
    unsupported = 10,         // compression method or encryption this layer does not handle
    badState = 11,            // the call does not fit the archive's state (closed, entry open, ...)
    readOnly = 12,            // the archive is open read-only or is an existing multi-disk set
    truncated = 13,           // the archive ends in the middle of a record or of an entry's data
    badDisk = 14,             // a volume of a multi-disk set is missing or is not the one expected
    throughLink = 15,         // an entry whose path below the destination passes through a link
    multiDisk = 16,           // an existing multi-disk set cannot have an entry replaced
    centralDirNotFound = 18,  // no end-of-central-directory record: not a ZIP file, or not its last disk
};

class CZipException : public std::exception {
public:
    CZipException(int cause, std::string detail, int sysError = 0);

    int cause() const noexcept { return m_iCause; }
    int sysError() const noexcept { return m_iSysError; }
    const char* what() const noexcept override { return m_strMessage.c_str(); }

    int m_iCause;

private:
    int m_iSysError;
    std::string m_strMessage;
};

// Shorthand used throughout the layer.
[[noreturn]] void raise(int cause, const std::string& detail, int sysError = 0);
// The same for a failure that names its entry: what, then the name, put together out of line.
[[noreturn]] void raise(int cause, const char* what, const std::string& name, int sysError = 0);

}  // namespace zip
