#include "COrdinaRighe.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

const QString& COrdinaRighe::Campo(const CElementoLista& riga, int nColonna)
{
    switch (nColonna) {
    case 1:
        return riga.m_strTipo;
    case 2:
        return riga.m_strDimensione;
    case 3:
        return riga.m_strData;
    case 4:
        return riga.m_strPercentuale;
    case 5:
        return riga.m_strAttributi;
    case 6:
        return riga.m_strCommento;
    default:
        return riga.m_strNome;
    }
}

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
    switch (nColonna) {
    case 2:
    case 4: {
        const std::int64_t nA = Numero(Campo(a, nColonna)), nB = Numero(Campo(b, nColonna));
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    }
    case 3: {
        const std::int64_t nA = Momento(a.m_strData), nB = Momento(b.m_strData);
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    }
    default:
        return QString::compare(Campo(a, nColonna), Campo(b, nColonna), Qt::CaseInsensitive);
    }
}

namespace {

// A row's key for one column, worked out once per sort rather than at every comparison.
struct ChiaveRiga {
    std::int64_t nValore = 0;
    QString strPiegato;              // text columns: the case-folded text
    const QString* pTesto = nullptr; // text columns: the text itself
};

bool ColonnaNumerica(int nColonna)
{
    return nColonna == 2 || nColonna == 3 || nColonna == 4;
}

int Confronto(const ChiaveRiga& a, const ChiaveRiga& b, bool bNumerica)
{
    if (bNumerica)
        return a.nValore < b.nValore ? -1 : (a.nValore > b.nValore ? 1 : 0);
    return a.strPiegato.compare(b.strPiegato);
}

// Rows are swapped only when their keys differ; texts are told apart case-sensitively.
bool Diverse(const ChiaveRiga& a, const ChiaveRiga& b, bool bNumerica)
{
    return bNumerica ? a.nValore != b.nValore : *a.pTesto != *b.pTesto;
}

// Middle pivot, Hoare partition from both ends; the smaller side recursively, the larger one in
// the loop, so the stack stays shallow.
void Quicksort(std::vector<qsizetype>& aOrdine, const std::vector<ChiaveRiga>& aChiavi, qsizetype nDa, qsizetype nA,
               bool bNumerica, int nSegno)
{
    const auto chiave = [&](qsizetype nPosizione) -> const ChiaveRiga& {
        return aChiavi[static_cast<std::size_t>(aOrdine[static_cast<std::size_t>(nPosizione)])];
    };
    while (nDa < nA) {
        const ChiaveRiga perno = chiave(nDa + (nA - nDa) / 2);
        qsizetype i = nDa;
        qsizetype j = nA;
        while (i <= j) {
            while (nSegno * Confronto(chiave(i), perno, bNumerica) < 0)
                ++i;
            while (nSegno * Confronto(chiave(j), perno, bNumerica) > 0)
                --j;
            if (i <= j) {
                if (Diverse(chiave(i), chiave(j), bNumerica))
                    std::swap(aOrdine[static_cast<std::size_t>(i)], aOrdine[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        if (j - nDa < nA - i) {
            if (nDa < j)
                Quicksort(aOrdine, aChiavi, nDa, j, bNumerica, nSegno);
            nDa = i;
        } else {
            if (i < nA)
                Quicksort(aOrdine, aChiavi, i, nA, bNumerica, nSegno);
            nA = j;
        }
    }
}

}  // namespace

void COrdinaRighe::OrdinaTratto(QList<CElementoLista>& aRighe, qsizetype nDa, qsizetype nA, int nColonna,
                                bool bCrescente)
{
    const bool bNumerica = ColonnaNumerica(nColonna);
    const auto nQuante = static_cast<std::size_t>(nA - nDa + 1);
    std::vector<ChiaveRiga> aChiavi(nQuante);
    std::vector<qsizetype> aOrdine(nQuante);
    for (std::size_t k = 0; k < nQuante; ++k) {
        const CElementoLista& riga = aRighe.at(nDa + static_cast<qsizetype>(k));
        ChiaveRiga& chiave = aChiavi[k];
        if (nColonna == 3)
            chiave.nValore = Momento(riga.m_strData);
        else if (bNumerica)
            chiave.nValore = Numero(Campo(riga, nColonna));
        else {
            chiave.pTesto = &Campo(riga, nColonna);
            chiave.strPiegato = chiave.pTesto->toCaseFolded();
        }
        aOrdine[k] = static_cast<qsizetype>(k);
    }
    Quicksort(aOrdine, aChiavi, 0, static_cast<qsizetype>(nQuante) - 1, bNumerica, bCrescente ? 1 : -1);
    // The rows take the places the sort gave their keys.
    QList<CElementoLista> aOrdinate;
    aOrdinate.reserve(static_cast<qsizetype>(nQuante));
    for (qsizetype nRiga : aOrdine)
        aOrdinate.append(aRighe.at(nDa + nRiga));
    for (std::size_t k = 0; k < nQuante; ++k)
        aRighe[nDa + static_cast<qsizetype>(k)] = std::move(aOrdinate[static_cast<qsizetype>(k)]);
}

void COrdinaRighe::Ordina(QList<CElementoLista>& aRighe, int nCartelle, int nChiave)
{
    const int nColonna = Colonna(nChiave);
    const bool bCrescente = Crescente(nChiave);
    const qsizetype nRighe = aRighe.size();
    const qsizetype nCartelleValide = std::min<qsizetype>(std::max(nCartelle, 0), nRighe);
    if (nColonna == 0 && nCartelleValide > 1)
        OrdinaTratto(aRighe, 0, nCartelleValide - 1, nColonna, bCrescente);
    if (nRighe - nCartelleValide > 1)
        OrdinaTratto(aRighe, nCartelleValide, nRighe - 1, nColonna, bCrescente);
}
