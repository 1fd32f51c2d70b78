// libFuzzer target: open an archive from arbitrary bytes, list it, test and extract every
// entry to memory, with and without a password; then open it again as a damaged archive, do the
// same with the entries found, and write its repaired copy.
#include "Archive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Far above anything a seed holds; keeps a bomb from turning into a time-out.
constexpr size_t maxOutput = size_t{64} << 20;

struct MemoryFile {
    MemoryFile(const uint8_t* data, size_t size) : fd(memfd_create("zip-fuzz", 0))
    {
        size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
    }
    ~MemoryFile()
    {
        if (fd >= 0)
            close(fd);
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }
    int fd;
};

// Every entry listed, tested and extracted to memory, with and without a password.
void readEveryEntry(zip::Archive& archive)
{
    (void)archive.archiveComment();
    for (const char* password : {"", "segreto"}) {
        archive.setPassword(password);
        for (int i = 0; i < archive.entryCount(); ++i) {
            zip::EntryInfo info;
            archive.entryInfo(i, info);
            (void)archive.isDirectory(i);
            size_t produced = 0;
            try {
                archive.extractToSink(i, [&](const uint8_t*, size_t n) {
                    produced += n;
                    if (produced > maxOutput)
                        throw zip::CZipException(zip::ZipCause::aborted, "enough");
                });
                archive.testEntry(i);
            } catch (const zip::CZipException&) {
            }
        }
    }
}

// Where repaired copies are written, once per run.
const std::string& scratchFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zip-fuzz-XXXXXX";
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
    }();
    return folder;
}

// A damaged-archive scan is what hostile files meet first: read back, then repaired.
void recoverAndRepair(const std::string& path, bool withPassword)
{
    zip::Archive archive;
    if (withPassword)
        archive.setPassword("segreto");  // encrypted entries are then checked too
    try {
        archive.openRecovering(path);
    } catch (const zip::CZipException&) {
        return;
    }
    readEveryEntry(archive);
    const std::string copy = scratchFolder() + "/riparato.zip";
    try {
        archive.writeRepairedCopy(copy);
        zip::Archive repaired;
        repaired.open(copy, zip::OpenMode::readOnly);
        if (repaired.entryCount() != archive.entryCount())
            __builtin_trap();  // a repaired copy must hold what was found
    } catch (const zip::CZipException&) {
    }
    unlink(copy.c_str());
    archive.close(true);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryFile file(data, size);
    if (file.fd < 0)
        return 0;
    {
        zip::Archive archive;
        try {
            archive.open(file.path(), zip::OpenMode::readOnly);
            readEveryEntry(archive);
        } catch (const zip::CZipException&) {
        }
        archive.close(true);
    }
    recoverAndRepair(file.path(), size % 2 == 1);
    return 0;
}
