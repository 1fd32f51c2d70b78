/*
 * Sorts the list by permuting the vector of places that righe.Ordine() hands out; the row data
 * stay where they are. Ordina splits the key into column and direction and passes up to two ranges
 * to OrdinaTratto, which builds a CConfrontoRighe for the column and runs Quicksort with a sign
 * for the direction. The comparer turns shared texts into integer ranks beforehand, so ordering by
 * them is an integer comparison. Several threads may read it at once, so the rows and the size of
 * the place vector must not change while a sort runs.
 */
#include "COrdinaRighe.h"

#include "CFormatoRighe.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Keys are column * 2, plus 1 when descending. With key 6 (column 3 ascending) a click on column 3
// gives 7 and clears bCrescente; the next click gives 6 again. A click on column 1 while
// bCrescente is false gives 3, so the new column starts descending.
int COrdinaRighe::NuovaChiave(int nChiave, int nColonna, bool& bCrescente)
{
    if (nChiave == Chiave(nColonna, true)) {
        bCrescente = false;
        return Chiave(nColonna, false);
    }
    if (nChiave == Chiave(nColonna, false)) {
        bCrescente = true;
        return Chiave(nColonna, true);
    }
    return Chiave(nColonna, bCrescente);
}

QString COrdinaRighe::Campo(const CElementoLista& riga, int nColonna)
{
    switch (nColonna) {
    case 2:
        return riga.Dimensione();
    case 3:
        return riga.Data();
    case 4:
        return riga.Percentuale();
    default:
        return Testo(riga, nColonna);
    }
}

// Returns a reference into the row, so it must not be used after the row is gone. Columns without
// a case of their own fall back to the name.
const QString& COrdinaRighe::Testo(const CElementoLista& riga, int nColonna)
{
    switch (nColonna) {
    case 1:
        return riga.m_strTipo;
    case 5:
        return riga.Attributi();
    case 6:
        return riga.m_strCommento;
    default:
        return riga.m_strNome;
    }
}

std::int64_t COrdinaRighe::Valore(const CElementoLista& riga, int nColonna)
{
    // Folder rows count as 0 in each numeric column; CConfrontoRighe::Chiave repeats this rule for
    // rows read by place.
    if (riga.IsCartella())
        return 0;
    return Valore(riga.m_nDimensione, riga.m_nCompresso, riga.m_nDataDos, riga.m_nOraDos, nColonna);
}

std::int64_t COrdinaRighe::Valore(std::uint64_t nDimensione, std::uint64_t nCompresso, std::uint16_t nDataDos,
                                  std::uint16_t nOraDos, int nColonna)
{
    // The number the shown text reads as, worked out without the text wherever the two agree:
    // numbers of fewer than 19 digits, and every MS-DOS time, whose fields are all below 100.
    constexpr std::int64_t kCifreEsatte = 1'000'000'000'000'000'000;
    switch (nColonna) {
    case 2:
        if (nDimensione < static_cast<std::uint64_t>(kCifreEsatte))
            return static_cast<std::int64_t>(nDimensione);
        return Numero(CFormatoRighe::Dimensione(nDimensione));
    case 3: {
        // The date packs the years since 1980 in the top 7 bits, then 4 bits of month and 5 of
        // day; the time packs 5 bits of hour, 6 of minute and 5 of seconds halved. Date 0x5A21
        // with time 0x6000 gives 20250101120000, the same form Momento builds from a text.
        const std::int64_t nAnno = 1980 + (nDataDos >> 9), nMese = (nDataDos >> 5) & 0x0f;
        const std::int64_t nGiorno = nDataDos & 0x1f, nOra = nOraDos >> 11;
        const std::int64_t nMinuto = (nOraDos >> 5) & 0x3f, nSecondo = (nOraDos & 0x1f) * 2;
        return ((((nAnno * 100 + nMese) * 100 + nGiorno) * 100 + nOra) * 100 + nMinuto) * 100 + nSecondo;
    }
    default: {
        // The saving can be negative, so the range is checked on both sides before the number is
        // used without its text.
        const std::int64_t nRisparmio = CFormatoRighe::Risparmio(nCompresso, nDimensione);
        if (nRisparmio > -kCifreEsatte && nRisparmio < kCifreEsatte)
            return nRisparmio;
        return Numero(CFormatoRighe::Percentuale(nCompresso, nDimensione));
    }
    }
}

// Skips leading spaces, takes one optional sign and stops at the first character that is not a
// digit: " -12%" gives -12, and a text without leading digits gives 0.
std::int64_t COrdinaRighe::Numero(const QString& strTesto)
{
    qsizetype i = 0;
    const qsizetype n = strTesto.size();
    while (i < n && strTesto.at(i).isSpace())
        ++i;
    bool bNegativo = false;
    if (i < n && (strTesto.at(i) == QLatin1Char('-') || strTesto.at(i) == QLatin1Char('+'))) {
        bNegativo = strTesto.at(i) == QLatin1Char('-');
        ++i;
    }
    std::int64_t nValore = 0;
    for (; i < n; ++i) {
        const char16_t c = strTesto.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Sizes are 64-bit at most; anything longer saturates instead of wrapping.
        if (nValore > (INT64_MAX - 9) / 10)
            break;
        nValore = nValore * 10 + (c - u'0');
    }
    return bNegativo ? -nValore : nValore;
}

// Reads the digits at fixed positions, so the separators themselves are not checked: "05/03/2024,
// 14:07:30" gives 20240305140730. A missing or non-digit character counts as 0, so an empty text
// gives 0 and sorts first.
std::int64_t COrdinaRighe::Momento(const QString& strData)
{
    const auto cifre = [&strData](qsizetype nDa, qsizetype nQuante) {
        std::int64_t nValore = 0;
        for (qsizetype i = nDa; i < nDa + nQuante; ++i) {
            const char16_t c = i < strData.size() ? strData.at(i).unicode() : u'0';
            nValore = nValore * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
        }
        return nValore;
    };
    // dd/mm/yyyy, hh:mm:ss
    const std::int64_t nGiorno = cifre(0, 2), nMese = cifre(3, 2), nAnno = cifre(6, 4);
    const std::int64_t nOra = cifre(12, 2), nMinuto = cifre(15, 2), nSecondo = cifre(18, 2);
    return ((((nAnno * 100 + nMese) * 100 + nGiorno) * 100 + nOra) * 100 + nMinuto) * 100 + nSecondo;
}

int COrdinaRighe::Confronta(const CElementoLista& a, const CElementoLista& b, int nColonna)
{
    // Sizes, dates and savings must go by value: as texts, "100" would come before "20".
    if (nColonna >= 2 && nColonna <= 4) {
        const std::int64_t nA = Valore(a, nColonna), nB = Valore(b, nColonna);
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    }
    return QString::compare(Testo(a, nColonna), Testo(b, nColonna), Qt::CaseInsensitive);
}

namespace {

char Minuscola(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Names compared as QString::compare without case does, byte by byte while both are ASCII: most
// names never need a text made for them.
int ConfrontaNomi(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // One non-ASCII byte in the common part sends the whole names to QString, because folding
        // case beyond A to Z needs real characters and not bytes.
        if (((a[i] | b[i]) & 0x80) != 0)
            return QString::compare(CRigheLista::Utf8(a), CRigheLista::Utf8(b), Qt::CaseInsensitive);
        const char ca = Minuscola(a[i]), cb = Minuscola(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The common parts are equal without case, so the shorter name goes first: "Docs" comes before
    // "docs.txt".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Ranks of texts in the order the column sorts them; texts equal without case rank alike.
std::vector<std::int64_t> Ranghi(const QList<QString>& aTesti)
{
    // Folding each text once lets the sort below use plain comparisons. The texts "b", "A", "a"
    // fold to "b", "a", "a" and get the ranks 1, 0, 0; the result is indexed by the text's
    // original position.
    QList<QString> aPiegati;
    aPiegati.reserve(aTesti.size());
    for (const QString& strTesto : aTesti)
        aPiegati.append(strTesto.toCaseFolded());
    std::vector<qsizetype> aOrdine(static_cast<std::size_t>(aPiegati.size()));
    for (std::size_t k = 0; k < aOrdine.size(); ++k)
        aOrdine[k] = static_cast<qsizetype>(k);
    std::sort(aOrdine.begin(), aOrdine.end(),
              [&](qsizetype a, qsizetype b) { return aPiegati.at(a).compare(aPiegati.at(b)) < 0; });
    std::vector<std::int64_t> aRanghi(aOrdine.size());
    std::int64_t nRango = 0;
    for (std::size_t k = 0; k < aOrdine.size(); ++k) {
        if (k > 0 && aPiegati.at(aOrdine[k - 1]).compare(aPiegati.at(aOrdine[k])) != 0)
            ++nRango;
        aRanghi[static_cast<std::size_t>(aOrdine[k])] = nRango;
    }
    return aRanghi;
}

// How two rows of the list compare by one column, by their places: numbers as numbers, shared
// texts (types, comments, attribute letters) by the rank of their text, names by their bytes.
class CConfrontoRighe {
public:
    // Ranks are worked out once here for columns 1, 5 and 6; for the others m_aRanghi stays empty.
    // The rows are kept by reference and must outlive the comparer, and a text added to them
    // afterwards would have no rank.
    CConfrontoRighe(const CRigheLista& righe, int nColonna) : m_righe(righe), m_nColonna(nColonna)
    {
        if (nColonna == 1 || nColonna == 6) {
            QList<QString> aTesti;
            for (qsizetype k = 0; k < righe.NumeroTesti(); ++k)
                aTesti.append(righe.Testo(static_cast<std::uint32_t>(k)));
            m_aRanghi = Ranghi(aTesti);
        } else if (nColonna == 5) {
            // The letter texts, and the folder rows' empty one last in the table.
            QList<QString> aLettere;
            // The position in this list is the index Bit() returns, so the combinations must be
            // added in ascending order, with the folder entry right after them at
            // nCombinazioniBit.
            for (std::uint32_t nBit = 0; nBit < CElementoLista::nCombinazioniBit; ++nBit)
                aLettere.append(CElementoLista::Lettere(nBit));
            aLettere.append(QString());
            m_aRanghi = Ranghi(aLettere);
        }
    }

    // Negative, zero or positive.
    int operator()(std::uint32_t a, std::uint32_t b) const
    {
        if (m_nColonna == 0)
            return ConfrontaNomi(m_righe.NomeDi(a), m_righe.NomeDi(b));
        const std::int64_t nA = Chiave(a), nB = Chiave(b);
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    }

    // Rows are swapped only when their keys differ; texts are told apart case-sensitively.
    bool Diverse(std::uint32_t a, std::uint32_t b) const
    {
        // Stricter than operator(): "A" and "a" compare as equal there but count as different
        // here, so Quicksort may still exchange them.
        switch (m_nColonna) {
        case 0:
            return m_righe.NomeDi(a) != m_righe.NomeDi(b);
        case 1:
        case 6: {
            const std::uint32_t nTestoA = Testo(a), nTestoB = Testo(b);
            // Two different text numbers may hold the same text, so the texts decide; equal
            // numbers spare that comparison.
            return nTestoA != nTestoB && m_righe.Testo(nTestoA) != m_righe.Testo(nTestoB);
        }
        default:
            return Chiave(a) != Chiave(b);
        }
    }

private:
    std::uint32_t Testo(std::uint32_t nPosto) const
    {
        const CRigheLista::Dati& dati = m_righe.DatiDi(nPosto);
        return m_nColonna == 1 ? dati.nTipo : dati.nCommento;
    }
    std::uint32_t Bit(std::uint32_t nPosto) const
    {
        const CRigheLista::Dati& dati = m_righe.DatiDi(nPosto);
        // An nIndice of -1 marks a folder row, whatever its attributes are.
        return dati.nIndice == -1 ? CElementoLista::nCombinazioniBit : CElementoLista::BitMostrati(dati.nAttributi);
    }
    std::int64_t Chiave(std::uint32_t nPosto) const
    {
        const CRigheLista::Dati& dati = m_righe.DatiDi(nPosto);
        switch (m_nColonna) {
        case 1:
        case 6:
            return m_aRanghi[Testo(nPosto)];
        case 5:
            return m_aRanghi[Bit(nPosto)];
        default:
            if (dati.nIndice == -1)
                return 0;
            return COrdinaRighe::Valore(dati.nDimensione, dati.nCompresso, dati.nDataDos, dati.nOraDos, m_nColonna);
        }
    }

    const CRigheLista& m_righe;
    int m_nColonna;
    std::vector<std::int64_t> m_aRanghi;
};

// Middle pivot, Hoare partition from both ends; the smaller side recursively, the larger one in
// the loop, so the stack stays shallow. While threads are left, the two sides of a large range
// are sorted at the same time: they never overlap.
void Quicksort(std::vector<std::uint32_t>& aOrdine, qsizetype nDa, qsizetype nA, const CConfrontoRighe& confronto,
               int nSegno, unsigned nFili)
{
    // Below this size a side is not worth a thread of its own; both sides must exceed it before
    // the range is split.
    constexpr qsizetype kTrattoParallelo = 16384;
    const auto posto = [&](qsizetype nPosizione) -> std::uint32_t& {
        return aOrdine[static_cast<std::size_t>(nPosizione)];
    };
    while (nDa < nA) {
        // The pivot is copied, not referenced, because the swaps below may move it to another
        // position.
        const std::uint32_t nPerno = posto(nDa + (nA - nDa) / 2);
        qsizetype i = nDa;
        // Positions are signed because j can end one below nDa, which is -1 for a range starting
        // at 0.
        qsizetype j = nA;
        while (i <= j) {
            // Both scans stop at rows equal to the pivot, which keeps them inside the range.
            // nSegno is -1 for descending order and reverses the comparison.
            while (nSegno * confronto(posto(i), nPerno) < 0)
                ++i;
            while (nSegno * confronto(posto(j), nPerno) > 0)
                --j;
            if (i <= j) {
                if (confronto.Diverse(posto(i), posto(j)))
                    std::swap(posto(i), posto(j));
                // Both ends move on even when nothing was swapped; otherwise two rows with equal
                // keys would keep the loop here forever.
                ++i;
                --j;
            }
        }
        if (nFili > 1 && std::min(j - nDa, nA - i) > kTrattoParallelo) {
            std::thread altro;
            try {
                // The threads left are shared out: of 4, the new thread may use 2 and this one 2;
                // of 3, they get 1 and 2. The vector and the comparer go by reference, since
                // std::thread would otherwise copy them.
                altro = std::thread(Quicksort, std::ref(aOrdine), nDa, j, std::cref(confronto), nSegno, nFili / 2);
            } catch (const std::system_error&) {
                Quicksort(aOrdine, nDa, j, confronto, nSegno, 1);  // no thread to be had
            }
            Quicksort(aOrdine, i, nA, confronto, nSegno, nFili - nFili / 2);
            // The thread works on the caller's vector and comparer, so it must end before this
            // returns. It is not joinable when it could not be started and the left side was
            // sorted above.
            if (altro.joinable())
                altro.join();
            return;
        }
        if (j - nDa < nA - i) {
            if (nDa < j)
                Quicksort(aOrdine, nDa, j, confronto, nSegno, nFili);
            nDa = i;
        } else {
            if (i < nA)
                Quicksort(aOrdine, i, nA, confronto, nSegno, nFili);
            nA = j;
        }
    }
}

}  // namespace

void COrdinaRighe::OrdinaTratto(CRigheLista& righe, qsizetype nDa, qsizetype nA, int nColonna, bool bCrescente)
{
    const CConfrontoRighe confronto(righe, nColonna);
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that 1 and
    // never asks for more than 4.
    Quicksort(righe.Ordine(), nDa, nA, confronto, bCrescente ? 1 : -1,
              std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void COrdinaRighe::Ordina(CRigheLista& righe, int nCartelle, int nChiave)
{
    const int nColonna = Colonna(nChiave);
    const bool bCrescente = Crescente(nChiave);
    const qsizetype nRighe = righe.size();
    // A negative folder count becomes 0 and one beyond the list becomes its size, so the ranges
    // below stay within the rows.
    const qsizetype nCartelleValide = std::min<qsizetype>(std::max(nCartelle, 0), nRighe);
    // With 3 folders among 10 rows, a name key sorts places 0 to 2 and then 3 to 9, so folders
    // stay in front even in descending order. A range of fewer than two rows is skipped.
    if (nColonna == 0 && nCartelleValide > 1)
        OrdinaTratto(righe, 0, nCartelleValide - 1, nColonna, bCrescente);
    if (nRighe - nCartelleValide > 1)
        OrdinaTratto(righe, nCartelleValide, nRighe - 1, nColonna, bCrescente);
}
