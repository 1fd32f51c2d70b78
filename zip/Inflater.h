#pragma once

#include "StreamDecoder.h"

#include <memory>

namespace zip {

// Method 8: deflate, streamed through ISA-L's inflater, which inflates twice as fast as zlib's
// on one core: an entry too large to hold is written at the speed of inflating alone. (The
// self-extractor builds it over zlib: one library less on the machine that runs it.)
class Inflater : public StreamDecoder {
public:
    Inflater(DataSource& input, const EntryInfo& info);
    // Defined where z_stream_s is complete, as unique_ptr requires.
    ~Inflater() override;

protected:
    Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace zip
