#pragma once

#include "ArchiveOutput.h"
#include "Encryption.h"
#include "EntryEncrypter.h"
#include "EntryRecord.h"
#include "RawBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct z_stream_s;

namespace zip {

// Writes one new entry: the local header, then the data compressed (level 0 stores it) and
// encrypted when a password is given, then the sizes and CRC, in the header when the output can
// be patched, otherwise in a data descriptor. An entry announced as large (the record's
// uncompressed size, as the caller expects it) gets ZIP64 sizes in its local header; one that
// was not announced cannot grow past 4 GiB (tooLarge).
class EntryWriter {
public:
    // record: rawName, flag bit 11, times, attributes, comment and the expected size filled in by
    // the caller. cipher: for an encrypted entry, its cipher made elsewhere (see makeCipher) in
    // place of one made here; it encrypts what is written, unless it is sealed (see
    // ParallelCompressor), standing for data encrypted already.
    EntryWriter(ArchiveOutput& output, EntryRecord record, int level, const std::string& password,
                Encryption encryption = Encryption::traditional, std::unique_ptr<EntryEncrypter> cipher = {});
    ~EntryWriter();
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

    void write(const uint8_t* data, size_t size);
    // The whole content in one call: compressed as one block when it is small enough.
    void writeAll(const uint8_t* data, size_t size);
    // The content already deflated, piece by piece: the pieces of one deflate stream in order,
    // each with the CRC and size of the data it holds; the last one ends the stream.
    void appendDeflated(RawBuffer& piece, uint32_t crc, uint64_t size);
    // Completes the entry and returns its central directory record.
    EntryRecord finish();

    // The cipher of an entry encrypted with password: made in entry order, it draws the entry's
    // salt or header bytes; an AES cipher derives its keys only when first used.
    static std::unique_ptr<EntryEncrypter> makeCipher(const std::string& password, Encryption encryption,
                                                      uint16_t dosTime);

    uint32_t startDisk() const { return m_record.diskStart; }
    uint64_t startPosition() const { return m_record.localHeaderOffset; }

    // Above this announced size an entry gets ZIP64 sizes in its local header: the margin covers
    // what compression and encryption may add.
    static constexpr uint64_t zip64Announced = 0xff000000u;

private:
    void writeLocalHeader();
    void emit(uint8_t* data, size_t size);
    void emitRaw(const std::string& bytes);
    void deflateBlock(const uint8_t* data, size_t size, int flush);
    void startDeflate();
    bool deflating() const;
    void checkSize(uint64_t size) const;
    void writeSizes();

    ArchiveOutput& m_output;
    EntryRecord m_record;
    std::unique_ptr<EntryEncrypter> m_encrypter;
    std::unique_ptr<z_stream_s> m_zstream;
    std::vector<uint8_t> m_buffer;
    int m_iLevel = -1;
    bool m_bBlockWritten = false;
    bool m_bZip64 = false;
    uint16_t m_method = 0;  // the compression method, also inside AES
    uint32_t m_crc = 0;
    uint64_t m_written = 0;
    uint64_t m_compressed = 0;
};

}  // namespace zip
