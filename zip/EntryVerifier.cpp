/*
 * Decides whether the data of a claimed entry is sound, lost or impossible to check, and where it
 * ends. verify picks the way: plain deflate data is decoded to its own end and compared with the
 * header, data of known size is read through, and for unknown sizes the ends suggested by data
 * descriptors are tried in turn. Data that cannot be decoded is kept when something else confirms
 * its end. Reading is charged to a shared budget, and when that is spent the entry is reported as
 * notChecked instead of damaged. Aborts and file errors met while reading through are passed on,
 * as they say nothing about the entry.
 */
#include "EntryVerifier.h"

#include "CZipException.h"
#include "CompressionMethod.h"
#include "DataCheck.h"
#include "ZipFormat.h"

#include <algorithm>

namespace zip {

namespace {

// Thrown through the extraction layers when a charged check has spent the budget.
struct BudgetSpent {};

// A deflate stream marks its own end, which can be found without trusting the header. Encryption
// hides that mark, so encrypted entries go the other way.
bool plainDeflate(const EntryInfo& info)
{
    return info.method == format::methodDeflated && !info.isEncrypted();
}

// What the encryption adds is the least an encrypted entry can hold. For AES with strength 3 that
// is a salt of 4 * (3 + 1) = 16 bytes plus 12, so 28; with strength 1 it is 20.
uint64_t minimumEncryptedSize(const EntryInfo& info)
{
    constexpr uint64_t verifierAndAuthCode = 2 + 10;
    if (info.isAes())
        return 4u * (info.aesStrength + 1u) + verifierAndAuthCode;  // salt of 8, 12 or 16 bytes
    return info.isEncrypted() ? format::encryptionHeaderSize : 0;
}

// Causes other than these two, such as a CRC error, count against the data itself.
LossReason reasonFor(int cause)
{
    switch (cause) {
    case ZipCause::truncated:
        return LossReason::cutShort;
    case ZipCause::badArchive:
        return LossReason::damagedHeader;
    default:
        return LossReason::damagedData;
    }
}

EntryVerdict keptWith(EntryVerdict::Kind kind, uint32_t crc, uint64_t compressedSize, uint64_t uncompressedSize)
{
    EntryVerdict v;
    v.kind = kind;
    v.crc = crc;
    v.compressedSize = compressedSize;
    v.uncompressedSize = uncompressedSize;
    return v;
}

}  // namespace

EntryVerdict EntryVerdict::lostFor(LossReason reason, std::string detail)
{
    EntryVerdict v;
    v.kind = lost;
    v.lossReason = reason;
    v.detail = std::move(detail);
    return v;
}

EntryVerifier::EntryVerifier(const DiskFile& file, const SignatureIndex& index, CachedFileReader& reader,
                             ScanBudget& budget, std::string password)
    : m_file(file), m_index(index), m_reader(reader), m_budget(budget), m_strPassword(std::move(password)),
      m_descriptors(index, reader)
{
}

EntryVerdict EntryVerifier::verify(const EntryClaim& claim)
{
    // The methods below subtract dataStart from the file size, which would wrap around without
    // this check.
    if (claim.dataStart > m_index.fileSize())
        return EntryVerdict::lostFor(LossReason::cutShort, "the file ends inside the local header");
    const EntryInfo& info = claim.record.info;
    // Deferring needs sizes to judge by. When the surroundings do not bear them out, the claim is
    // checked in full below.
    if (m_bDeferring && claim.sizesKnown)
        if (auto later = deferred(claim))
            return *later;
    if (plainDeflate(info))
        return verifyDeflated(claim);
    if (claim.sizesKnown)
        return verifyKnownSize(claim, info.crc, info.compressedSize, info.uncompressedSize);
    return verifyFoundEnd(claim);
}

// Accepts a claim without reading its data when the layout around it fits: the data lies in the
// file, a descriptor is there if the flag announces one, and the file's end or another record
// follows at once. Data at 100 with 50 bytes and a 16-byte descriptor must be followed at 166. The
// verdict repeats the header's values and is marked pending, because the data itself is still
// unread. An empty result means that a full check is needed.
std::optional<EntryVerdict> EntryVerifier::deferred(const EntryClaim& claim)
{
    const EntryInfo& info = claim.record.info;
    if (whyNotCheckable(info) || info.compressedSize > m_index.fileSize() - claim.dataStart)
        return std::nullopt;
    EntryVerdict v = keptWith(EntryVerdict::sound, info.crc, info.compressedSize, info.uncompressedSize);
    findDescriptor(claim, v);
    if ((info.flag & format::flagDataDescriptor) != 0 && !v.descriptor)
        return std::nullopt;
    const uint64_t after = claim.dataStart + v.compressedSize + (v.descriptor ? v.descriptor->size() : 0);
    if (after != m_index.fileSize() && !m_index.followerAt(after))
        return std::nullopt;
    v.pending = true;
    return v;
}

// Decodes the deflate stream at dataStart, or returns the earlier result for the same place
// without spending budget again. A stopped result is kept as well. The reference points into
// m_probes, so it must not be used after a probe for another headerPosition has cleared them.
const InflateProbe::Result& EntryVerifier::probe(const EntryClaim& claim)
{
    // The readings of one entry share their probes; those of earlier entries are not needed again.
    if (claim.headerPosition != m_probedHeader) {
        m_probes.clear();
        m_probedHeader = claim.headerPosition;
    }
    const auto found = m_probes.find(claim.dataStart);
    if (found != m_probes.end())
        return found->second;
    m_budget.begin(claim.headerPosition);
    const InflateProbe::Result result = InflateProbe::run(m_file, claim.dataStart, m_index.fileSize(),
                                                          [&](uint64_t work) { return m_budget.spend(work); });
    m_budget.reached(result.reached);
    return m_probes.emplace(claim.dataStart, result).first->second;
}

EntryVerdict EntryVerifier::verifyDeflated(const EntryClaim& claim)
{
    const InflateProbe::Result& p = probe(claim);
    switch (p.kind) {
    case InflateProbe::Result::stopped:
        return EntryVerdict::lostFor(LossReason::notChecked, "not checked: the scan had read enough");
    case InflateProbe::Result::cutShort:
        return EntryVerdict::lostFor(LossReason::cutShort, "the file ends inside the compressed data");
    case InflateProbe::Result::damaged:
        return EntryVerdict::lostFor(LossReason::damagedData, "the compressed data is damaged");
    case InflateProbe::Result::ended:
        break;
    }
    const EntryInfo& info = claim.record.info;
    // The verdict carries the measured values, so a descriptor has to agree with the data and not
    // with the header.
    EntryVerdict v = keptWith(EntryVerdict::sound, p.crc, p.compressedSize, p.uncompressedSize);
    findDescriptor(claim, v);
    // The CRC is compared before the sizes: a wrong CRC blames the data, while a right one with
    // wrong sizes blames the header. If the header says 500 bytes and the stream ends after 480
    // with the right CRC, the result is damagedHeader.
    if (claim.crcKnown && p.crc != info.crc)
        return EntryVerdict::lostFor(LossReason::damagedData, "CRC error");
    if (claim.sizesKnown && (p.compressedSize != info.compressedSize || p.uncompressedSize != info.uncompressedSize))
        return EntryVerdict::lostFor(LossReason::damagedHeader, "the sizes differ from the header's");
    // Streamed entries may have no CRC in the header, and then a descriptor that matches the
    // decoded data is the proof that is left.
    if (!claim.crcKnown && !v.descriptor)
        return EntryVerdict::lostFor(LossReason::damagedHeader, "no CRC is left to check the data against");
    return v;
}

EntryVerdict EntryVerifier::verifyKnownSize(const EntryClaim& claim, uint32_t crc, uint64_t compressedSize,
                                            uint64_t uncompressedSize)
{
    if (compressedSize > m_index.fileSize() - claim.dataStart)
        return EntryVerdict::lostFor(LossReason::cutShort, "the file ends inside the data");
    // Reading such data would prove nothing, so the place where it ends has to be confirmed
    // instead.
    if (const auto why = whyNotCheckable(claim.record.info))
        return confirmedEnd(claim, keptWith(EntryVerdict::unchecked, crc, compressedSize, uncompressedSize), *why);
    EntryVerdict v = readThrough(claim, crc, compressedSize, uncompressedSize);
    // A wrong password or an unsupported format may show up only during the reading; the claim
    // then needs the same confirmation.
    if (v.kind == EntryVerdict::unchecked)
        return confirmedEnd(claim, v, v.uncheckedReason);
    if (v.kept())
        findDescriptor(claim, v);
    return v;
}

// Tries each candidate end as if its descriptor's CRC and sizes had stood in the header, and
// returns the first that holds. If none does, the reason from the last one tried is reported.
EntryVerdict EntryVerifier::verifyFoundEnd(const EntryClaim& claim)
{
    const std::vector<uint64_t>& followers = m_index.followers();
    // With another record further on, the file was not cut off here, so a missing end is put down
    // to the header.
    const bool anythingAfter = std::upper_bound(followers.begin(), followers.end(), claim.dataStart) != followers.end();
    EntryVerdict last = EntryVerdict::lostFor(anythingAfter ? LossReason::damagedHeader : LossReason::cutShort,
                                              "where its data ends was not found");
    for (const DescriptorFinder::End& end : m_descriptors.endsFor(claim.dataStart)) {
        const DataDescriptor& d = end.descriptor;
        if (claim.crcKnown && d.crc != claim.record.info.crc)
            continue;
        EntryVerdict v = verifyKnownSize(claim, d.crc, d.compressedSize, d.uncompressedSize);
        // Once the budget is spent, trying further ends is pointless, so notChecked also ends the
        // search.
        if (v.kept() || v.lossReason == LossReason::notChecked)
            return v;
        last = v;
    }
    return last;
}

EntryVerdict EntryVerifier::readThrough(const EntryClaim& claim, uint32_t crc, uint64_t compressedSize,
                                        uint64_t uncompressedSize)
{
    m_budget.begin(claim.headerPosition);
    // The values to check against may come from a descriptor, so they are put into a copy and the
    // claim stays as it is.
    EntryRecord r = claim.record;
    r.info.crc = crc;
    r.info.compressedSize = compressedSize;
    r.info.uncompressedSize = uncompressedSize;
    m_budget.reached(claim.dataStart + compressedSize);
    try {
        // The compressed size is charged before reading and the delivered bytes as they arrive, so
        // a small entry that expands enormously also meets the limit: 1,000 bytes that deliver
        // 50,000 ask for 51,000 in all.
        if (!m_budget.spend(compressedSize))
            throw BudgetSpent{};
        DataCheck::readThrough(m_file, r, claim.dataStart, m_strPassword, [&](const uint8_t*, size_t n) {
            if (!m_budget.spend(n))
                throw BudgetSpent{};
        });
    } catch (const BudgetSpent&) {
        return EntryVerdict::lostFor(LossReason::notChecked, "not checked: the scan had read enough");
    } catch (const CZipException& e) {
        if (e.cause() == ZipCause::aborted || e.cause() == ZipCause::fileError)
            throw;
        // A wrong password or an unsupported method does not show that the data is damaged, so
        // these two lead to unchecked and the other causes to lost.
        if (e.cause() != ZipCause::badPassword && e.cause() != ZipCause::unsupported)
            return EntryVerdict::lostFor(reasonFor(e.cause()), e.what());
        EntryVerdict v = keptWith(EntryVerdict::unchecked, crc, compressedSize, uncompressedSize);
        v.uncheckedReason = e.cause() == ZipCause::badPassword ? UncheckedReason::encrypted : UncheckedReason::method;
        return v;
    }
    return keptWith(EntryVerdict::sound, crc, compressedSize, uncompressedSize);
}

// Keeps an entry whose data cannot be checked if its end is confirmed in some other way, and
// otherwise declares it lost. The sizes in v must be filled in beforehand, since the descriptor is
// looked for right behind the data.
EntryVerdict EntryVerifier::confirmedEnd(const EntryClaim& claim, EntryVerdict v, UncheckedReason reason)
{
    if (v.compressedSize < minimumEncryptedSize(claim.record.info))
        return EntryVerdict::lostFor(LossReason::damagedHeader, "too short for its encryption");
    v.kind = EntryVerdict::unchecked;
    v.uncheckedReason = reason;
    findDescriptor(claim, v);
    // A descriptor that repeats the sizes, a record right after the data or the central record
    // itself confirm where the data ends.
    const uint64_t after = claim.dataStart + v.compressedSize + (v.descriptor ? v.descriptor->size() : 0);
    if (claim.directoryValues || v.descriptor || after == m_index.fileSize() || m_index.followerAt(after))
        return v;
    return EntryVerdict::lostFor(LossReason::damagedHeader,
                                 "its data cannot be checked, and nothing confirms where it ends");
}

std::optional<UncheckedReason> EntryVerifier::whyNotCheckable(const EntryInfo& info) const
{
    // The method is tested first, because a password would not help with data that cannot be
    // decoded anyway.
    if ((info.flag & format::flagStrongEncryption) != 0 || !CompressionMethod::isReadable(info.compression()))
        return UncheckedReason::method;
    if (info.isEncrypted() && m_strPassword.empty())
        return UncheckedReason::encrypted;
    return std::nullopt;
}

// Stores a descriptor only if its CRC and uncompressed size agree with the verdict, which must
// therefore be filled in before the call. Otherwise the verdict stays as it was, and the caller
// decides what a missing descriptor means.
void EntryVerifier::findDescriptor(const EntryClaim& claim, EntryVerdict& verdict)
{
    if ((claim.record.info.flag & format::flagDataDescriptor) == 0)
        return;
    const auto d =
        DataDescriptor::find(m_reader, claim.dataStart + verdict.compressedSize, verdict.compressedSize, claim.zip64);
    if (d && d->crc == verdict.crc && d->uncompressedSize == verdict.uncompressedSize)
        verdict.descriptor = d;
}

}  // namespace zip
