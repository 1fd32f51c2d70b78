#pragma once

#include "CachedFileReader.h"
#include "DescriptorFinder.h"
#include "DiskFile.h"
#include "EntryClaim.h"
#include "InflateProbe.h"
#include "LocalHeader.h"
#include "Recovery.h"
#include "ScanBudget.h"
#include "SignatureIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace zip {

// What checking one reading of an entry found.
struct EntryVerdict {
    enum Kind : uint8_t {
        sound,      // the data decodes to the CRC (or authentication code) and sizes found
        unchecked,  // the data cannot be checked here, but where it ends is confirmed
        lost,
    };
    Kind kind = lost;
    UncheckedReason uncheckedReason = UncheckedReason::encrypted;
    LossReason lossReason = LossReason::damagedData;
    std::string detail;
    // The true values, for sound and unchecked entries.
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    // The file's data descriptor after the data, when the entry has one that agrees.
    std::optional<DataDescriptor> descriptor;
    // Sound as far as the headers go; its data is still to be checked (see setDeferring).
    bool pending = false;

    bool kept() const { return kind != lost; }
    static EntryVerdict lostFor(LossReason reason, std::string detail);
};

// Checks readings of entries against the data in the file: a deflate stream is inflated to its
// end (which also says where it ends), other data is read through the layers that extraction
// uses, and an entry of unknown size is tried at each place a descriptor says it could end.
// Encrypted entries are checked with the password when one is given.
class EntryVerifier {
public:
    EntryVerifier(const DiskFile& file, const SignatureIndex& index, CachedFileReader& reader, ScanBudget& budget,
                  std::string password);

    EntryVerdict verify(const EntryClaim& claim);
    // While set, a reading with known sizes whose end the records after it confirm is not read
    // now: it comes back sound and pending, for its data to be checked later together with the
    // others, on several threads.
    void setDeferring(bool deferring) { m_bDeferring = deferring; }

private:
    std::optional<EntryVerdict> deferred(const EntryClaim& claim);
    EntryVerdict verifyDeflated(const EntryClaim& claim);
    EntryVerdict verifyKnownSize(const EntryClaim& claim, uint32_t crc, uint64_t compressedSize,
                                 uint64_t uncompressedSize);
    EntryVerdict verifyFoundEnd(const EntryClaim& claim);
    EntryVerdict readThrough(const EntryClaim& claim, uint32_t crc, uint64_t compressedSize, uint64_t uncompressedSize);
    EntryVerdict confirmedEnd(const EntryClaim& claim, EntryVerdict verdict, UncheckedReason reason);
    std::optional<UncheckedReason> whyNotCheckable(const EntryInfo& info) const;
    void findDescriptor(const EntryClaim& claim, EntryVerdict& verdict);
    const InflateProbe::Result& probe(const EntryClaim& claim);

    const DiskFile& m_file;
    const SignatureIndex& m_index;
    CachedFileReader& m_reader;
    ScanBudget& m_budget;
    std::string m_strPassword;
    DescriptorFinder m_descriptors;
    std::unordered_map<uint64_t, InflateProbe::Result> m_probes;  // by data start
    uint64_t m_probedHeader = UINT64_MAX;
    bool m_bDeferring = false;
};

}  // namespace zip
