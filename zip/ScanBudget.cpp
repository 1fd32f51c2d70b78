#include "ScanBudget.h"

#include <algorithm>

namespace zip {

namespace {
constexpr uint64_t minimumLimit = uint64_t{64} << 20;
}  // namespace

ScanBudget::ScanBudget(uint64_t fileSize, const OperationControl& control)
    : m_control(control), m_limit(2 * fileSize + minimumLimit)
{
}

void ScanBudget::begin(uint64_t position)
{
    m_bCharged = position < m_reached;
}

bool ScanBudget::spend(uint64_t work)
{
    m_control.checkCancelled();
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
