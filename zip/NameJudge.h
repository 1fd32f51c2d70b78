#pragma once

#include "DirectoryRemains.h"

#include <string>
#include <unordered_map>

namespace zip {

// Tells which of two spellings of one entry's name is the damaged one, when its local header and
// its central record disagree: a damaged byte tends to leave a control or a character no name
// holds, bytes that are no UTF-8, or a folder no other entry lies in. When neither spelling looks
// worse there is no telling.
class NameJudge {
public:
    explicit NameJudge(const DirectoryRemains& remains);

    enum class Choice { central, local, undecided };
    Choice choose(const std::string& central, const std::string& local) const;

private:
    static unsigned oddness(const std::string& name);
    bool folderKnown(const std::string& name, bool listed) const;

    std::unordered_map<std::string, size_t> m_folders;  // folder part of the records' names
};

}  // namespace zip
