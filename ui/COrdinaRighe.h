#pragma once

#include "CElementoLista.h"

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
    static void Ordina(QList<CElementoLista>& aRighe, int nCartelle, int nChiave);

    // Negative, zero or positive, ascending order of the column.
    static int Confronta(const CElementoLista& a, const CElementoLista& b, int nColonna);

    // The value of the text's leading digits, with an optional sign ("45%" gives 45).
    static std::int64_t Numero(const QString& strTesto);
    // The time of a "%d/%m/%Y, %X" text as one comparable number (YYYYMMDDhhmmss).
    static std::int64_t Momento(const QString& strData);
    static const QString& Campo(const CElementoLista& riga, int nColonna);

private:
    // Sorts the rows nDa to nA, both included.
    static void OrdinaTratto(QList<CElementoLista>& aRighe, qsizetype nDa, qsizetype nA, int nColonna, bool bCrescente);
};
