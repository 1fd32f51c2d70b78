#pragma once

#include "EntryInfo.h"
#include "EntryReader.h"
#include "OperationControl.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zip {

// Writes entries below one destination folder and never outside it. Every folder below the
// destination is reached by descriptor without following a link, so an entry whose path passes
// through a link (one already there, or one this extraction made) is refused (throughLink). Each
// file goes to a temporary name beside its target and is renamed over it only when whole and
// verified, so a failure or a kill never costs the file that was there. Safe to use from several
// threads at once.
class FileExtractor {
public:
    // The destination itself is the user's choice: it may be reached through a link, and it is
    // made (with the folders above it) only when something is written there. control, when
    // given, hears of every block written and may stop a file in the middle (aborted): the file
    // it replaces stays.
    explicit FileExtractor(std::string destFolder, const OperationControl* control = nullptr);
    ~FileExtractor();
    FileExtractor(const FileExtractor&) = delete;
    FileExtractor& operator=(const FileExtractor&) = delete;

    // relative uses "\\" or "/" and has been checked safe by the caller.
    void extractFile(EntryReader& reader, const EntryInfo& info, const std::string& relative);
    // A link entry: its data is the link's target, made as it is.
    void extractLink(EntryReader& reader, const EntryInfo& info, const std::string& relative);
    // Makes the folder of a folder entry and gives it the entry's permissions less the umask.
    void makeFolder(const std::string& relative, mode_t mode);
    bool folderExists(const std::string& relative);
    // Removes the folders this extraction made that are still empty: the files meant for them
    // failed, and nothing should stay behind for nothing.
    void removeFoldersLeftEmpty();

    static std::string join(const std::string& folder, const std::string& relativeName);

private:
    class Descriptor;
    // Walks the first count components below the destination, making the missing folders when
    // make is set; an invalid descriptor when one is missing and make is not.
    Descriptor openFolder(const std::vector<std::string>& parts, size_t count, bool make);
    // The folder that holds relative's last component, made as needed; leaf receives that component.
    Descriptor openParent(const std::string& relative, std::string& leaf);
    int destination(bool make);
    // Renames what was written under a temporary name in folder over leaf.
    static void putInPlace(int folder, const std::string& temp, const std::string& leaf);
    [[noreturn]] void fail(int cause, const char* what, const std::string& relative, int error) const;

    std::string m_dest;
    const OperationControl* m_control;
    std::mutex m_mutex;
    int m_destFd = -1;
    std::vector<std::string> m_madeAbove;  // the destination and folders above it, if made
    std::vector<std::string> m_madeBelow;  // relative paths of the folders made below it
};

}  // namespace zip
