/*
 * Reads one entry by stacking layers: a cursor on the archive, a window limited to the compressed
 * size, a decrypter if the entry is encrypted and a decoder if it is compressed. The constructor
 * builds the stack from the bottom up, and stream() pulls chunks from the top, checks them against
 * the central directory's size and CRC and hands them to the sink. The layers cannot be rewound,
 * so a reader serves one stream() call.
 */
#include "EntryReader.h"

#include "AesLayers.h"
#include "BlockCodec.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "CompressionMethod.h"
#include "TraditionalDecrypter.h"
#include "ZipFormat.h"

namespace zip {

// Keeps a reference to record, which must outlive the reader.
EntryReader::EntryReader(ArchiveInput& input, const EntryRecord& record, const std::string& password)
    : m_cursor(input, record.diskStart, record.localHeaderOffset), m_record(record)
{
    const EntryInfo& info = record.info;
    if ((info.flag & format::flagStrongEncryption) != 0)
        raise(ZipCause::unsupported, "strong encryption is not supported: ", info.name);
    if (!CompressionMethod::isReadable(info.compression()))
        raise(ZipCause::unsupported, "compression method " + std::to_string(info.compression()) + ": " + info.name);

    uint8_t header[format::localHeaderSize];
    m_cursor.readExact(header, sizeof header);
    if (get32(header) != format::localHeaderSig)
        raise(ZipCause::badArchive, "no local header for ", info.name);
    // The name and extra field lengths come from the local header, as its extra field may differ
    // from the central one. Lengths of 8 and 28 skip 36 bytes, and the window must start right
    // there.
    m_cursor.skip(static_cast<uint64_t>(get16(header + 26)) + get16(header + 28));
    m_window.emplace(m_cursor, info.compressedSize);
    m_plain = &*m_window;
    if (info.isEncrypted())
        openDecrypter(get16(header + 6), get16(header + 10), password);
    m_decoder = CompressionMethod::makeDecoder(*m_plain, info);
}

EntryReader::~EntryReader() = default;

void EntryReader::openDecrypter(uint16_t localFlag, uint16_t localTime, const std::string& password)
{
    const EntryInfo& info = m_record.info;
    if (info.isAes()) {
        m_decrypter = AesLayers::decrypter(*m_window, info, password);
    } else {
        // The check byte comes from the time when the CRC was not known before the data.
        const bool fromTime = ((localFlag | info.flag) & format::flagDataDescriptor) != 0;
        // A local time of 0x6A3C gives 0x6A; a CRC of 0x12345678 gives 0x12.
        const auto check = static_cast<uint8_t>(fromTime ? (localTime >> 8) : (info.crc >> 24));
        m_decrypter = std::make_unique<TraditionalDecrypter>(*m_window, info, password, check);
    }
    m_plain = m_decrypter.get();
}

void EntryReader::stream(const DataSink& sink)
{
    const EntryInfo& info = m_record.info;
    // Without a decoder the sizes must agree, so a mismatch is found before the sink gets
    // anything. What is left is measured after the decrypter was set up.
    if (!m_decoder && m_window->left() != info.uncompressedSize)
        raise(ZipCause::badArchive, "stored entry with two different sizes: ", info.name);
    DataSource& output = m_decoder ? *m_decoder : *m_plain;
    uint32_t crc = 0;
    uint64_t produced = 0;
    for (std::span<uint8_t> chunk = output.next(); !chunk.empty(); chunk = output.next()) {
        produced += chunk.size();
        // Checked before the sink is called, so the excess never reaches it.
        if (produced > info.uncompressedSize)
            raise(ZipCause::badCrc, "more data than declared in ", info.name);
        crc = BlockCodec::crc32(crc, chunk.data(), chunk.size());
        sink(chunk.data(), chunk.size());
    }
    // What follows the compressed stream still passes the decrypter, which checks its end.
    if (m_decrypter && m_decoder)
        while (!m_plain->next().empty()) {
        }
    if (produced != info.uncompressedSize)
        raise(ZipCause::badCrc, "less data than declared in ", info.name);
    // AE-2 leaves the CRC out; its authentication code stands for it.
    const bool checkCrc = !info.isAes() || info.aesVersion != 2;
    // The CRC is known only at the end, when the sink already has the data; a caller must not rely
    // on that data until stream() returns.
    if (checkCrc && crc != info.crc)
        raise(ZipCause::badCrc, "CRC error in ", info.name);
}

}  // namespace zip
