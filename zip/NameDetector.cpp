#include "NameDetector.h"

#include "CZipException.h"
#include "CodePageDecoder.h"
#include "LoadedLibrary.h"
#include "NamePlausibility.h"

#include <array>
#include <optional>
#include <string>
#include <uchardet/uchardet.h>

namespace zip {

namespace {

struct UchardetLibrary {
    decltype(&uchardet_new) create;
    decltype(&uchardet_handle_data) handleData;
    decltype(&uchardet_data_end) dataEnd;
    decltype(&uchardet_get_charset) charset;
    decltype(&uchardet_delete) destroy;
};

// None when the detector cannot be loaded: the names' plausibility decides alone.
const UchardetLibrary* uchardet()
{
    static const std::optional<UchardetLibrary> functions = []() -> std::optional<UchardetLibrary> {
        try {
            const LoadedLibrary library("libuchardet.so.0");
            return UchardetLibrary{library.get<decltype(uchardet_new)>("uchardet_new"),
                                   library.get<decltype(uchardet_handle_data)>("uchardet_handle_data"),
                                   library.get<decltype(uchardet_data_end)>("uchardet_data_end"),
                                   library.get<decltype(uchardet_get_charset)>("uchardet_get_charset"),
                                   library.get<decltype(uchardet_delete)>("uchardet_delete")};
        } catch (const CZipException&) {
            return std::nullopt;
        }
    }();
    return functions ? &*functions : nullptr;
}

// What the detector's guess adds to a candidate's mean weight: enough to settle readings that
// are all letters (GBK or Big5, CP1251 or CP1252 of Cyrillic), not enough to carry a reading
// full of box-drawing characters. Its guesses among the Western and Central European code pages
// are often wrong on names, so those count for less.
constexpr double detectorWeight = 0.75;
constexpr double latinGuessWeight = 0.35;
constexpr double hostBias = 0.3;
// Below this mean nothing reads like names, and the names stay CP437 as the format says.
constexpr double plausibleEnough = 0.4;

struct DetectorName {
    std::string_view charset;
    NameEncoding encoding;
};

// The detector's names for the candidates and for the standards they extend.
constexpr std::array<DetectorName, 17> detectorNames = {{
    {"IBM437", NameEncoding::cp437},
    {"IBM850", NameEncoding::cp850},
    {"IBM852", NameEncoding::cp852},
    {"IBM866", NameEncoding::cp866},
    {"WINDOWS-1250", NameEncoding::cp1250},
    {"ISO-8859-2", NameEncoding::cp1250},
    {"WINDOWS-1251", NameEncoding::cp1251},
    {"WINDOWS-1252", NameEncoding::cp1252},
    {"ISO-8859-1", NameEncoding::cp1252},
    {"ISO-8859-15", NameEncoding::cp1252},
    {"SHIFT_JIS", NameEncoding::shiftJis},
    {"GB18030", NameEncoding::gbk},
    {"GBK", NameEncoding::gbk},
    {"BIG5", NameEncoding::big5},
    {"EUC-KR", NameEncoding::eucKr},
    {"UHC", NameEncoding::eucKr},
    {"CP949", NameEncoding::eucKr},
}};

bool isOemHost(NameDetector::Host host)
{
    return host == 0 || host == 6 || host == 11 || host == 14;  // MS-DOS, OS/2, NTFS, VFAT
}

bool isOemCodePage(NameEncoding encoding)
{
    return encoding == NameEncoding::cp437 || encoding == NameEncoding::cp850 || encoding == NameEncoding::cp852 ||
           encoding == NameEncoding::cp866;
}

double guessWeight(NameEncoding candidate, NameEncoding guess)
{
    // It takes Western names written in CP850 for CP852 more often than not.
    if (candidate != guess || candidate == NameEncoding::cp852)
        return 0.0;
    const bool latin = candidate == NameEncoding::cp437 || candidate == NameEncoding::cp850 ||
                       candidate == NameEncoding::cp1250 || candidate == NameEncoding::cp1252;
    return latin ? latinGuessWeight : detectorWeight;
}

double plausibilityIn(NameEncoding encoding, std::span<const std::string_view> names)
{
    CodePageDecoder decoder(encoding);
    NamePlausibility plausibility;
    std::string decoded;
    for (const std::string_view raw : names) {
        if (decoder.decode(raw, decoded))
            plausibility.add(decoded);
        else
            plausibility.addUndecodable(raw);
    }
    return plausibility.average();
}

}  // namespace

NameEncoding NameDetector::detectorGuess(std::span<const std::string_view> names)
{
    const UchardetLibrary* library = uchardet();
    uchardet_t detector = library ? library->create() : nullptr;
    if (detector == nullptr)
        return NameEncoding::automatic;
    for (const std::string_view raw : names) {
        library->handleData(detector, raw.data(), raw.size());
        library->handleData(detector, "\n", 1);
    }
    library->dataEnd(detector);
    const std::string_view charset = library->charset(detector);
    NameEncoding guess = NameEncoding::automatic;
    for (const DetectorName& d : detectorNames)
        if (charset == d.charset)
            guess = d.encoding;
    library->destroy(detector);
    return guess;
}

double NameDetector::hostWeight(NameEncoding encoding, Host host)
{
    // The East Asian code pages are the OEM and the ANSI code page of their systems at once.
    if (!isSingleByte(encoding))
        return hostBias;
    if (host == 3 || host == 19)  // Unix, OS X: their tools wrote the ANSI code pages, if any
        return isOemCodePage(encoding) ? 0.0 : hostBias;
    return isOemHost(host) && isOemCodePage(encoding) ? hostBias : 0.0;
}

NameEncoding NameDetector::detect(std::span<const std::string_view> names, Host host)
{
    const NameEncoding guess = detectorGuess(names);
    NameEncoding best = NameEncoding::cp437;
    double bestScore = 0.0;
    bool found = false;
    for (const NameEncoding candidate : codePages()) {
        if (candidate == NameEncoding::utf8)
            continue;
        const double plausibility = plausibilityIn(candidate, names);
        if (plausibility <= plausibleEnough)
            continue;
        const double score = plausibility + guessWeight(candidate, guess) + hostWeight(candidate, host);
        // Strictly better only: among readings that score alike the earlier code page of the
        // list stays, CP437 first.
        if (!found || score > bestScore) {
            best = candidate;
            bestScore = score;
            found = true;
        }
    }
    return best;
}

}  // namespace zip
