/*
 * Feeds the caller's buffers to ISA-L one step at a time and reports how much of each was used.
 * The decoding state lives in m_state between steps, so a stream may be split at any byte.
 */
#include "Inflater.h"

#include "LoadedLibrary.h"

#include <algorithm>
#include <climits>
#include <isa-l/igzip_lib.h>

namespace zip {

namespace {

struct IsalLibrary {
    decltype(&isal_inflate_init) inflateInit;
    decltype(&isal_inflate) inflate;
};

// The library is loaded on the first call and the functions are kept for later ones; if loading
// throws, the next call tries again.
const IsalLibrary& isal()
{
    static const IsalLibrary functions = [] {
        const LoadedLibrary library("libisal.so.2");
        return IsalLibrary{library.get<decltype(isal_inflate_init)>("isal_inflate_init"),
                           library.get<decltype(isal_inflate)>("isal_inflate")};
    }();
    return functions;
}

}  // namespace

struct Inflater::State : inflate_state {};

Inflater::Inflater(DataSource& input, const EntryInfo& info)
    : StreamDecoder(input, info), m_state(std::make_unique<State>())
{
    isal().inflateInit(m_state.get());
    m_state->crc_flag = ISAL_DEFLATE;  // raw deflate: the entry's CRC is checked above this layer
}

// Defined here because unique_ptr needs the complete State to delete it.
Inflater::~Inflater() = default;

StreamDecoder::Step Inflater::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool)
{
    inflate_state& state = *m_state;
    state.next_in = const_cast<uint8_t*>(in);
    // ISA-L counts in 32 bits, so larger buffers are cut to UINT_MAX. The step is measured from
    // the cut values, which leaves the rest for the caller to offer again.
    state.avail_in = static_cast<uint32_t>(std::min<size_t>(inSize, UINT_MAX));
    state.next_out = out;
    state.avail_out = static_cast<uint32_t>(std::min<size_t>(outSize, UINT_MAX));
    const uint32_t inBefore = state.avail_in;
    const uint32_t outBefore = state.avail_out;
    // Input used up or output full are no errors: the caller tells apart data that ends early.
    if (isal().inflate(&state) < 0)
        damaged("damaged compressed data");
    return {inBefore - state.avail_in, outBefore - state.avail_out, state.block_state == ISAL_BLOCK_FINISH};
}

}  // namespace zip
