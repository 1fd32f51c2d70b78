/*
 * Feeds input blocks to decode() until it yields output, which next() returns as a view of m_out.
 * The following call may overwrite that view. Input that decode() leaves over stays in m_pending
 * for the next round.
 */
#include "StreamDecoder.h"

#include "CZipException.h"

#include <algorithm>

namespace zip {

namespace {
constexpr uint64_t blockSize = 256 * 1024;
}  // namespace

// An entry declared as 100 bytes gets a 101-byte buffer; large ones get blockSize.
StreamDecoder::StreamDecoder(DataSource& input, const EntryInfo& info)
    : m_info(info), m_input(input),
      // One byte more than declared is enough to tell that the data is longer than it says.
      m_out(static_cast<size_t>(std::min(blockSize, info.uncompressedSize + 1)))
{
}

void StreamDecoder::damaged(const char* what) const
{
    raise(ZipCause::badCrc, std::string(what) + " in " + m_info.name);
}

std::span<uint8_t> StreamDecoder::next()
{
    while (!m_bFinished) {
        if (m_pending.empty() && !m_bInputEnded) {
            m_pending = m_input.next();
            m_bInputEnded = m_pending.empty();
        }
        const Step step = decode(m_pending.data(), m_pending.size(), m_out.data(), m_out.size(), m_bInputEnded);
        m_pending = m_pending.subspan(step.consumed);
        m_bFinished = step.finished;
        if (step.produced > 0)
            return {m_out.data(), step.produced};
        // With no input to come and none consumed, another round would change nothing.
        if (!m_bFinished && step.consumed == 0 && m_bInputEnded)
            damaged("compressed data ends early");
    }
    return {};
}

}  // namespace zip
