#pragma once

#include "CachedFileReader.h"
#include "DirectoryMatcher.h"
#include "DirectoryRemains.h"
#include "DiskFile.h"
#include "EntryRecord.h"
#include "EntryVerifier.h"
#include "FoundEntry.h"
#include "NameJudge.h"
#include "OperationControl.h"
#include "PendingChecks.h"
#include "RecoveredLayout.h"
#include "Recovery.h"
#include "ScanBudget.h"
#include "SignatureIndex.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zip {

// Reads a damaged archive back from its local headers: every entry whose data is sound (or, when
// it cannot be checked, whose extent is confirmed), with what the remaining central records say
// about it, laid out as a sound archive holds them. What was lost is reported, by name where one
// could be read. The file is read twice over, once for its signatures and once for the entries.
class ArchiveScanner {
public:
    // password: encrypted entries are checked with it when it is not empty.
    ArchiveScanner(const DiskFile& file, std::string password, const OperationControl& control);

    struct Result {
        std::vector<EntryRecord> records;  // offsets in the layout
        std::unique_ptr<RecoveredLayout> layout;
        std::string rawComment;
        RecoveryReport report;
    };
    // Raises centralDirNotFound when the file holds no ZIP record at all, aborted when cancelled.
    Result scan();

private:
    void scanLocalHeaders();
    void scanRange(uint64_t from, uint64_t to);
    void forget(uint64_t position);
    std::optional<FoundEntry> tryLocal(const LocalHeader& local, int record);
    FoundEntry settleName(EntryClaim claim, const EntryVerdict& verdict, const LocalHeader& local, int record);
    std::vector<EntryClaim> claimsFor(const LocalHeader& local, const EntryRecord* central) const;
    void lookWhereTheDirectorySays();
    void tryExpectedPlace(size_t record, uint64_t at);
    void noteLoss(int record, LostEntry lost);
    void noteCutHeader(uint64_t at);
    void accept(FoundEntry entry);
    bool inside(uint64_t position) const;
    bool overlaps(const FoundEntry& entry) const;
    std::vector<LostEntry> lostEntries() const;
    std::optional<std::string> lastComment();
    Result assemble();

    const DiskFile& m_file;
    std::string m_strPassword;
    const OperationControl& m_control;
    CachedFileReader m_reader;
    std::optional<SignatureIndex> m_index;
    DirectoryRemains m_remains;
    std::optional<DirectoryMatcher> m_matcher;
    std::optional<NameJudge> m_judge;
    std::optional<ScanBudget> m_budget;
    std::optional<EntryVerifier> m_verifier;
    std::map<uint64_t, FoundEntry> m_found;     // by header position
    std::map<uint64_t, FoundEntry> m_twins;     // second spellings, by the header position of the first
    std::map<size_t, LostEntry> m_lostRecords;  // central records whose data failed its check
    std::vector<LostEntry> m_lostLocals;        // local headers without a record whose data failed
    bool m_bDirectoryDisagrees = false;         // a found entry is not what its central record says
};

}  // namespace zip
