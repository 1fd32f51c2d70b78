#pragma once

#include <QString>

#include <cstdint>

// How the list shows an entry's size, date, saving and attributes.
namespace CFormatoRighe {

QString Dimensione(std::uint64_t nByte);
// "%d/%m/%Y, %X" from a DOS date and time.
QString Data(std::uint16_t nDataDos, std::uint16_t nOraDos);
// 100 - compressed * 100 / uncompressed, 100 for an empty entry; wide enough for any size.
std::int64_t Risparmio(std::uint64_t nCompresso, std::uint64_t nOriginale);
QString Percentuale(std::uint64_t nCompresso, std::uint64_t nOriginale);
// "r", "a", "h", "s" from the low byte, "-" for each bit that is clear.
QString Attributi(std::uint32_t nAttributiEsterni);

}  // namespace CFormatoRighe
