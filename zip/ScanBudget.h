#pragma once

#include "OperationControl.h"

#include <cstdint>

namespace zip {

// Keeps a scan of a damaged archive linear in the file's size. Checking a candidate entry reads
// its data; a candidate that starts inside bytes already read for an earlier one (a chance
// signature in another entry's data, a header nested in it) is charged for what it reads and
// produces, and once the charged work passes twice the file's size such candidates are no longer
// checked. Bytes read for the first time are free. Also where cancelling is checked and where a
// long check reports how far the scan is.
class ScanBudget {
public:
    ScanBudget(uint64_t fileSize, const OperationControl& control);

    // Checking the candidate whose header lies at position begins.
    void begin(uint64_t position);
    // The current check did this much work (bytes read plus bytes produced); false when it is
    // charged and the budget is spent. Raises aborted when the operation is cancelled.
    bool spend(uint64_t work);
    // The current check read the file up to position.
    void reached(uint64_t position);

private:
    const OperationControl& m_control;
    uint64_t m_limit;
    uint64_t m_spent = 0;
    uint64_t m_fileSize;
    uint64_t m_reached = 0;
    uint64_t m_position = 0;  // of the candidate being checked
    uint64_t m_work = 0;      // done on it so far
    uint64_t m_reported = 0;
    bool m_bCharged = false;
};

}  // namespace zip
