#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

// Builds archives byte by byte, so tests can make the odd and the hostile ones no tool writes.
class RawZipBuilder {
public:
    struct Entry {
        QByteArray name;
        QByteArray content;  // uncompressed
        bool deflate = false;
        std::optional<uint16_t> method;  // with compressed: the method of data compressed elsewhere
        QByteArray compressed;
        uint16_t flag = 0;
        QByteArray extra;         // local and central extra field
        bool descriptor = false;  // sizes and CRC after the data instead of in the local header
        bool descriptorSignature = true;
        std::optional<uint32_t> crc;               // overrides the true CRC
        std::optional<uint32_t> uncompressedSize;  // overrides the true sizes in the central record
        std::optional<uint32_t> compressedSize;
        std::optional<uint32_t> localOffset;
        uint32_t externalAttributes = 0;
        uint16_t versionMadeBy = 20;
    };

    void add(const Entry& entry) { m_entries.append(entry); }
    QByteArray build(const QByteArray& comment = {}, std::optional<uint16_t> countOverride = {},
                     std::optional<uint32_t> directorySizeOverride = {}) const;

    static QByteArray rawDeflate(const QByteArray& data);

private:
    QList<Entry> m_entries;
};
