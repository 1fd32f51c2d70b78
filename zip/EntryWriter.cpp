/*
 * Builds one ZIP entry on an ArchiveOutput. The constructor settles method, flags and version and
 * writes the local header; content then comes in by one of three ways: streamed through write, as
 * a single block through writeAll, or already deflated through appendDeflated. All three end in
 * emit, which counts, encrypts and outputs the bytes. finish ends the deflate stream, adds the
 * cipher's trailer and has writeSizes store the CRC and sizes, so an entry is incomplete until it
 * has run. m_bBlockWritten keeps whole blocks and streamed data from mixing in one entry.
 */
#include "EntryWriter.h"

#include "AesExtraField.h"
#include "AesLayers.h"
#include "BlockCodec.h"
#include "ByteOrder.h"
#include "CZipException.h"
#include "TraditionalEncrypter.h"
#include "ZipFormat.h"

#include <zlib.h>

namespace zip {

namespace {
constexpr size_t blockSize = 256 * 1024;
constexpr int aesStrength256 = 3;
constexpr uint16_t versionNeededAes = 51;
}  // namespace

std::unique_ptr<EntryEncrypter> EntryWriter::makeCipher(const std::string& password, Encryption encryption,
                                                        uint16_t dosTime)
{
    if (encryption == Encryption::aes256)
        return AesLayers::encrypter(password, aesStrength256);
    // The check byte of a traditional header comes from the time, known before the CRC is.
    return std::make_unique<TraditionalEncrypter>(password, static_cast<uint8_t>(dosTime >> 8));
}

EntryWriter::EntryWriter(ArchiveOutput& output, EntryRecord record, int level, const std::string& password,
                         Encryption encryption, std::unique_ptr<EntryEncrypter> cipher)
    : m_output(output), m_record(std::move(record))
{
    EntryInfo& info = m_record.info;
    const bool directory = info.isDirectory();
    m_method = (level == 0 || directory) ? format::methodStored : format::methodDeflated;
    // The announced size is read here and then cleared, because the field later holds the size
    // really written. The choice cannot change afterwards: the local header either reserves room
    // for 64-bit sizes or does not.
    m_bZip64 = info.uncompressedSize >= zip64Announced;
    info.uncompressedSize = 0;
    // Of the caller's flags only the UTF-8 bit survives; encryption and descriptor bits are
    // decided below.
    info.flag = static_cast<uint16_t>(info.flag & format::flagUtf8);
    const bool encrypted = !password.empty() && !directory;
    const bool aes = encrypted && encryption == Encryption::aes256;
    if (encrypted) {
        info.flag |= format::flagEncrypted;
        m_encrypter = cipher ? std::move(cipher) : makeCipher(password, encryption, info.dosTime);
    }
    // The check byte of a traditional header comes from the time, known before the CRC is.
    if ((encrypted && !aes) || !output.canPatch())
        info.flag |= format::flagDataDescriptor;
    // An AES entry names the AES marker as its method in the header, and the real compression
    // method moves into the AES extra field.
    info.method = aes ? AesExtraField::methodAes : m_method;
    if (aes) {
        AesExtraField field;
        field.version = AesExtraField::ae2;
        field.strength = aesStrength256;
        field.method = m_method;
        m_record.appendCentralExtra(field.bytes());
        info.aesStrength = field.strength;
        info.aesVersion = static_cast<uint8_t>(field.version);
        info.aesMethod = field.method;
    }
    // AES comes first since its version, 51, is above the one ZIP64 needs. A stored, unencrypted
    // entry gets by with 10, meaning 1.0.
    if (aes)
        m_record.versionNeeded = versionNeededAes;
    else if (m_bZip64)
        m_record.versionNeeded = format::versionNeededZip64;
    else
        m_record.versionNeeded = (m_method == format::methodStored && !encrypted) ? 10 : format::versionNeededDefault;
    m_record.versionMadeBy = format::versionMadeByUnix;
    info.hostSystem = static_cast<uint8_t>(format::versionMadeByUnix >> 8);
    // The high byte keeps the host system and the low byte rises to the version needed, so an AES
    // entry has 51 there.
    if (m_record.versionNeeded > format::versionNeededDefault)
        m_record.versionMadeBy = static_cast<uint16_t>((format::versionMadeByUnix & 0xff00) | m_record.versionNeeded);
    m_iLevel = level < -1 || level > 9 ? Z_DEFAULT_COMPRESSION : level;
    writeLocalHeader();
}

void EntryWriter::writeLocalHeader()
{
    const EntryInfo& info = m_record.info;
    const std::string storedName = m_record.storedName();
    RecordBuilder extra;
    if (m_bZip64) {
        // Both sizes, filled in at the end.
        extra.put16(format::extraZip64);
        extra.put16(16);
        extra.put64(0);
        extra.put64(0);
    }
    // The ZIP64 field goes before the others so that its place is fixed: writeSizes finds it right
    // behind the name.
    extra.putBytes(m_record.centralExtra());
    std::string cipherHeader = m_encrypter ? m_encrypter->header() : std::string();
    m_output.keepTogether(format::localHeaderSize + storedName.size() + extra.size() + cipherHeader.size());
    // Read after keepTogether and before the first write, so that disk and offset are those where
    // the signature lands.
    m_record.diskStart = m_output.disk();
    m_record.localHeaderOffset = m_output.position();

    // In a ZIP64 entry these fields hold 0xffffffff for good, which sends readers to the 64-bit
    // sizes in the extra field.
    const uint32_t sizes = m_bZip64 ? 0xffffffffu : 0;
    RecordBuilder h;
    h.put32(format::localHeaderSig);
    h.put16(m_record.versionNeeded);
    h.put16(info.flag);
    h.put16(info.method);
    h.put16(info.dosTime);
    h.put16(info.dosDate);
    h.put32(0);  // CRC and sizes: filled in at the end
    h.put32(sizes);
    h.put32(sizes);
    h.put16(static_cast<uint32_t>(storedName.size()));
    h.put16(static_cast<uint32_t>(extra.size()));
    h.putBytes(storedName);
    h.putBytes(extra.bytes());
    m_output.write(h.data(), h.size());
    // The cipher's header counts towards the compressed size but must not pass through encrypt,
    // hence emitRaw.
    emitRaw(cipherHeader);
}

void EntryWriter::startDeflate()
{
    m_zstream = std::make_unique<z_stream_s>();
    // Negative window bits give a raw deflate stream without zlib's own header and checksum, as
    // ZIP requires.
    if (deflateInit2(m_zstream.get(), m_iLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // Dropped before raising, so that m_zstream is set only while there is a stream for the
        // destructor to end.
        m_zstream.reset();
        raise(ZipCause::generic, "deflate cannot start");
    }
}

bool EntryWriter::deflating() const
{
    return m_method == format::methodDeflated;
}

void EntryWriter::checkSize(uint64_t size) const
{
    if (!m_bZip64 && size > format::max32)
        raise(ZipCause::tooLarge, "entry beyond 4 GiB that was not announced as large: ", m_record.info.name);
}

void EntryWriter::writeAll(const uint8_t* data, size_t size)
{
    // Only a first and small enough content can go as one block; anything else is streamed.
    if (m_written != 0 || m_zstream || m_bBlockWritten || size > BlockCodec::maxBlock) {
        write(data, size);
        return;
    }
    m_written = size;
    m_crc = BlockCodec::crc32(0, data, size);
    // From here on write refuses more data, and finish adds no end of stream, since the block
    // brings its own.
    m_bBlockWritten = true;
    if (!deflating()) {
        m_buffer.assign(data, data + size);
    } else {
        BlockCodec::compress(m_iLevel, data, size, m_buffer);
    }
    emit(m_buffer.data(), m_buffer.size());
}

EntryWriter::~EntryWriter()
{
    if (m_zstream)
        deflateEnd(m_zstream.get());
}

void EntryWriter::emitRaw(const std::string& bytes)
{
    if (bytes.empty())
        return;
    m_compressed += bytes.size();
    m_output.write(bytes.data(), bytes.size());
}

// Encrypts in place, so the caller's buffer is overwritten. The size check comes before the
// output, which never receives the bytes that would pass the limit.
void EntryWriter::emit(uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    m_compressed += size;
    checkSize(m_compressed);
    if (m_encrypter)
        m_encrypter->encrypt(data, size);
    m_output.write(data, size);
}

void EntryWriter::appendDeflated(RawBuffer& piece, uint32_t crc, uint64_t size)
{
    if (m_zstream || !deflating() || (m_written != 0 && !m_bBlockWritten))
        raise(ZipCause::badState, "deflated data for an entry streamed or stored");
    checkSize(m_written + size);
    // The CRC of the joined data is computed from the two CRCs and the length of the second piece,
    // without seeing the data again.
    m_crc = m_written == 0 ? crc : BlockCodec::crc32Combine(m_crc, crc, size);
    m_written += size;
    m_bBlockWritten = true;
    emit(piece.data(), piece.size());
}

void EntryWriter::deflateBlock(const uint8_t* data, size_t size, int flush)
{
    z_stream_s& zs = *m_zstream;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    // A full output buffer may mean that deflate holds more, so the loop runs until a call leaves
    // room. If the last output filled the buffer exactly, the extra call yields nothing and emit
    // ignores it.
    do {
        zs.next_out = m_buffer.data();
        zs.avail_out = static_cast<uInt>(m_buffer.size());
        const int status = deflate(&zs, flush);
        if (status == Z_STREAM_ERROR)
            raise(ZipCause::generic, "deflate failed");
        emit(m_buffer.data(), m_buffer.size() - zs.avail_out);
    } while (zs.avail_out == 0 || zs.avail_in > 0);
}

void EntryWriter::write(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    if (m_bBlockWritten)
        raise(ZipCause::badState, "the entry was written as one block");
    m_written += size;
    checkSize(m_written);
    m_crc = BlockCodec::crc32(m_crc, data, size);
    if (m_buffer.size() < blockSize)
        m_buffer.resize(blockSize);
    if (deflating()) {
        if (!m_zstream)
            startDeflate();
        // A write of 600 KiB goes in as 256, 256 and 88 KiB, which also keeps each size within
        // zlib's uInt.
        for (size_t done = 0; done < size; done += blockSize)
            deflateBlock(data + done, std::min(blockSize, size - done), Z_NO_FLUSH);
        return;
    }
    for (size_t done = 0; done < size; done += blockSize) {
        const size_t n = std::min(blockSize, size - done);
        // Copied because emit encrypts in place and the caller's data is const.
        std::copy(data + done, data + done + n, m_buffer.begin());
        emit(m_buffer.data(), n);
    }
}

EntryRecord EntryWriter::finish()
{
    // An entry without content gets here with no stream; it still needs a valid empty one, so it
    // is started just to be ended.
    if (deflating() && !m_bBlockWritten) {
        if (!m_zstream)
            startDeflate();
        if (m_buffer.size() < blockSize)
            m_buffer.resize(blockSize);
        deflateBlock(nullptr, 0, Z_FINISH);
    }
    if (m_encrypter)
        emitRaw(m_encrypter->trailer());
    EntryInfo& info = m_record.info;
    // AE-2 leaves the CRC out: the authentication code stands for it.
    info.crc = info.isAes() ? 0 : m_crc;
    info.compressedSize = m_compressed;
    info.uncompressedSize = m_written;
    writeSizes();
    return m_record;
}

void EntryWriter::writeSizes()
{
    const EntryInfo& info = m_record.info;
    RecordBuilder sizes;
    sizes.put32(info.crc);
    if ((info.flag & format::flagDataDescriptor) != 0) {
        if (m_bZip64) {
            // The descriptor has the compressed size first, whereas the ZIP64 field of the local
            // header has the uncompressed size first.
            sizes.put64(m_compressed);
            sizes.put64(m_written);
        } else {
            sizes.put32(static_cast<uint32_t>(m_compressed));
            sizes.put32(static_cast<uint32_t>(m_written));
        }
        RecordBuilder descriptor;
        descriptor.put32(format::dataDescriptorSig);
        descriptor.putBytes(sizes.bytes());
        m_output.keepTogether(descriptor.size());
        m_output.write(descriptor.data(), descriptor.size());
        return;
    }
    if (!m_bZip64) {
        sizes.put32(static_cast<uint32_t>(m_compressed));
        sizes.put32(static_cast<uint32_t>(m_written));
        // The CRC lies 14 bytes into the header: 4 for the signature and 2 each for version, flag,
        // method, time and date. The two sizes follow it directly.
        m_output.patch(m_record.localHeaderOffset + 14, sizes.data(), sizes.size());
        return;
    }
    m_output.patch(m_record.localHeaderOffset + 14, sizes.data(), sizes.size());
    RecordBuilder wide;
    wide.put64(m_written);
    wide.put64(m_compressed);
    // Skips the fixed header, the name and the 4 bytes of the ZIP64 field's id and length, landing
    // on its first size.
    m_output.patch(m_record.localHeaderOffset + format::localHeaderSize + m_record.storedNameSize() + 4, wide.data(),
                   wide.size());
}

}  // namespace zip
