#pragma once

#include "StreamDecoder.h"

#include <memory>

namespace zip {

// The part of the LZMA and xz methods that runs liblzma's decoder.
class LiblzmaDecoder : public StreamDecoder {
public:
    ~LiblzmaDecoder() override;

protected:
    LiblzmaDecoder(DataSource& input, const EntryInfo& info);
    // Called until it returns true: takes what comes before the compressed stream and starts the
    // decoder on stream(). consumed receives the bytes taken.
    virtual bool start(const uint8_t* in, size_t inSize, size_t& consumed) = 0;
    struct Stream;
    Stream& stream() { return *m_stream; }
    // Above it a declared dictionary is refused rather than allocated.
    static constexpr uint64_t memoryLimit = uint64_t{1} << 30;

private:
    Step decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool inputEnded) final;

    std::unique_ptr<Stream> m_stream;
    bool m_bStarted = false;
};

}  // namespace zip
