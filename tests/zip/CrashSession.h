#pragma once

#include "Archive.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The work a crash test interrupts, shared by the fault-injection test and the writer process
// the kill test starts: adds, comment changes, deletions and commits on one archive.
namespace CrashSession {

// Content of an entry, derived from its name so any survivor can be checked.
inline std::vector<uint8_t> contentFor(uint32_t seed)
{
    std::vector<uint8_t> data((seed * 7919u) % 120000u);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(((i * 31u) ^ (i >> 7) ^ seed) & (seed % 3 == 0 ? 0xffu : 0x0fu));
    return data;
}

inline std::string nameFor(uint32_t seed)
{
    return "voce" + std::to_string(seed) + ".bin";
}

inline void addEntry(zip::Archive& zip, uint32_t seed)
{
    zip::EntryInfo header;
    header.name = nameFor(seed);
    zip.openNewEntry(header, seed % 2 == 0 ? -1 : 0);
    const std::vector<uint8_t> data = contentFor(seed);
    // Several writes per entry, so a crash can fall inside one.
    const size_t half = data.size() / 2;
    zip.writeNewEntry(data.data(), half);
    zip.writeNewEntry(data.data() + half, data.size() - half);
    zip.closeNewEntry();
}

// One round of changes; afterCommit runs after every commit.
inline void round(zip::Archive& zip, uint32_t seed, const std::function<void()>& afterCommit)
{
    addEntry(zip, seed);
    zip.commit();
    afterCommit();
    zip.setArchiveComment("giro " + std::to_string(seed));
    zip.setEntryComment(0, "prima voce, giro " + std::to_string(seed));
    zip.commit();
    afterCommit();
    addEntry(zip, seed + 1);
    addEntry(zip, seed + 2);
    zip.commit();
    afterCommit();
    if (zip.entryCount() > 4) {
        zip.deleteByIndexes({1});
        afterCommit();
    }
}

}  // namespace CrashSession
