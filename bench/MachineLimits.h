#pragma once

#include <string>

// What this machine can do at most for the work the benchmarks time, measured in the same run:
// one core's deflate and inflate over the archive's own data, one core's AES key derivations,
// and the disk's rates of making files and of writing bytes with as many threads as an
// extraction uses.
namespace MachineLimits {

// Prints one "name value" line per rate (bytes, keys or files per second) for the data of the
// archive's deflated entries; files are made below scratch, which is removed again.
void printRates(const std::string& archive, const std::string& scratch, unsigned threads);

// A plain zlib inflate loop over the data of every deflated entry, to nowhere: no CRC, no file.
// What one core takes for the inflating alone of an extraction.
void inflateOnly(const std::string& archive);

}  // namespace MachineLimits
