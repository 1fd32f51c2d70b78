#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zip {

// A file of the operating system read and written at explicit offsets. Errors raise
// CZipException with cause fileError and the errno.
class DiskFile {
public:
    enum class Mode { read, readWrite, createTruncate, createExclusive };

    DiskFile() = default;
    DiskFile(const std::string& path, Mode mode, unsigned permissions = 0666);
    ~DiskFile();
    DiskFile(DiskFile&& other) noexcept;
    DiskFile& operator=(DiskFile&& other) noexcept;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const std::string& path() const { return m_strPath; }
    int descriptor() const { return m_fd; }
    void close() noexcept;

    // Reads up to size bytes; fewer only at the end of the file.
    size_t readAt(uint64_t offset, void* data, size_t size) const;
    // Reads exactly size bytes or raises truncated.
    void readExactAt(uint64_t offset, void* data, size_t size) const;
    void writeAt(uint64_t offset, const void* data, size_t size);
    uint64_t size() const;
    void truncate(uint64_t size);
    void sync();

    static void syncFolderOf(const std::string& path);
    static void renameReplacing(const std::string& from, const std::string& to);
    static void removeFile(const std::string& path) noexcept;
    static bool exists(const std::string& path);

private:
    int m_fd = -1;
    std::string m_strPath;
};

}  // namespace zip
