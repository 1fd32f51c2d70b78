/*
 * Scores two spellings of an entry's name by how damaged each looks and picks the one with the
 * lower score. The constructor counts the records in each folder, and choose adds those counts to
 * the character scores only when the spellings lie in different folders.
 */
#include "NameJudge.h"

#include "NameCodec.h"

#include <cstring>

namespace zip {

namespace {

std::string folderOf(const std::string& name)
{
    // A directory's own trailing slash is dropped first, so that "a/b/" lies in "a/" just as
    // "a/b.txt" does. A name at the top level gives an empty string.
    const std::string trimmed = !name.empty() && name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
}

}  // namespace

NameJudge::NameJudge(const DirectoryRemains& remains)
{
    for (const DirectoryRemains::Record& r : remains.records)
        ++m_folders[folderOf(r.record.storedName())];
}

unsigned NameJudge::oddness(const std::string& name)
{
    unsigned odd = 0;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // This test also has to catch a zero byte before strchr sees it, since strchr would match
        // its own terminator.
        if (u < 0x20 || u == 0x7f)
            odd += 2;
        else if (std::strchr("\"*:<>?|\\", c) != nullptr)
            odd += 1;
    }
    // Counted once for the whole name, however many bytes are invalid.
    if (!NameCodec::isAscii(name) && !NameCodec::isValidUtf8(name))
        odd += 2;
    return odd;
}

// listed: the name is a record's own, so its folder counts it once already.
bool NameJudge::folderKnown(const std::string& name, bool listed) const
{
    const auto found = m_folders.find(folderOf(name));
    return found != m_folders.end() && found->second > (listed ? 1u : 0u);
}

NameJudge::Choice NameJudge::choose(const std::string& central, const std::string& local) const
{
    unsigned centralOdd = oddness(central);
    unsigned localOdd = oddness(local);
    if (folderOf(central) != folderOf(local)) {
        // With two records in "docs/" and none in "docz/", a central "docs/a" stays at 0 and a
        // local "docz/a" gets 2, so central wins. Were the central record alone in its folder,
        // both would get 2 and the choice would stay undecided.
        centralOdd += folderKnown(central, true) ? 0 : 2;
        localOdd += folderKnown(local, false) ? 0 : 2;
    }
    if (centralOdd == localOdd)
        return Choice::undecided;
    return centralOdd < localOdd ? Choice::central : Choice::local;
}

}  // namespace zip
