/*
 * Declares a stream decoder that keeps its zlib state behind a pointer.
 */
#pragma once

#include "StreamDecoder.h"

#include <memory>

struct z_stream_s;

namespace zip {

// Method 8: deflate, streamed through zlib.
class Inflater : public StreamDecoder {
public:
    Inflater(DataSource& input, const EntryInfo& info);
    // Defined where z_stream_s is complete, as unique_ptr requires.
    ~Inflater() override;

protected:
    Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) override;

private:
    std::unique_ptr<z_stream_s> m_stream;
};

}  // namespace zip
