/*
 * Holds the constants for reading and writing ZIP records. Numbers are stored low byte first, so
 * 0x04034b50 appears in an archive as 50 4b 03 04. The sizes cover the fixed part of a record,
 * without names, extra fields or comments.
 */
#pragma once

#include <cstdint>

// Signatures, record sizes and limits of the .ZIP format.
namespace zip::format {

constexpr uint32_t localHeaderSig = 0x04034b50;
constexpr uint32_t centralHeaderSig = 0x02014b50;
constexpr uint32_t endRecordSig = 0x06054b50;
constexpr uint32_t zip64EndRecordSig = 0x06064b50;
constexpr uint32_t zip64LocatorSig = 0x07064b50;
constexpr uint32_t dataDescriptorSig = 0x08074b50;
// Same value as dataDescriptorSig, so the place decides: at the start of the first volume it marks
// a spanned set.
constexpr uint32_t spanningSig = 0x08074b50;
constexpr uint32_t spanningMarkerSig = 0x30304b50;  // "PK00": a span set that fitted on one disk

constexpr uint32_t localHeaderSize = 30;
constexpr uint32_t centralHeaderSize = 46;
constexpr uint32_t endRecordSize = 22;
constexpr uint32_t zip64EndRecordSize = 56;
constexpr uint32_t zip64LocatorSize = 20;
constexpr uint32_t maxCommentSize = 0xffff;
// 22 + 65535 = 65557 bytes from the end are enough to find the end record behind the longest
// comment.
constexpr uint32_t maxEndRecordSearch = endRecordSize + maxCommentSize;

constexpr uint16_t extraZip64 = 0x0001;
constexpr uint16_t extraUnicodePath = 0x7075;

constexpr uint16_t flagEncrypted = 0x0001;
constexpr uint16_t flagDataDescriptor = 0x0008;
constexpr uint16_t flagStrongEncryption = 0x0040;
constexpr uint16_t flagUtf8 = 0x0800;

constexpr uint16_t methodStored = 0;
constexpr uint16_t methodDeflated = 8;

constexpr uint16_t versionMadeByUnix = (3 << 8) | 20;  // host Unix, format version 2.0
constexpr uint16_t versionNeededDefault = 20;
constexpr uint16_t versionNeededZip64 = 45;

constexpr uint32_t maxEntries = 0xffff;
constexpr uint64_t max32 = 0xffffffffULL;

constexpr uint32_t encryptionHeaderSize = 12;

}  // namespace zip::format
