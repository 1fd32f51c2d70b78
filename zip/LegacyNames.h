#pragma once

#include "EntryRecord.h"
#include "NameEncoding.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zip {

// The names of an archive's entries that carry neither the UTF-8 flag nor a Unicode Path field
// (EntryRecord::legacyName): stored in whatever code page the tool that made them used.
class LegacyNames {
public:
    // Reads those names again. With a code page, every one of them in it (a name that is no text
    // of that code page in CP437, which keeps every byte apart). Automatic: a name that is valid
    // UTF-8 as it stands is UTF-8, the others are read in the code page detected from them all.
    // Returns the encoding in use for them: the one given, the one detected, utf8 when every
    // such name is UTF-8, automatic when the archive has none. Only the names and their safety
    // change; the stored bytes stay as they are. asParsed: the names are as the directory's
    // parser read them (UTF-8 when valid, else CP437), so those need not be read again.
    static NameEncoding decode(std::vector<EntryRecord>& records, NameEncoding encoding, bool asParsed);

private:
    // Names of the records that are no UTF-8, spread over the archive, and the host most of
    // them were made on.
    static NameEncoding detect(const std::vector<EntryRecord>& records, const std::vector<size_t>& notUtf8);
    static void decodeEach(std::vector<EntryRecord>& records, const std::vector<size_t>& which, NameEncoding encoding);
};

}  // namespace zip
