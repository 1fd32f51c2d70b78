/*
 * Writes zip archives field by field from a list of entries, with zlib used only for the CRC and
 * the compression. One pass over the entries appends local header, data and optional descriptor to
 * the output and collects the matching central records aside; these follow after the last entry,
 * then the end record. Values are derived from the entry unless it overrides them, and nothing is
 * checked for consistency, so a test can describe an archive that contradicts itself.
 */
#include "RawZipBuilder.h"

#include <zlib.h>

namespace {
// Low byte first, as zip requires: 0x5a21 is written as 21 5a. Higher bits are dropped, so a
// length of 65536 would be written as 0.
void put16(QByteArray& b, uint32_t v)
{
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}
// Low half first: 0x04034b50 comes out as 50 4b 03 04, the letters PK and then 3 and 4.
void put32(QByteArray& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
}  // namespace

QByteArray RawZipBuilder::rawDeflate(const QByteArray& data)
{
    // The negative window size asks zlib for a bare deflate stream without its header and
    // checksum, the form zip method 8 holds.
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case, so a single call with Z_FINISH can complete the stream;
    // the buffer is then cut to the real length.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QByteArray RawZipBuilder::build(const QByteArray& comment, std::optional<uint16_t> countOverride,
                                std::optional<uint32_t> directorySizeOverride) const
{
    QByteArray out;
    QByteArray central;
    for (const Entry& e : m_entries) {
        // A given method wins: the bytes in compressed go in as they are and the deflate flag is
        // ignored. The CRC and the uncompressed size still come from content, so the caller fills
        // in both or overrides them.
        const QByteArray stored = e.method ? e.compressed : e.deflate ? rawDeflate(e.content) : e.content;
        const uint32_t crc = e.crc.value_or(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(e.content.size()))));
        // Taken before the header is appended, so it is where this entry starts.
        const auto offset = static_cast<uint32_t>(out.size());
        // Bit 3 tells readers that CRC and sizes follow the data, which is why the local header
        // then holds zeros for them.
        const uint16_t flag = static_cast<uint16_t>(e.flag | (e.descriptor ? 8 : 0));
        const uint16_t method = e.method.value_or(e.deflate ? 8 : 0);
        const uint32_t csize = e.compressedSize.value_or(static_cast<uint32_t>(stored.size()));
        const uint32_t usize = e.uncompressedSize.value_or(static_cast<uint32_t>(e.content.size()));
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flag);
        put16(out, method);
        put16(out, 0x6000);  // 12:00
        put16(out, 0x5a21);  // 2025-01-01
        put32(out, e.descriptor ? 0 : crc);
        put32(out, e.descriptor ? 0 : csize);
        put32(out, e.descriptor ? 0 : usize);
        put16(out, static_cast<uint32_t>(e.name.size()));
        put16(out, static_cast<uint32_t>(e.extra.size()));
        out += e.name;
        out += e.extra;
        out += stored;
        // The signature is optional in the format, so both forms can be made.
        if (e.descriptor) {
            if (e.descriptorSignature)
                put32(out, 0x08074b50);
            put32(out, crc);
            put32(out, csize);
            put32(out, usize);
        }
        put32(central, 0x02014b50);
        put16(central, e.versionMadeBy);
        put16(central, 20);
        put16(central, flag);
        put16(central, method);
        put16(central, 0x6000);
        put16(central, 0x5a21);
        put32(central, crc);
        put32(central, csize);
        put32(central, usize);
        put16(central, static_cast<uint32_t>(e.name.size()));
        put16(central, static_cast<uint32_t>(e.extra.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.externalAttributes);
        put32(central, e.localOffset.value_or(offset));
        central += e.name;
        central += e.extra;
    }
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    out += central;
    const uint16_t count = countOverride.value_or(static_cast<uint16_t>(m_entries.size()));
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, directorySizeOverride.value_or(static_cast<uint32_t>(central.size())));
    put32(out, directoryOffset);
    put16(out, static_cast<uint32_t>(comment.size()));
    out += comment;
    return out;
}
