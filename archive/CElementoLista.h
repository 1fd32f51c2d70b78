#pragma once

#include <QString>

#include <cstdint>

// One row of the archive list as the commands see it, with the entry index, -1 for a folder
// row: the texts of the name, type and comment columns, and the numbers the size, date, saving
// and attribute columns are formatted from when they are shown. The list itself holds its rows
// more compactly (CRigheLista) and makes one of these when asked.
class CElementoLista {
public:
    bool IsCartella() const { return m_nIndice == -1; }

    // The texts of those columns; empty for a folder row.
    QString Dimensione() const;
    QString Data() const;
    QString Percentuale() const;
    const QString& Attributi() const;
    // The attribute letters show four bits (read-only, hidden, system, archive), so sixteen texts
    // serve every row: the bits as a number below nCombinazioniBit, and its letters.
    static constexpr std::uint32_t nCombinazioniBit = 16;
    static std::uint32_t BitMostrati(std::uint32_t nAttributi);
    static const QString& Lettere(std::uint32_t nBit);

    QString m_strNome;
    QString m_strTipo;
    QString m_strCommento;
    std::uint64_t m_nDimensione = 0;  // the entry's size
    std::uint64_t m_nCompresso = 0;   // its size as stored
    std::uint32_t m_nAttributi = 0;   // external attributes
    std::uint16_t m_nDataDos = 0;     // MS-DOS date and time
    std::uint16_t m_nOraDos = 0;
    int m_nIndice = 0;
};
