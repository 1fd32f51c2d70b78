// Command-line driver of the ZIP layer for the benchmarks: each command is one operation the
// benchmark script times against the peer tools.
#include "Archive.h"
#include "MachineLimits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The returned 2 becomes the exit status for a wrong command line, apart from the 1 that main
// returns when an operation throws.
int usage()
{
    std::fprintf(stderr, "usage: kerbo-zip-bench create ARCHIVE LEVEL FOLDER\n"
                         "       kerbo-zip-bench extract ARCHIVE FOLDER [PASSWORD]\n"
                         "       kerbo-zip-bench test ARCHIVE\n"
                         "       kerbo-zip-bench list ARCHIVE\n"
                         "       kerbo-zip-bench add ARCHIVE FILE\n"
                         "       kerbo-zip-bench delete ARCHIVE NAME\n"
                         "       kerbo-zip-bench repair DAMAGED COPY\n"
                         "       kerbo-zip-bench replace ARCHIVE NAME FILE\n"
                         "       kerbo-zip-bench rates ARCHIVE SCRATCH_FOLDER THREADS\n"
                         "       kerbo-zip-bench inflate-only ARCHIVE\n");
    return 2;
}

// Hands the whole tree below folder to a single addFiles call. Names are made relative to folder:
// with folder /data/docs, the file /data/docs/a/b.txt is passed as a/b.txt, and folder itself is
// not in the list.
void create(const std::string& archive, int level, const fs::path& folder)
{
    std::vector<fs::path> paths;
    // Directories are listed as well, so an empty one is not lost. The iterator does not descend
    // into symbolic links to directories unless told to.
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file() || item.is_directory())
            paths.push_back(item.path());
    // The iterator's order is unspecified; sorting gives the same list for the same tree, with a
    // directory ahead of its contents.
    std::sort(paths.begin(), paths.end());
    std::vector<zip::Archive::FileToAdd> files;
    for (const fs::path& p : paths)
        files.push_back({p.string(), p.lexically_relative(folder).string()});
    zip::Archive zip;
    zip.open(archive, zip::OpenMode::create);
    // The outcomes run parallel to files, which is what lets the loop below pair added[i] with
    // files[i].
    const std::vector<zip::Archive::AddOutcome> added = zip.addFiles(files, level);
    for (size_t i = 0; i < files.size(); ++i)
        if (added[i] != zip::Archive::AddOutcome::added)
            std::fprintf(stderr, "skipped %s\n", files[i].diskPath.c_str());
    zip.close();
}

// Passes every entry to one extractTo call, each index paired with its stored name as the target.
// The password is empty when the command line gives none.
void extract(const std::string& archive, const std::string& folder, const std::string& password)
{
    zip::Archive zip;
    zip.open(archive, zip::OpenMode::readOnly);
    // Must come before extractTo, which needs the password to decrypt entries.
    zip.setPassword(password);
    std::vector<zip::Archive::ExtractTarget> all;
    for (int i = 0; i < zip.entryCount(); ++i)
        all.push_back({i, zip.entry(i)->name});
    const std::vector<zip::Archive::ExtractOutcome> done = zip.extractTo(all, folder);
    // The targets were built from entry 0 upwards without gaps, so position i here is also the
    // entry's index in the archive.
    for (size_t i = 0; i < done.size(); ++i)
        if (done[i].kind != zip::Archive::ExtractOutcome::written)
            std::fprintf(stderr, "not extracted: entry %zu\n", i);
    zip.close();
}

// An exception from testEntry ends the loop at that entry, so later ones are not tested, and main
// turns it into exit status 1.
void test(const std::string& archive)
{
    zip::Archive zip;
    zip.open(archive, zip::OpenMode::readOnly);
    for (int i = 0; i < zip.entryCount(); ++i)
        zip.testEntry(i);
    zip.close();
}

void list(const std::string& archive)
{
    zip::Archive zip;
    zip.open(archive, zip::OpenMode::readOnly);
    // 64 bits wide, because the sum can pass 4 GiB even when no single entry does.
    uint64_t total = 0;
    zip::EntryInfo info;
    for (int i = 0; i < zip.entryCount(); ++i) {
        zip.entryInfo(i, info);
        total += info.uncompressedSize;
    }
    std::printf("%d entries, %llu bytes\n", zip.entryCount(), static_cast<unsigned long long>(total));
}

// Opens a damaged archive for recovery and writes its repaired copy.
void repair(const std::string& damaged, const std::string& copy)
{
    // openRecovering stands in for open and has to run first: the repaired copy is written from
    // the entries it found.
    zip::Archive zip;
    const zip::RecoveryReport& found = zip.openRecovering(damaged);
    const zip::RepairReport written = zip.writeRepairedCopy(copy);
    std::printf("%d entries found, %zu lost\n", found.entriesFound, written.lost.size());
}

// Replaces the first entry whose name matches, and no other if the name occurs twice.
void replace(const std::string& archive, const std::string& name, const std::string& file)
{
    zip::Archive zip;
    zip.open(archive, zip::OpenMode::readWrite);
    for (int i = 0; i < zip.entryCount(); ++i) {
        // A copy, so that changing the separators for the comparison leaves the archive's own name
        // alone. A stored docs\a.txt matches the argument docs/a.txt; the argument is not
        // converted, so it must use forward slashes.
        std::string stored = zip.entry(i)->name;
        std::replace(stored.begin(), stored.end(), '\\', '/');
        if (stored == name) {
            zip.replaceEntry(i, file);
            return;
        }
    }
    std::fprintf(stderr, "no entry %s\n", name.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    // Each command takes at least an archive, so argv[2] can be read before the command is known.
    // The exact count is checked together with the command's name below.
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::string archive = argv[2];
    try {
        // atoi gives 0 for a level that is not a number.
        if (command == "create" && argc == 5) {
            create(archive, std::atoi(argv[3]), argv[4]);
        } else if (command == "extract" && (argc == 4 || argc == 5)) {
            extract(archive, argv[3], argc == 5 ? argv[4] : "");
        } else if (command == "test" && argc == 3) {
            test(archive);
        } else if (command == "list" && argc == 3) {
            list(archive);
        } else if (command == "add" && argc == 4) {
            zip::Archive zip;
            zip.open(archive, zip::OpenMode::readWrite);
            zip.addFile(argv[3], -1, false);
            zip.close();
        } else if (command == "repair" && argc == 4) {
            repair(archive, argv[3]);
        } else if (command == "replace" && argc == 5) {
            replace(archive, argv[3], argv[4]);
        } else if (command == "rates" && argc == 5) {
            MachineLimits::printRates(archive, argv[3], static_cast<unsigned>(std::atoi(argv[4])));
        } else if (command == "inflate-only" && argc == 3) {
            MachineLimits::inflateOnly(archive);
        } else if (command == "delete" && argc == 4) {
            zip::Archive zip;
            zip.open(archive, zip::OpenMode::readWrite);
            // The entries of exactly that name.
            std::vector<int> named;
            // Indexes are collected first and deleted in one call, because deleting inside the
            // loop would shift those still to be visited. Unlike replace, the comparison leaves
            // separators as stored, and duplicates are all taken.
            for (int i = 0; i < zip.entryCount(); ++i)
                if (zip.entry(i)->name == argv[3])
                    named.push_back(i);
            zip.deleteByIndexes(named);
            zip.close();
        } else {
            return usage();
        }
    } catch (const zip::CZipException& e) {
        // Archive errors have their own handler because they carry a cause code; others, such as a
        // filesystem error while create walks the folder, reach the one below.
        std::fprintf(stderr, "kerbo-zip-bench: %s (cause %d)\n", e.what(), e.cause());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerbo-zip-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
