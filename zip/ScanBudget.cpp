#include "ScanBudget.h"

#include <algorithm>

namespace zip {

namespace {
constexpr uint64_t minimumLimit = uint64_t{64} << 20;
constexpr uint64_t reportEvery = uint64_t{16} << 20;
}  // namespace

ScanBudget::ScanBudget(uint64_t fileSize, const OperationControl& control)
    : m_control(control), m_limit(2 * fileSize + minimumLimit), m_fileSize(fileSize)
{
}

void ScanBudget::begin(uint64_t position)
{
    m_bCharged = position < m_reached;
    m_position = position;
    m_work = 0;
    m_reported = 0;
}

bool ScanBudget::spend(uint64_t work)
{
    m_control.checkCancelled();
    // The middle third of the scan (the headers, one by one), as far as the data read puts it.
    m_work += work;
    if (m_work - m_reported >= reportEvery) {
        m_reported = m_work;
        m_control.report(m_fileSize + std::min(m_fileSize, m_position + m_work), 3 * m_fileSize);
    }
    if (!m_bCharged)
        return true;
    m_spent += work;
    return m_spent <= m_limit;
}

void ScanBudget::reached(uint64_t position)
{
    m_reached = std::max(m_reached, position);
}

}  // namespace zip
