/*
 * Builds a virtual archive out of ranges of the damaged file and bytes held in memory. The append
 * methods add pieces end to end, so m_pieces stays sorted by start, without gaps or empty pieces.
 * Reading and copying both look up the piece at the current offset with pieceAt, handle the part
 * that lies in it, and go on to the next.
 */
#include "RecoveredLayout.h"

#include "ArchiveRewriter.h"

#include <algorithm>
#include <cstring>

namespace zip {

namespace {
constexpr uint64_t copyBlock = uint64_t{16} << 20;
}  // namespace

void RecoveredLayout::appendBytes(std::string bytes)
{
    if (bytes.empty())
        return;
    Piece piece;
    piece.start = m_size;
    piece.size = bytes.size();
    piece.bytes = std::move(bytes);
    m_size += piece.size;
    m_pieces.push_back(std::move(piece));
}

void RecoveredLayout::appendRange(uint64_t offset, uint64_t size)
{
    if (size == 0)
        return;
    // Empty bytes mark a range of the file, which is why appendBytes never stores an empty piece.
    if (!m_pieces.empty() && m_pieces.back().bytes.empty() &&
        m_pieces.back().fileOffset + m_pieces.back().size == offset) {
        m_pieces.back().size += size;  // neighbours in the file stay one piece
    } else {
        Piece piece;
        piece.start = m_size;
        piece.size = size;
        piece.fileOffset = offset;
        m_pieces.push_back(std::move(piece));
    }
    m_size += size;
}

// Finds the last piece that starts at or before offset. With starts 0, 30 and 100, offset 30 gives
// upper_bound index 2, hence piece 1. There must be at least one piece, or the subtraction wraps
// around.
size_t RecoveredLayout::pieceAt(uint64_t offset) const
{
    const auto after = std::upper_bound(m_pieces.begin(), m_pieces.end(), offset,
                                        [](uint64_t at, const Piece& piece) { return at < piece.start; });
    return static_cast<size_t>(after - m_pieces.begin()) - 1;
}

size_t RecoveredLayout::readAt(uint32_t, uint64_t offset, void* data, size_t size)
{
    return static_cast<const RecoveredLayout&>(*this).readAt(offset, data, size);
}

size_t RecoveredLayout::readAt(uint64_t offset, void* data, size_t size) const
{
    auto* out = static_cast<char*>(data);
    size_t done = 0;
    // A read past the end of the layout comes back short, as with a file.
    while (done < size && offset + done < m_size) {
        const Piece& piece = m_pieces[pieceAt(offset + done)];
        const uint64_t within = offset + done - piece.start;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size - done, piece.size - within));
        if (!piece.bytes.empty()) {
            std::memcpy(out + done, piece.bytes.data() + within, n);
        } else if (m_file.readAt(piece.fileOffset + within, out + done, n) != n) {
            return done;  // the file shrank meanwhile
        }
        done += n;
    }
    return done;
}

void RecoveredLayout::copyTo(uint64_t from, uint64_t size, DiskFile& to, uint64_t at,
                             const OperationControl& control) const
{
    while (size > 0) {
        control.checkCancelled();
        const Piece& piece = m_pieces[pieceAt(from)];
        const uint64_t within = from - piece.start;
        // Stops at the end of the piece and at copyBlock, so that a cancel is noticed within 16
        // MiB.
        const uint64_t n = std::min({size, piece.size - within, copyBlock});
        if (!piece.bytes.empty())
            to.writeAt(at, piece.bytes.data() + within, static_cast<size_t>(n));
        else
            ArchiveRewriter::copyRange(m_file, piece.fileOffset + within, n, to, at);
        from += n;
        at += n;
        size -= n;
    }
}

}  // namespace zip
