// The self-extractor reads names flagged as UTF-8, Unicode Path fields and names that are valid
// UTF-8 as they stand; any other name it reads as CP437, as the directory's parser does. Its
// build takes this file in place of the ZIP layer's reading of names in the archive's code page,
// which leaves the detector, the conversions and the detector's library out of the stub.
#include "LegacyNames.h"

namespace zip {

NameEncoding LegacyNames::decode(std::vector<EntryRecord>&, NameEncoding, bool)
{
    return NameEncoding::automatic;
}

}  // namespace zip
