#pragma once

#include "ArchiveInput.h"
#include "DiskFile.h"

namespace zip {

// A whole archive in one file, possibly behind a prefix such as a self-extractor.
class SingleFileInput : public ArchiveInput {
public:
    SingleFileInput(const DiskFile& file, uint64_t prefix) : m_file(file), m_prefix(prefix) {}

    uint32_t diskCount() const override { return 1; }
    uint64_t diskSize(uint32_t disk) override;
    size_t readAt(uint32_t disk, uint64_t offset, void* data, size_t size) override;

private:
    const DiskFile& m_file;
    uint64_t m_prefix;
};

}  // namespace zip
