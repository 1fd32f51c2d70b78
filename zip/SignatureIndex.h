#pragma once

#include "DiskFile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zip {

// Where the record signatures of the .ZIP format lie in a file, found in one pass over it: the
// places a damaged archive is read back from. A signature may also turn up by chance inside an
// entry's data; the scan tells those apart.
class SignatureIndex {
public:
    // Called after each block read, with the bytes read so far; may raise to stop.
    using BlockRead = std::function<void(uint64_t bytesRead)>;
    // Raises badArchive when signatures are far denser than any archive holds them (no archive,
    // or one built to make the scan slow).
    static SignatureIndex build(const DiskFile& file, const BlockRead& blockRead);

    uint64_t fileSize() const { return m_fileSize; }
    const std::vector<uint64_t>& localHeaders() const { return m_local; }
    const std::vector<uint64_t>& centralHeaders() const { return m_central; }
    const std::vector<uint64_t>& endRecords() const { return m_end; }
    const std::vector<uint64_t>& descriptors() const { return m_descriptor; }
    // Every record that may follow an entry's data (a local or central header, an end record of
    // either kind, a data descriptor), in file order.
    const std::vector<uint64_t>& followers() const { return m_followers; }
    bool followerAt(uint64_t position) const;

private:
    void note(uint64_t position, uint8_t third, uint8_t fourth);

    uint64_t m_fileSize = 0;
    std::vector<uint64_t> m_local;
    std::vector<uint64_t> m_central;
    std::vector<uint64_t> m_end;
    std::vector<uint64_t> m_descriptor;
    std::vector<uint64_t> m_followers;
};

}  // namespace zip
