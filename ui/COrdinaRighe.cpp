#include "COrdinaRighe.h"

#include "CFormatoRighe.h"
#include "ParallelSlices.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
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
    // The number the shown text reads as, worked out without the text wherever the two agree:
    // numbers of fewer than 19 digits, and every MS-DOS time, whose fields are all below 100.
    constexpr std::int64_t kCifreEsatte = 1'000'000'000'000'000'000;
    if (riga.IsCartella())
        return 0;
    switch (nColonna) {
    case 2:
        if (riga.m_nDimensione < static_cast<std::uint64_t>(kCifreEsatte))
            return static_cast<std::int64_t>(riga.m_nDimensione);
        break;
    case 3: {
        const std::int64_t nAnno = 1980 + (riga.m_nDataDos >> 9), nMese = (riga.m_nDataDos >> 5) & 0x0f;
        const std::int64_t nGiorno = riga.m_nDataDos & 0x1f, nOra = riga.m_nOraDos >> 11;
        const std::int64_t nMinuto = (riga.m_nOraDos >> 5) & 0x3f, nSecondo = (riga.m_nOraDos & 0x1f) * 2;
        return ((((nAnno * 100 + nMese) * 100 + nGiorno) * 100 + nOra) * 100 + nMinuto) * 100 + nSecondo;
    }
    case 4: {
        const std::int64_t nRisparmio = CFormatoRighe::Risparmio(riga.m_nCompresso, riga.m_nDimensione);
        if (nRisparmio > -kCifreEsatte && nRisparmio < kCifreEsatte)
            return nRisparmio;
        break;
    }
    default:
        break;
    }
    return Numero(Campo(riga, nColonna));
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
    if (nColonna >= 2 && nColonna <= 4) {
        const std::int64_t nA = Valore(a, nColonna), nB = Valore(b, nColonna);
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    }
    return QString::compare(Testo(a, nColonna), Testo(b, nColonna), Qt::CaseInsensitive);
}

namespace {

// How the keys of one sort compare: as numbers; as ranks, when every row's text is shared with
// others (types, folders, attribute letters) and the few distinct texts were sorted first; as
// folded texts of Latin-1 characters (the bytes compare as the characters do, and short texts
// need no allocation); or as any folded text.
enum class Genere { Numero, Rango, Latino, Testo };

// A row's key for one column, worked out once per sort rather than at every comparison; the
// sort moves the keys, each carrying the place of its row.
// A list may have a million rows: a key holds one folded text, either form, and points at the
// row's text rather than sharing it.
struct ChiaveRiga {
    std::int64_t nValore = 0;
    std::variant<QString, std::string> piegato;  // the folded text; Latino: one byte per character
    const QString* pTesto = nullptr;             // text columns: the text itself, in its row
    qsizetype nRiga = 0;
};

const QString& Piegato(const ChiaveRiga& chiave)
{
    return *std::get_if<QString>(&chiave.piegato);
}

const std::string& Latino(const ChiaveRiga& chiave)
{
    return *std::get_if<std::string>(&chiave.piegato);
}

// Rows share the texts that repeat (type, folder, attribute letters): such keys are equal at a
// glance.
bool StessoTesto(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

int Confronto(const ChiaveRiga& a, const ChiaveRiga& b, Genere genere)
{
    switch (genere) {
    case Genere::Numero:
    case Genere::Rango:
        return a.nValore < b.nValore ? -1 : (a.nValore > b.nValore ? 1 : 0);
    case Genere::Latino:
        return StessoTesto(*a.pTesto, *b.pTesto) ? 0 : Latino(a).compare(Latino(b));
    default:
        return StessoTesto(Piegato(a), Piegato(b)) ? 0 : Piegato(a).compare(Piegato(b));
    }
}

// Rows are swapped only when their keys differ; texts are told apart case-sensitively.
bool Diverse(const ChiaveRiga& a, const ChiaveRiga& b, Genere genere)
{
    if (genere == Genere::Numero || (genere == Genere::Rango && a.nValore != b.nValore))
        return a.nValore != b.nValore;
    return !StessoTesto(*a.pTesto, *b.pTesto) && *a.pTesto != *b.pTesto;
}

// Folded texts, worked out once for each text that rows share.
class CPiegature {
public:
    // The folded text of a shared text, and the number of the distinct text.
    QString Piegato(const QString& strTesto, qsizetype& nCondiviso)
    {
        // Texts that share their characters are one text, whatever their length: the length is
        // part of the key.
        const auto chiave = std::make_pair(strTesto.constData(), strTesto.size());
        auto it = m_condivisi.constFind(chiave);
        if (it == m_condivisi.constEnd()) {
            it = m_condivisi.insert(chiave, m_aPiegati.size());
            m_aPiegati.append(strTesto.toCaseFolded());
        }
        nCondiviso = *it;
        return m_aPiegati.at(nCondiviso);
    }

    // Ranks of the distinct shared texts in folded order; equal folded texts rank alike.
    std::vector<std::int64_t> Ranghi() const
    {
        std::vector<qsizetype> aOrdine(static_cast<std::size_t>(m_aPiegati.size()));
        for (std::size_t k = 0; k < aOrdine.size(); ++k)
            aOrdine[k] = static_cast<qsizetype>(k);
        std::sort(aOrdine.begin(), aOrdine.end(),
                  [this](qsizetype a, qsizetype b) { return m_aPiegati.at(a).compare(m_aPiegati.at(b)) < 0; });
        std::vector<std::int64_t> aRanghi(aOrdine.size());
        std::int64_t nRango = 0;
        for (std::size_t k = 0; k < aOrdine.size(); ++k) {
            if (k > 0 && m_aPiegati.at(aOrdine[k - 1]).compare(m_aPiegati.at(aOrdine[k])) != 0)
                ++nRango;
            aRanghi[static_cast<std::size_t>(aOrdine[k])] = nRango;
        }
        return aRanghi;
    }

private:
    QHash<std::pair<const QChar*, qsizetype>, qsizetype> m_condivisi;
    QList<QString> m_aPiegati;
};

bool Latino(const QString& strTesto, std::string& strByte)
{
    strByte.resize(static_cast<std::size_t>(strTesto.size()));
    const char16_t* p = reinterpret_cast<const char16_t*>(strTesto.constData());
    for (std::size_t i = 0; i < strByte.size(); ++i) {
        if (p[i] > 0xff)
            return false;
        strByte[i] = static_cast<char>(p[i]);
    }
    return true;
}

// The keys of the rows nDa to nA for the column, and how they compare. What each row's own text
// needs (numbers, folding, bytes) is worked out on several threads for a large list.
std::vector<ChiaveRiga> Chiavi(const QList<CElementoLista>& aRighe, qsizetype nDa, qsizetype nA, int nColonna,
                               Genere& genere)
{
    std::vector<ChiaveRiga> aChiavi(static_cast<std::size_t>(nA - nDa + 1));
    const auto riga = [&](std::size_t k) -> const CElementoLista& {
        return aRighe.at(nDa + static_cast<qsizetype>(k));
    };
    constexpr std::size_t kTratto = 8192;
    if (nColonna >= 2 && nColonna <= 4) {
        genere = Genere::Numero;
        zip::forEachSlice(aChiavi.size(), kTratto, [&](std::size_t, std::size_t nInizio, std::size_t nFine) {
            for (std::size_t k = nInizio; k < nFine; ++k) {
                ChiaveRiga& chiave = aChiavi[k];
                chiave.nRiga = nDa + static_cast<qsizetype>(k);
                chiave.nValore = COrdinaRighe::Valore(riga(k), nColonna);
            }
        });
        return aChiavi;
    }

    // Shared texts are folded once each; a text no other row holds (most names) is marked, since
    // the key is about to share it, and folded afterwards.
    genere = Genere::Rango;
    CPiegature piegature;
    for (std::size_t k = 0; k < aChiavi.size(); ++k) {
        ChiaveRiga& chiave = aChiavi[k];
        const QString& strCampo = COrdinaRighe::Testo(riga(k), nColonna);
        chiave.nRiga = nDa + static_cast<qsizetype>(k);
        chiave.nValore = -1;
        if (strCampo.isDetached()) {
            genere = Genere::Latino;
        } else {
            qsizetype nCondiviso = -1;
            chiave.piegato = piegature.Piegato(strCampo, nCondiviso);
            chiave.nValore = nCondiviso;
        }
        chiave.pTesto = &strCampo;
    }
    if (genere == Genere::Rango) {
        const std::vector<std::int64_t> aRanghi = piegature.Ranghi();
        for (ChiaveRiga& chiave : aChiavi)
            chiave.nValore = aRanghi[static_cast<std::size_t>(chiave.nValore)];
        return aChiavi;
    }
    std::atomic<bool> bSoloLatino{true};
    zip::forEachSlice(aChiavi.size(), kTratto, [&](std::size_t, std::size_t nInizio, std::size_t nFine) {
        bool bLatino = true;
        std::string strByte;
        for (std::size_t k = nInizio; k < nFine; ++k) {
            ChiaveRiga& chiave = aChiavi[k];
            if (chiave.nValore < 0)
                chiave.piegato = chiave.pTesto->toCaseFolded();
            bLatino = bLatino && Latino(Piegato(chiave), strByte);
            if (bLatino)
                chiave.piegato = std::move(strByte);
        }
        if (!bLatino)
            bSoloLatino = false;
    });
    if (bSoloLatino)
        return aChiavi;
    // One text beyond Latin-1: every key compares as a folded text, the bytes read back as the
    // characters they stand for.
    genere = Genere::Testo;
    zip::forEachSlice(aChiavi.size(), kTratto, [&](std::size_t, std::size_t nInizio, std::size_t nFine) {
        for (std::size_t k = nInizio; k < nFine; ++k) {
            ChiaveRiga& chiave = aChiavi[k];
            if (const std::string* pByte = std::get_if<std::string>(&chiave.piegato))
                chiave.piegato = QString::fromLatin1(pByte->data(), static_cast<qsizetype>(pByte->size()));
        }
    });
    return aChiavi;
}

// Middle pivot, Hoare partition from both ends; the smaller side recursively, the larger one in
// the loop, so the stack stays shallow. While threads are left, the two sides of a large range
// are sorted at the same time: they never overlap.
void Quicksort(std::vector<ChiaveRiga>& aChiavi, qsizetype nDa, qsizetype nA, Genere genere, int nSegno, unsigned nFili)
{
    constexpr qsizetype kTrattoParallelo = 16384;
    const auto chiave = [&](qsizetype nPosizione) -> ChiaveRiga& {
        return aChiavi[static_cast<std::size_t>(nPosizione)];
    };
    while (nDa < nA) {
        const ChiaveRiga perno = chiave(nDa + (nA - nDa) / 2);
        qsizetype i = nDa;
        qsizetype j = nA;
        while (i <= j) {
            while (nSegno * Confronto(chiave(i), perno, genere) < 0)
                ++i;
            while (nSegno * Confronto(chiave(j), perno, genere) > 0)
                --j;
            if (i <= j) {
                if (Diverse(chiave(i), chiave(j), genere))
                    std::swap(chiave(i), chiave(j));
                ++i;
                --j;
            }
        }
        if (nFili > 1 && std::min(j - nDa, nA - i) > kTrattoParallelo) {
            std::thread altro;
            try {
                altro = std::thread(Quicksort, std::ref(aChiavi), nDa, j, genere, nSegno, nFili / 2);
            } catch (const std::system_error&) {
                Quicksort(aChiavi, nDa, j, genere, nSegno, 1);  // no thread to be had
            }
            Quicksort(aChiavi, i, nA, genere, nSegno, nFili - nFili / 2);
            if (altro.joinable())
                altro.join();
            return;
        }
        if (j - nDa < nA - i) {
            if (nDa < j)
                Quicksort(aChiavi, nDa, j, genere, nSegno, nFili);
            nDa = i;
        } else {
            if (i < nA)
                Quicksort(aChiavi, i, nA, genere, nSegno, nFili);
            nA = j;
        }
    }
}

// Puts each row where the sort put its key, moving every row once, cycle by cycle.
void Permuta(QList<CElementoLista>& aRighe, qsizetype nDa, const std::vector<ChiaveRiga>& aChiavi)
{
    CElementoLista* pRighe = aRighe.data();
    std::vector<bool> aFatte(aChiavi.size());
    for (std::size_t nInizio = 0; nInizio < aChiavi.size(); ++nInizio) {
        if (aFatte[nInizio])
            continue;
        CElementoLista riga = std::move(pRighe[nDa + static_cast<qsizetype>(nInizio)]);
        std::size_t nPosto = nInizio;
        for (;;) {
            aFatte[nPosto] = true;
            const auto nDaDove = static_cast<std::size_t>(aChiavi[nPosto].nRiga - nDa);
            if (nDaDove == nInizio) {
                pRighe[nDa + static_cast<qsizetype>(nPosto)] = std::move(riga);
                break;
            }
            pRighe[nDa + static_cast<qsizetype>(nPosto)] = std::move(pRighe[nDa + static_cast<qsizetype>(nDaDove)]);
            nPosto = nDaDove;
        }
    }
}

}  // namespace

void COrdinaRighe::OrdinaTratto(QList<CElementoLista>& aRighe, qsizetype nDa, qsizetype nA, int nColonna,
                                bool bCrescente)
{
    Genere genere = Genere::Numero;
    std::vector<ChiaveRiga> aChiavi = Chiavi(aRighe, nDa, nA, nColonna, genere);
    Quicksort(aChiavi, 0, static_cast<qsizetype>(aChiavi.size()) - 1, genere, bCrescente ? 1 : -1,
              std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    Permuta(aRighe, nDa, aChiavi);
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
