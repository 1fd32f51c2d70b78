// libFuzzer target: open an archive from arbitrary bytes, list it, test and extract every
// entry to memory, with and without a password.
#include "Archive.h"

#include <cstdint>
#include <cstdio>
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryFile file(data, size);
    if (file.fd < 0)
        return 0;
    zip::Archive archive;
    try {
        archive.open(file.path(), zip::ReadOnly);
    } catch (const zip::CZipException&) {
        return 0;
    }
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
    archive.close(true);
    return 0;
}
