/*
 * Collects small writes in memory and passes them to the file in larger pieces. The last write
 * must be followed by flush(), since the destructor writes nothing.
 */
#pragma once

#include "ArchiveOutput.h"
#include "DiskFile.h"

#include <vector>

namespace zip {

// Buffered sequential writing into one archive file, behind its prefix.
class SingleFileOutput : public ArchiveOutput {
public:
    SingleFileOutput(DiskFile& file, uint64_t prefix, uint64_t start);
    ~SingleFileOutput() override = default;

    void write(const void* data, size_t size) override;
    uint64_t position() const override { return m_position; }
    uint32_t disk() const override { return 0; }
    bool canPatch() const override { return true; }
    void patch(uint64_t position, const void* data, size_t size) override;
    void keepTogether(size_t) override {}
    void flush() override;

private:
    DiskFile& m_file;
    uint64_t m_prefix;
    uint64_t m_position;
    // Archive bytes before this position are in the file; m_position - m_flushed equals
    // m_buffer.size() between calls.
    uint64_t m_flushed;
    std::vector<uint8_t> m_buffer;
};

}  // namespace zip
