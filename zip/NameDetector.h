#pragma once

#include "NameEncoding.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zip {

// Works out the code page of an archive's names from the names together: a charset detector's
// guess over all of them, the plausibility of each candidate's reading (NamePlausibility) and
// the system that made the archive, whose tools favour its OEM or its ANSI code page.
class NameDetector {
public:
    // The "version made by" host of most names: 0 MS-DOS, 3 Unix, 11 NTFS, ...
    using Host = uint8_t;
    // The stored bytes of names that are no UTF-8. CP437 when no candidate reads them plausibly.
    static NameEncoding detect(std::span<const std::string_view> names, Host host);

private:
    static NameEncoding detectorGuess(std::span<const std::string_view> names);
    static double hostWeight(NameEncoding encoding, Host host);
};

}  // namespace zip
