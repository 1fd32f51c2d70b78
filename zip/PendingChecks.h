#pragma once

#include "DiskFile.h"
#include "FoundEntry.h"
#include "OperationControl.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zip {

// Checks the data of the found entries still pending, several at once on worker threads. The
// calling thread alone talks to the operation: it polls for a cancel and reports the bytes checked
// while the workers read (or, when no worker could start, between the blocks it reads itself).
class PendingChecks {
public:
    using Progress = std::function<void(uint64_t bytesChecked, uint64_t bytesToCheck)>;
    PendingChecks(const DiskFile& file, const std::string& password, const OperationControl& control, Progress progress)
        : m_file(file), m_strPassword(password), m_control(control), m_progress(std::move(progress))
    {
    }

    // Marks the entries that pass as no longer pending; returns the header positions of those
    // that fail, in file order. Raises aborted when cancelled, and what reading the file raises.
    std::vector<uint64_t> run(std::map<uint64_t, FoundEntry>& found);

private:
    const DiskFile& m_file;
    const std::string& m_strPassword;
    const OperationControl& m_control;
    Progress m_progress;
};

}  // namespace zip
