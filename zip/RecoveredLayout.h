#pragma once

#include "ArchiveInput.h"
#include "DiskFile.h"
#include "OperationControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zip {

// The entries of a damaged archive laid out one after the other as a sound archive holds them:
// pieces of the damaged file, and headers written anew where the file's were damaged. Reading it
// is reading the found entries; writing it out whole is their repaired copy. Safe to read from
// several threads at once.
class RecoveredLayout : public ArchiveInput {
public:
    explicit RecoveredLayout(const DiskFile& file) : m_file(file) {}

    // Appends bytes held here, or a range of the file.
    void appendBytes(std::string bytes);
    void appendRange(uint64_t offset, uint64_t size);
    uint64_t size() const { return m_size; }

    uint32_t diskCount() const override { return 1; }
    uint64_t diskSize(uint32_t) override { return m_size; }
    size_t readAt(uint32_t disk, uint64_t offset, void* data, size_t size) override;
    size_t readAt(uint64_t offset, void* data, size_t size) const;

    // Writes [from, from + size) of the layout into to at offset at, checking control between
    // blocks.
    void copyTo(uint64_t from, uint64_t size, DiskFile& to, uint64_t at, const OperationControl& control) const;

private:
    struct Piece {
        uint64_t start = 0;  // in the layout
        uint64_t size = 0;
        uint64_t fileOffset = 0;  // for a range of the file
        std::string bytes;        // for bytes held here (then not empty)
    };
    size_t pieceAt(uint64_t offset) const;

    const DiskFile& m_file;
    std::vector<Piece> m_pieces;
    uint64_t m_size = 0;
};

}  // namespace zip
