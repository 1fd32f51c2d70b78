#pragma once

#include "CElementoLista.h"
#include "CRigheLista.h"

#include <QList>

#include <cstdint>

// The list's sort: fourteen keys (each column ascending or descending), folder rows kept in
// front, and the comparison each column uses.
class COrdinaRighe {
public:
    static int Chiave(int nColonna, bool bCrescente) { return nColonna * 2 + (bCrescente ? 0 : 1); }
    static int Colonna(int nChiave) { return nChiave / 2; }
    static bool Crescente(int nChiave) { return nChiave % 2 == 0; }

    // The sort key after a click on a column, given the current key; bCrescente carries the
    // direction over to a new column and follows every change.
    static int NuovaChiave(int nChiave, int nColonna, bool& bCrescente);

    // Sorts by the key; the first nCartelle rows are the folder rows. By name both groups are
    // sorted apart, by any other column only the file rows.
    static void Ordina(CRigheLista& righe, int nCartelle, int nChiave);

    // Negative, zero or positive, ascending order of the column.
    static int Confronta(const CElementoLista& a, const CElementoLista& b, int nColonna);

    // The value of the text's leading digits, with an optional sign ("45%" gives 45).
    static std::int64_t Numero(const QString& strTesto);
    // The time of a "%d/%m/%Y, %X" text as one comparable number (YYYYMMDDhhmmss).
    static std::int64_t Momento(const QString& strData);
    // The text the column shows.
    static QString Campo(const CElementoLista& riga, int nColonna);
    // The text of a column sorted as text (name, type, attributes, comment), as the row holds it.
    static const QString& Testo(const CElementoLista& riga, int nColonna);
    // The number a column sorted as a number (size, date, saving) compares by.
    static std::int64_t Valore(const CElementoLista& riga, int nColonna);
    // The same for a file row's numbers.
    static std::int64_t Valore(std::uint64_t nDimensione, std::uint64_t nCompresso, std::uint16_t nDataDos,
                               std::uint16_t nOraDos, int nColonna);

private:
    // Sorts the rows nDa to nA, both included.
    static void OrdinaTratto(CRigheLista& righe, qsizetype nDa, qsizetype nA, int nColonna, bool bCrescente);
};
