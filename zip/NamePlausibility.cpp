#include "NamePlausibility.h"

#include <algorithm>
#include <bitset>
#include <iconv.h>
#include <vector>

namespace zip {

namespace {

using Script = NamePlausibility::Script;

constexpr double letterWeight = 1.0;
// Letters that fit readings of two code pages alike weigh what they say of the reading: the
// Central European letters of Latin Extended-A are rarer in names than the Western ones of
// Latin-1, half-width katakana are rare in names at all, and a name all of Hangul reads Korean
// rather than a string of Chinese characters picked at random.
constexpr double extendedLatinWeight = 0.8;
constexpr double halfWidthKanaWeight = 0.3;
constexpr double hangulWeight = 1.1;
constexpr double jamoWeight = 0.3;  // a lone consonant or vowel of Hangul
// Characters outside the national standards' common sets (KS X 1001's 2,350 syllables, GB 2312,
// Big5's frequent characters, JIS X 0208) are what a wrong East Asian reading is made of.
constexpr double rareCharacterWeight = 0.3;

constexpr char32_t firstHan = 0x4E00;
constexpr char32_t lastHan = 0x9FFF;
constexpr char32_t firstHangul = 0xAC00;
constexpr char32_t lastHangul = 0xD7A3;

// Whether iconv can write the character in the code page, and its first byte there.
bool encodable(iconv_t cd, char32_t cp, unsigned char& lead)
{
    char in[4];
    for (int i = 0; i < 4; ++i)
        in[i] = static_cast<char>((cp >> (8 * i)) & 0xFF);
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outPtr == out)
        return false;
    lead = static_cast<unsigned char>(out[0]);
    return true;
}

// Made once per process, and only when some archive's names need a code page worked out.
struct CommonCharacters {
    std::bitset<lastHan - firstHan + 1> han;
    std::bitset<lastHangul - firstHangul + 1> hangul;

    CommonCharacters()
    {
        const auto fill = [](auto& set, char32_t first, const char* codePage, unsigned char leadLimit) {
            iconv_t cd = iconv_open(codePage, "UTF-32LE");
            if (cd == reinterpret_cast<iconv_t>(-1))
                return;
            unsigned char lead = 0;
            for (char32_t cp = first; cp < first + set.size(); ++cp)
                if (encodable(cd, cp, lead) && lead <= leadLimit)
                    set.set(cp - first);
            iconv_close(cd);
        };
        fill(han, firstHan, "EUC-CN", 0xFF);
        fill(han, firstHan, "BIG5", 0xC6);  // its frequent characters end at 0xC67E
        fill(han, firstHan, "EUC-JP", 0xFF);
        fill(hangul, firstHangul, "EUC-KR", 0xFF);
    }
};

bool isCommon(char32_t cp)
{
    static const CommonCharacters common;
    if (cp >= firstHan && cp <= lastHan)
        return common.han.test(cp - firstHan);
    if (cp >= firstHangul && cp <= lastHangul)
        return common.hangul.test(cp - firstHangul);
    return true;
}
constexpr double badWeight = -4.0;          // controls, box drawing, private use, replacement
constexpr double symbolWeight = -1.5;       // ½ ¥ « · ± ∞ and the like, in the middle of a name
constexpr double punctuationWeight = -0.5;  // dashes and curly quotes: Windows names have them
constexpr double runPenalty = -1.5;         // a third accented Latin letter in a row
constexpr double casePenalty = -1.5;        // an accented capital right after a small letter
constexpr double mixedScriptPenalty = -3.0;
constexpr double minorityScriptPenalty = -3.0;

char32_t nextCodePoint(std::string_view s, size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = more == 0 ? c : more == 1 ? (c & 0x1Fu) : more == 2 ? (c & 0x0Fu) : (c & 0x07u);
    ++i;
    for (; more > 0 && i < s.size(); --more, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    return cp;
}

Script scriptOf(char32_t cp)
{
    if (cp < 0x80)
        return ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z') ? Script::latin : Script::none;
    if ((cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7 && cp != 0x192))
        return Script::latin;
    if ((cp >= 0x386 && cp <= 0x3CE) && cp != 0x387)
        return Script::greek;
    if (cp >= 0x400 && cp <= 0x4FF)
        return Script::cyrillic;
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || cp == 0x3005)
        return Script::han;
    if ((cp >= 0x3041 && cp <= 0x30FF) || (cp >= 0xFF66 && cp <= 0xFF9F))
        return Script::kana;
    if ((cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x3131 && cp <= 0x318E))
        return Script::hangul;
    return Script::none;
}

double nonLetterWeight(char32_t cp)
{
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x2500 && cp <= 0x25FF) || (cp >= 0xE000 && cp <= 0xF8FF) ||
        cp == 0xFFFD)
        return badWeight;
    if (cp == 0x2013 || cp == 0x2014 || cp == 0x2018 || cp == 0x2019 || cp == 0x201C || cp == 0x201D)
        return punctuationWeight;
    // Ideographic space, brackets and full-width forms: East Asian names are full of them.
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF65) || (cp >= 0x3400 && cp <= 0x4DBF) ||
        (cp >= 0xF900 && cp <= 0xFAFF))
        return 0.0;
    return symbolWeight;
}

double letterWeightOf(char32_t cp, Script s)
{
    if (s == Script::latin && cp >= 0x100 && cp != 0x152 && cp != 0x153)
        return extendedLatinWeight;
    if (cp >= 0xFF66 && cp <= 0xFF9F)
        return halfWidthKanaWeight;
    if (cp >= 0x3131 && cp <= 0x318E)
        return jamoWeight;
    if ((s == Script::han || s == Script::hangul) && !isCommon(cp))
        return rareCharacterWeight;
    return s == Script::hangul ? hangulWeight : letterWeight;
}

bool isUpperLetter(char32_t cp)
{
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z';
    if (cp >= 0xC0 && cp <= 0xDE)
        return true;
    if (cp >= 0x100 && cp <= 0x17F)
        return (cp & 1u) == (cp >= 0x139 && cp <= 0x148 ? 1u : cp >= 0x179 ? 1u : 0u);
    if (cp >= 0x391 && cp <= 0x3AB)
        return true;
    return cp >= 0x400 && cp <= 0x42F;
}

bool isLowerLetter(char32_t cp)
{
    const Script s = scriptOf(cp);
    return (s == Script::latin || s == Script::greek || s == Script::cyrillic) && !isUpperLetter(cp);
}

// Japanese mixes kanji and kana, so those two count as one alphabet within a word.
Script wordFamily(Script s)
{
    return s == Script::kana ? Script::han : s;
}

bool fitsBeside(Script minority, Script dominant)
{
    return (minority == Script::han && dominant == Script::kana) ||
           (minority == Script::kana && dominant == Script::han);
}

}  // namespace

void NamePlausibility::add(std::string_view name)
{
    std::vector<char32_t> word;
    const auto flush = [&] {
        addWord(word.data(), word.data() + word.size());
        word.clear();
    };
    for (size_t i = 0; i < name.size();) {
        const char32_t cp = nextCodePoint(name, i);
        if (scriptOf(cp) != Script::none) {
            word.push_back(cp);
            continue;
        }
        flush();
        if (cp >= 0x80 || cp < 0x20) {
            m_total += nonLetterWeight(cp);
            ++m_weighed;
        }
    }
    flush();
}

void NamePlausibility::addWord(const char32_t* begin, const char32_t* end)
{
    Script first = Script::none;
    bool mixed = false;
    size_t accentedRun = 0;
    const bool hasAccented = std::any_of(begin, end, [](char32_t c) { return c >= 0x80; });
    for (const char32_t* p = begin; p != end; ++p) {
        const Script s = scriptOf(*p);
        if (s != Script::latin || *p >= 0x80) {
            const Script family = wordFamily(s);
            if (first == Script::none)
                first = family;
            else if (family != first)
                mixed = true;
        }
        if (*p < 0x80) {
            accentedRun = 0;
            // "âeâXâg" is katakana read as Latin: capitals inside a word with accented letters.
            if (p != begin && isUpperLetter(*p) && isLowerLetter(*(p - 1)) && hasAccented)
                m_total += casePenalty;
            continue;
        }
        double weight = letterWeightOf(*p, s);
        if (s == Script::latin && ++accentedRun > 2)
            weight += runPenalty;
        if (p != begin && isUpperLetter(*p) && isLowerLetter(*(p - 1)))
            weight += casePenalty;
        // "Windows版" is a name; "zdj쯢ia" and "Gda駍k" are Latin words read in the wrong code page.
        if (wordFamily(s) == Script::han || s == Script::hangul) {
            if (p + 1 != end && *(p + 1) >= 'a' && *(p + 1) <= 'z')
                weight += mixedScriptPenalty;
        }
        m_total += weight;
        ++m_weighed;
        ++m_letters[static_cast<size_t>(s)];
    }
    // A word of ASCII letters and Greek or Cyrillic ones ("Zaїуіж") is no word; East Asian names
    // often run into Latin ones ("Windows版").
    bool asciiLetters = false;
    for (const char32_t* p = begin; p != end; ++p)
        asciiLetters = asciiLetters || *p < 0x80;
    if (mixed || (asciiLetters && (first == Script::greek || first == Script::cyrillic)))
        m_total += mixedScriptPenalty;
}

void NamePlausibility::addUndecodable(std::string_view raw)
{
    for (const char c : raw) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            m_total += badWeight;
            ++m_weighed;
        }
    }
}

double NamePlausibility::average() const
{
    if (m_weighed == 0)
        return 0.0;
    const auto dominant = static_cast<Script>(std::max_element(m_letters.begin(), m_letters.end()) - m_letters.begin());
    double total = m_total;
    for (size_t s = 1; s < m_letters.size(); ++s) {
        const auto script = static_cast<Script>(s);
        if (script != dominant && !fitsBeside(script, dominant))
            total += minorityScriptPenalty * static_cast<double>(m_letters[s]);
    }
    return total / static_cast<double>(m_weighed);
}

}  // namespace zip
