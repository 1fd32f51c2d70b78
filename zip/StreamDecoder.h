#pragma once

#include "DataSource.h"
#include "EntryInfo.h"

#include <vector>

namespace zip {

// What the decompressors over a library have in common: input pulled from the layer below,
// output handed out block by block, damaged or cut data raised as badCrc.
class StreamDecoder : public DataSource {
public:
    std::span<uint8_t> next() final;

protected:
    StreamDecoder(DataSource& input, const EntryInfo& info);

    struct Step {
        size_t consumed = 0;
        size_t produced = 0;
        bool finished = false;  // the compressed stream has ended
    };
    // Decodes what it can of in into out. inputEnded: no input follows what is given.
    virtual Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) = 0;
    [[noreturn]] void damaged(const char* what) const;

    const EntryInfo& m_info;

private:
    DataSource& m_input;
    std::span<uint8_t> m_pending;
    bool m_bInputEnded = false;
    bool m_bFinished = false;
    std::vector<uint8_t> m_out;
};

}  // namespace zip
