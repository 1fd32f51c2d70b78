/*
 * Rebuilds the list of entries from whatever ZIP records a file still holds. After the signatures
 * are indexed, local headers are paired with central records where these fit, turned into claims
 * about where the data lies, and kept when the verifier accepts a claim. Records still without an
 * entry are then tried at the place they give, and the last stage lays out the finds and reports
 * the losses. The stages share a map of found entries by header position; these never overlap,
 * which the position lookups rely on.
 */
#include "ArchiveScanner.h"

#include "ByteOrder.h"
#include "CZipException.h"
#include "NameCodec.h"
#include "ZipFormat.h"

#include <algorithm>

namespace zip {

// The file and the control are held by reference and have to outlive the scanner.
ArchiveScanner::ArchiveScanner(const DiskFile& file, std::string password, const OperationControl& control)
    : m_file(file), m_strPassword(std::move(password)), m_control(control), m_reader(file)
{
}

// Progress runs over three times the file size: one share for the signatures, one for the headers
// and one for the deferred checks. Finds and losses are not reset here, so an object serves for
// one scan.
ArchiveScanner::Result ArchiveScanner::scan()
{
    const uint64_t size = m_reader.fileSize();
    m_index.emplace(SignatureIndex::build(m_file, [&](uint64_t done) {
        m_control.checkCancelled();
        m_control.report(done, 3 * size);
    }));
    if (m_index->localHeaders().empty() && m_index->centralHeaders().empty() && m_index->endRecords().empty())
        raise(ZipCause::centralDirNotFound, "no ZIP record in the file");
    m_remains = DirectoryRemains::collect(m_file, *m_index, m_reader);
    m_matcher.emplace(m_remains, *m_index, m_reader);
    m_judge.emplace(m_remains);
    m_budget.emplace(size, m_control);
    m_verifier.emplace(m_file, *m_index, m_reader, *m_budget, m_strPassword);
    scanLocalHeaders();
    lookWhereTheDirectorySays();
    return assemble();
}

// Entries whose end the records confirm are checked afterwards, on several threads; where one
// fails, its bytes are scanned again header by header.
void ArchiveScanner::scanLocalHeaders()
{
    // Deferring is on for the first pass only. The second scan of a failed entry needs its verdict
    // at once, to know whether the headers inside it are to be tried.
    m_verifier->setDeferring(true);
    scanRange(0, UINT64_MAX);
    m_verifier->setDeferring(false);
    const uint64_t size = m_reader.fileSize();
    const auto progress = [&](uint64_t checked, uint64_t toCheck) {
        // Nothing to check counts as a finished share, which also avoids a division by zero. For a
        // size of 100 and 1 of 4 checked, this reports 225 of 300.
        m_control.report(2 * size + (toCheck == 0 ? size : size * checked / toCheck), 3 * size);
    };
    for (const uint64_t failed : PendingChecks(m_file, m_strPassword, m_control, progress).run(m_found)) {
        // Read before forget(), which erases the entry.
        const uint64_t end = m_found.at(failed).end();
        forget(failed);
        m_budget->reached(end);
        // Starts with the failed header itself, which may still pass by another claim, and stops
        // where its entry ended, as the headers from there on have been scanned.
        scanRange(failed, end);
    }
}

// Tries the headers from from up to, but not including, to. Only a kept entry moves next: after
// one from 0 to 500 a header at 200 is passed over, but if that entry failed, the header at 200
// gets its own try.
void ArchiveScanner::scanRange(uint64_t from, uint64_t to)
{
    const uint64_t size = m_reader.fileSize();
    const std::vector<uint64_t>& headers = m_index->localHeaders();
    uint64_t next = from;  // the end of the last entry found: what lies before is its data
    for (auto it = std::lower_bound(headers.begin(), headers.end(), from); it != headers.end() && *it < to; ++it) {
        const uint64_t at = *it;
        if (at < next)
            continue;
        m_control.checkCancelled();
        const auto local = LocalHeader::read(m_reader, at);
        if (!local) {
            noteCutHeader(at);
            continue;
        }
        const int record = m_matcher->recordFor(*local);
        // Beside a whole directory, a header it does not list is no entry of the archive (it may
        // be one of an archive stored inside).
        if (record < 0 && (m_remains.intact || !local->plausible()))
            continue;
        m_control.report(size + at, 3 * size, NameCodec::decodeName(local->rawName, local->flag, {}));
        // An entry found in a second scan may reach past the range into one already kept; the
        // earlier find wins then.
        if (auto found = tryLocal(*local, record); found && !overlaps(*found)) {
            next = found->end();
            accept(std::move(*found));
        }
    }
}

// Takes back what accept() did, so that the central record can be matched again. The entry is
// erased last, because the reference points into the map.
void ArchiveScanner::forget(uint64_t position)
{
    const FoundEntry& entry = m_found.at(position);
    if (entry.directoryIndex >= 0)
        m_remains.records[static_cast<size_t>(entry.directoryIndex)].taken = false;
    m_twins.erase(position);
    m_found.erase(position);
}

// Lists the readings of one header, its own first; tryLocal() names a loss after that first one.
// Equal readings are dropped, so that the same data is not verified twice.
std::vector<EntryClaim> ArchiveScanner::claimsFor(const LocalHeader& local, const EntryRecord* central) const
{
    std::vector<EntryClaim> claims{EntryClaim::fromLocal(local, central)};
    const auto add = [&](EntryClaim claim) {
        for (const EntryClaim& tried : claims)
            if (tried.sameAs(claim))
                return;
        claims.push_back(std::move(claim));
    };
    if (central != nullptr) {
        add(EntryClaim::fromDirectory(*central, local.position, local.dataStart(), &local));
        // The name's length as the record gives it, for a header whose length field was hit.
        const uint64_t byRecord =
            local.position + format::localHeaderSize + central->storedNameSize() + local.extra.size();
        add(EntryClaim::fromDirectory(*central, local.position, byRecord, nullptr));
    } else if (local.method == format::methodDeflated && (local.flag & format::flagEncrypted) == 0) {
        // Sizes hit in a header without a directory: the stream tells them, the CRC stays.
        EntryClaim bySize = claims.front();
        bySize.sizesKnown = false;
        bySize.crcKnown = true;
        add(std::move(bySize));
    }
    return claims;
}

// Verifies the claims in turn and stops at the first sound one. If the first is kept with an
// unread method, the second as encrypted and the third is sound, the choice moves from the first
// to the second to the third. A claim that fails never displaces one that was kept.
std::optional<FoundEntry> ArchiveScanner::tryLocal(const LocalHeader& local, int record)
{
    const EntryRecord* central = record >= 0 ? &m_remains.records[static_cast<size_t>(record)].record : nullptr;
    const std::vector<EntryClaim> claims = claimsFor(local, central);
    // A reading whose data checks out wins over one whose data cannot be checked, and one with a
    // method this layer reads over one without (a damaged method field makes any data uncheckable).
    std::optional<size_t> best;
    EntryVerdict bestVerdict;
    EntryVerdict why;  // the first reading's failure, unless a later one went unchecked
    for (size_t i = 0; i < claims.size() && bestVerdict.kind != EntryVerdict::sound; ++i) {
        const EntryVerdict verdict = m_verifier->verify(claims[i]);
        const bool better = verdict.kind == EntryVerdict::sound ||
                            (verdict.kept() && (!best || (bestVerdict.uncheckedReason == UncheckedReason::method &&
                                                          verdict.uncheckedReason == UncheckedReason::encrypted)));
        if (better) {
            best = i;
            bestVerdict = verdict;
        }
        if (i == 0 || verdict.lossReason == LossReason::notChecked)
            why = verdict;
    }
    // Without a record the loss goes to the list of local headers, else it is held against the
    // record until an entry is accepted for it.
    if (!best) {
        noteLoss(record, {claims.front().record.info.name, local.position, why.lossReason, why.detail});
        return std::nullopt;
    }
    return settleName(claims[*best], bestVerdict, local, record);
}

// The name from the central record, unless the local header's spelling looks sounder; with no
// telling, the entry is kept under both.
FoundEntry ArchiveScanner::settleName(EntryClaim claim, const EntryVerdict& verdict, const LocalHeader& local,
                                      int record)
{
    const std::string stored = claim.record.storedName();
    // Without a record this stays as it is, and the claim keeps the name it came with.
    NameJudge::Choice choice = NameJudge::Choice::central;
    if (record >= 0 && local.rawName != stored) {
        choice = m_judge->choose(stored, local.rawName);
        // Different spellings count as a disagreement even when the central one is chosen, so the
        // directory is not reported as intact.
        m_bDirectoryDisagrees = true;
    }
    if (choice == NameJudge::Choice::local)
        claim.rename(local.rawName);
    FoundEntry found = FoundEntry::make(claim, verdict, &local);
    found.directoryIndex = record;
    if (record >= 0 && !found.matches(m_remains.records[static_cast<size_t>(record)].record))
        m_bDirectoryDisagrees = true;
    if (choice == NameJudge::Choice::undecided) {
        // found was made before this rename and keeps the central spelling; only the twin gets the
        // local one. Both have the same data and record index.
        claim.rename(local.rawName);
        FoundEntry twin = FoundEntry::make(claim, verdict, &local);
        twin.directoryIndex = record;
        twin.twin = true;
        m_twins.emplace(found.headerPosition, std::move(twin));
    }
    return found;
}

// emplace() keeps the first loss noted for a record, so a later failure does not replace it.
void ArchiveScanner::noteLoss(int record, LostEntry lost)
{
    if (record < 0)
        m_lostLocals.push_back(std::move(lost));
    else
        m_lostRecords.emplace(static_cast<size_t>(record), std::move(lost));
}

// Reports a header that could not be read whole. The name is given if it is all there; otherwise
// the loss is noted with an empty one.
void ArchiveScanner::noteCutHeader(uint64_t at)
{
    uint8_t fixed[format::localHeaderSize];
    std::string name;
    if (m_reader.readExact(at, fixed, sizeof fixed)) {
        // In the fixed part of a local header, the name's length is at byte 26 and the flags,
        // which decide how the name is decoded, are at byte 6.
        name.resize(get16(fixed + 26));
        if (!m_reader.readExact(at + sizeof fixed, name.data(), name.size()))
            name.clear();
        name = NameCodec::decodeName(name, get16(fixed + 6), {});
    }
    m_lostLocals.push_back({name, at, LossReason::cutShort, "the file ends inside the local header"});
}

// A record whose entry was not found at any header is looked for where it puts its header: the
// header may be there with its signature damaged.
void ArchiveScanner::lookWhereTheDirectorySays()
{
    for (size_t i = 0; i < m_remains.records.size(); ++i) {
        const auto at = m_matcher->expectedAt(i);
        if (m_remains.records[i].taken || !at || inside(*at))
            continue;
        // A loss noted at this very place means that the header there was already tried with this
        // record, so another try is made only for a different place.
        const auto tried = m_lostRecords.find(i);
        if (tried == m_lostRecords.end() || tried->second.position != *at)
            tryExpectedPlace(i, *at);
    }
}

void ArchiveScanner::tryExpectedPlace(size_t record, uint64_t at)
{
    m_control.checkCancelled();
    const EntryRecord& central = m_remains.records[record].record;
    const auto local = LocalHeader::read(m_reader, at, false);
    // The same name at the expected place is evidence of its own, needed below when the data
    // cannot be checked.
    const bool named = local && local->rawName == central.storedName();
    std::vector<EntryClaim> claims;
    // The header's own lengths are used only if its name is as long as the record's; otherwise
    // they may be damaged too.
    if (local && local->rawName.size() == central.storedNameSize())
        claims.push_back(EntryClaim::fromDirectory(central, at, local->dataStart(), nullptr));
    // The second guess takes both lengths from the record: at 2000, with 30 fixed bytes, a name of
    // 12 and an extra field of 20, the data starts at 2062. It is left out if the header gave the
    // same place, and added if there is no other claim, so claims is never empty.
    const uint64_t byRecord = at + format::localHeaderSize + central.storedNameSize() + central.centralExtra().size();
    if (claims.empty() || claims.front().dataStart != byRecord)
        claims.push_back(EntryClaim::fromDirectory(central, at, byRecord, nullptr));
    for (const EntryClaim& claim : claims) {
        const EntryVerdict verdict = m_verifier->verify(claim);
        // Data that cannot be checked is taken only where its name confirms the place.
        if (verdict.kind == EntryVerdict::sound || (verdict.kept() && named)) {
            FoundEntry found = FoundEntry::make(claim, verdict, nullptr);
            found.directoryIndex = static_cast<int>(record);
            if (!overlaps(found))
                accept(std::move(found));
            return;
        }
        // Only the first claim's failure is noted; accept() removes it again if the second claim
        // holds.
        if (&claim == &claims.front())
            noteLoss(static_cast<int>(record), {central.info.name, at, verdict.lossReason, verdict.detail});
    }
}

// Callers check overlaps() first: emplace() would silently drop an entry at a position already in
// the map.
void ArchiveScanner::accept(FoundEntry entry)
{
    if (entry.directoryIndex >= 0) {
        const auto record = static_cast<size_t>(entry.directoryIndex);
        m_remains.records[record].taken = true;
        m_lostRecords.erase(record);
    }
    const uint64_t position = entry.headerPosition;
    m_found.emplace(position, std::move(entry));
}

// Since found entries do not overlap, only the last one starting at or before the position can
// hold it. For an entry from 100 to 250, 100 and 249 are inside and 250 is not.
bool ArchiveScanner::inside(uint64_t position) const
{
    auto after = m_found.upper_bound(position);
    if (after == m_found.begin())
        return false;
    --after;
    return position < after->second.end();
}

// Checking the two neighbours is enough, as the entries in the map are disjoint. Between 100 to
// 200 and 300 to 400, a candidate from 200 to 300 fits, while one from 250 to 301 runs into the
// second.
bool ArchiveScanner::overlaps(const FoundEntry& entry) const
{
    const auto next = m_found.lower_bound(entry.headerPosition);
    if (next != m_found.end() && next->first < entry.end())
        return true;
    return next != m_found.begin() && std::prev(next)->second.end() > entry.headerPosition;
}

// Needs the final state of m_found, as both the taken marks and inside() decide what counts as
// lost. A loss noted during the scan goes before the general reasons below.
std::vector<LostEntry> ArchiveScanner::lostEntries() const
{
    std::vector<LostEntry> lost;
    for (size_t i = 0; i < m_remains.records.size(); ++i) {
        const DirectoryRemains::Record& r = m_remains.records[i];
        // Records inside a found entry are those of an archive stored in it.
        if (r.taken || (!m_remains.intact && inside(r.position)))
            continue;
        const auto failed = m_lostRecords.find(i);
        if (failed != m_lostRecords.end()) {
            lost.push_back(failed->second);
            continue;
        }
        const auto at = m_matcher->expectedAt(i);
        if (at)
            lost.push_back({r.record.info.name, *at, LossReason::notFound, "its data is not in the file"});
        else
            lost.push_back({r.record.info.name, r.record.localHeaderOffset, LossReason::cutShort,
                            "the file ends before its data"});
    }
    // With a whole directory, local headers it does not list are no entries, so their losses are
    // left out.
    if (!m_remains.intact)
        for (const LostEntry& l : m_lostLocals)
            if (!inside(l.position))
                lost.push_back(l);
    std::stable_sort(lost.begin(), lost.end(),
                     [](const LostEntry& a, const LostEntry& b) { return a.position < b.position; });
    return lost;
}

// The comment of the last end record that is not part of a found entry, when all of it is there.
std::optional<std::string> ArchiveScanner::lastComment()
{
    if (m_remains.intact)
        return m_remains.rawComment;
    const std::vector<uint64_t>& ends = m_index->endRecords();
    // Goes backwards and settles on the first end record outside the found entries; if its comment
    // cannot be read, no earlier one is tried.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        if (!inside(*it))
            return DirectoryRemains::commentAt(m_reader, *it);
    return std::nullopt;
}

ArchiveScanner::Result ArchiveScanner::assemble()
{
    Result result;
    result.layout = std::make_unique<RecoveredLayout>(m_file);
    RecoveryReport& report = result.report;
    std::vector<FoundEntry*> order;
    // Filled first, because the test below looks for entries that were not found.
    report.lost = lostEntries();
    bool inPlace = m_remains.intact && !m_bDirectoryDisagrees &&
                   m_matcher->shift() == static_cast<int64_t>(m_remains.prefix) &&
                   std::none_of(report.lost.begin(), report.lost.end(),
                                [](const LostEntry& l) { return l.reason == LossReason::notFound; });
    for (auto& [position, entry] : m_found) {
        // A negative index ends the test before the cast. One entry without a record, or away from
        // its expected place, is enough to make inPlace false for good.
        inPlace = inPlace && entry.directoryIndex >= 0 &&
                  m_matcher->expectedAt(static_cast<size_t>(entry.directoryIndex)) == position;
        entry.appendTo(*result.layout);
        // The pointers stay valid, as map elements do not move. Records are copied further down,
        // after appendTo() has run on them all.
        order.push_back(&entry);
        report.headersMended += entry.mended() ? 1 : 0;
        const auto twin = m_twins.find(position);
        if (twin != m_twins.end()) {
            twin->second.appendTo(*result.layout);
            order.push_back(&twin->second);
        }
    }
    // Beside a whole directory, the entries keep its order; else they come in file order.
    if (m_remains.intact)
        std::stable_sort(order.begin(), order.end(), [](const FoundEntry* a, const FoundEntry* b) {
            return a->directoryIndex < b->directoryIndex;
        });
    for (const FoundEntry* entry : order) {
        // The size before push_back() is the index this entry is about to get, for both lists.
        if (entry->twin)
            report.secondSpellings.push_back(static_cast<int>(result.records.size()));
        if (entry->unchecked)
            report.unchecked.push_back({static_cast<int>(result.records.size()), *entry->unchecked});
        result.records.push_back(entry->record);
    }
    if (const auto comment = lastComment()) {
        result.rawComment = *comment;
        report.commentReadable = true;
    }
    // Second spellings count too: three entries, one of them kept under two names, give 4.
    report.entriesFound = static_cast<int>(result.records.size());
    report.directoryIntact = inPlace;
    // The directory can be intact and the archive still damaged, for instance when an entry was
    // found but failed its check, or when a header had to be mended.
    report.damaged = !inPlace || !report.lost.empty() || report.headersMended > 0;
    return result;
}

}  // namespace zip
