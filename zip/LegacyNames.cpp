#include "LegacyNames.h"

#include "CodePageDecoder.h"
#include "NameCodec.h"
#include "NameDetector.h"
#include "ParallelSlices.h"

#include <algorithm>
#include <array>

namespace zip {

namespace {

// Enough names to tell the code pages apart, few enough that a directory of a million entries
// opens as fast as before.
constexpr size_t sampleNames = 4096;
constexpr size_t sampleBytes = 256 * 1024;

// Assigned into the name in place: its buffer, made when the directory was parsed, is reused.
void setName(EntryRecord& r, const std::string& name)
{
    r.info.name.assign(name);
    std::replace(r.info.name.begin(), r.info.name.end(), '/', '\\');
    r.info.unsafeName = NameCodec::isUnsafe(r.info.name);
}

}  // namespace

NameEncoding LegacyNames::decode(std::vector<EntryRecord>& records, NameEncoding encoding, bool asParsed)
{
    std::vector<size_t> legacy;
    std::vector<size_t> notUtf8;
    for (size_t i = 0; i < records.size(); ++i) {
        const EntryRecord& r = records[i];
        if (!r.legacyName)
            continue;
        legacy.push_back(i);
        // Separators aside, a name without raw bytes of its own is its stored bytes.
        if (!NameCodec::isValidUtf8(r.rawName().empty() ? std::string_view(r.info.name) : r.rawName()))
            notUtf8.push_back(i);
    }
    if (legacy.empty())
        return NameEncoding::automatic;
    if (encoding != NameEncoding::automatic) {
        decodeEach(records, legacy, encoding);
        return encoding;
    }
    // The parser read the UTF-8 names as UTF-8 and the others as CP437; after the choice of a
    // code page they are read so again first.
    if (!asParsed)
        decodeEach(records, legacy, NameEncoding::utf8);
    if (notUtf8.empty())
        return NameEncoding::utf8;
    const NameEncoding detected = detect(records, notUtf8);
    if (detected != NameEncoding::cp437 || !asParsed)
        decodeEach(records, notUtf8, detected);
    return detected;
}

NameEncoding LegacyNames::detect(const std::vector<EntryRecord>& records, const std::vector<size_t>& notUtf8)
{
    std::vector<std::string_view> sample;
    std::array<size_t, 256> hosts{};
    const size_t stride = std::max<size_t>(1, notUtf8.size() / sampleNames);
    size_t bytes = 0;
    for (size_t k = 0; k < notUtf8.size() && sample.size() < sampleNames && bytes < sampleBytes; k += stride) {
        const EntryRecord& r = records[notUtf8[k]];
        sample.emplace_back(r.rawName());
        bytes += r.rawName().size();
        ++hosts[r.versionMadeBy >> 8];
    }
    const auto host = static_cast<NameDetector::Host>(std::max_element(hosts.begin(), hosts.end()) - hosts.begin());
    return NameDetector::detect(sample, host);
}

void LegacyNames::decodeEach(std::vector<EntryRecord>& records, const std::vector<size_t>& which, NameEncoding encoding)
{
    forEachSlice(which.size(), 8192, [&](size_t, size_t begin, size_t end) {
        CodePageDecoder decoder(encoding);
        std::string name;
        for (size_t k = begin; k < end; ++k) {
            EntryRecord& r = records[which[k]];
            if (r.rawName().empty())
                r.setRawName(r.storedName());  // the bytes stay what the headers hold
            if (!decoder.decode(r.rawName(), name))
                name = NameCodec::cp437ToUtf8(r.rawName());
            setName(r, name);
        }
    });
}

}  // namespace zip
