#pragma once

#include "ArchiveInput.h"
#include "DataSource.h"

#include <vector>

namespace zip {

// The stored bytes of one entry, read from the archive block by block and never beyond the
// compressed size the directory declares.
class EntryWindow : public DataSource {
public:
    EntryWindow(InputCursor& cursor, uint64_t size);

    std::span<uint8_t> next() override;
    // Exactly size bytes, for the headers that start an entry's data; raises when fewer remain.
    void readExact(uint8_t* data, size_t size);
    uint64_t left() const { return m_left; }
    // The last bytes are a trailer (an authentication code): next() stops in front of them.
    void keepBack(uint64_t size);

private:
    InputCursor& m_cursor;
    uint64_t m_left;
    uint64_t m_kept = 0;
    std::vector<uint8_t> m_buffer;
};

}  // namespace zip
