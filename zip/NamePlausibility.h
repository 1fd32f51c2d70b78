#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zip {

// How much a set of names, decoded in one code page, reads like names people write: letters of
// one script where letters are expected; no control, box-drawing or stray symbol characters;
// no run of accented capitals in a lower-case word, no word that mixes alphabets. Only the
// characters outside ASCII are weighed, since every candidate code page reads ASCII alike.
class NamePlausibility {
public:
    // One decoded name, UTF-8.
    void add(std::string_view name);
    // A name that did not decode at all: each of its bytes outside ASCII counts as a bad one.
    void addUndecodable(std::string_view raw);
    // The mean weight of a character outside ASCII: 1 when every one is a letter that fits,
    // negative when most are not. 0 with nothing to weigh.
    double average() const;

    enum class Script : uint8_t { none, latin, greek, cyrillic, han, kana, hangul, count };

private:
    void addWord(const char32_t* begin, const char32_t* end);

    double m_total = 0;
    size_t m_weighed = 0;
    std::array<size_t, static_cast<size_t>(Script::count)> m_letters{};
};

}  // namespace zip
