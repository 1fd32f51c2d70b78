// Changes an archive in rounds until it is killed; the crash test kills it at random moments.
#include "Archive.h"
#include "CrashSession.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zip_crash_writer ARCHIVE\n");
        return 2;
    }
    auto seed = static_cast<uint32_t>(getpid()) * 100u;
    for (;;) {
        try {
            zip::Archive zip;
            zip.open(argv[1], zip::OpenMode::readWrite);
            CrashSession::round(zip, seed, [] {});
            zip.close();
        } catch (const zip::CZipException& e) {
            std::fprintf(stderr, "zip_crash_writer: %s\n", e.what());
            return 1;
        }
        seed += 3;
    }
}
