/*
 * Adds rows to the list and turns them back into text or whole rows on request. A shown row number
 * first goes through m_aOrdine to a place; the place then indexes m_aDati, whose numbers lead on
 * to the name's bytes and the shared texts. A shared text has to be registered before its row,
 * which carries just the number. Since a name's end is read from the next place's start, rows are
 * appended and not moved, and a sort may touch m_aOrdine alone.
 */
#include "CRigheLista.h"

#include "CFormatoRighe.h"
#include "NameCodec.h"

#include <limits>
#include <stdexcept>

QString CRigheLista::Utf8(std::string_view testo)
{
    const auto nDimensione = static_cast<qsizetype>(testo.size());
    // Most names are plain ASCII, which converts faster as Latin-1.
    if (zip::NameCodec::isAscii(testo))
        return QString::fromLatin1(testo.data(), nDimensione);
    return QString::fromUtf8(testo.data(), nDimensione);
}

// The empty text goes in at number 0, so a Dati left at its defaults names a valid text and
// AggiungiTesto can return 0 without storing anything.
CRigheLista::CRigheLista() : m_aTesti{QString()} {}

std::string_view CRigheLista::NomeDi(std::uint32_t nPosto) const
{
    const std::size_t nInizio = m_aDati[nPosto].nInizioNome;
    // No length is stored. With the names "ab" and "cde" the starts are 0 and 2: place 0 takes
    // bytes 0 to 2, and the last place runs to the end of the block, 5.
    const std::size_t nFine = nPosto + 1 < m_aDati.size() ? m_aDati[nPosto + 1].nInizioNome : m_nomi.size();
    return std::string_view(m_nomi).substr(nInizio, nFine - nInizio);
}

QString CRigheLista::Campo(qsizetype nRiga, int nColonna) const
{
    const std::uint32_t nPosto = Posto(nRiga);
    const Dati& dati = m_aDati[nPosto];
    // A folder row has no entry behind it, so its size, date, ratio and attributes stay blank.
    const bool bFile = dati.nIndice != -1;
    switch (nColonna) {
    case 0:
        return Utf8(NomeDi(nPosto));
    case 1:
        return Testo(dati.nTipo);
    case 2:
        return bFile ? CFormatoRighe::Dimensione(dati.nDimensione) : QString();
    case 3:
        return bFile ? CFormatoRighe::Data(dati.nDataDos, dati.nOraDos) : QString();
    case 4:
        return bFile ? CFormatoRighe::Percentuale(dati.nCompresso, dati.nDimensione) : QString();
    case 5:
        return bFile ? CElementoLista::Lettere(CElementoLista::BitMostrati(dati.nAttributi)) : QString();
    default:
        return Testo(dati.nCommento);
    }
}

CElementoLista CRigheLista::Elemento(std::uint32_t nPosto) const
{
    const Dati& dati = m_aDati[nPosto];
    CElementoLista riga;
    riga.m_strNome = Utf8(NomeDi(nPosto));
    riga.m_strTipo = Testo(dati.nTipo);
    riga.m_strCommento = Testo(dati.nCommento);
    riga.m_nDimensione = dati.nDimensione;
    riga.m_nCompresso = dati.nCompresso;
    riga.m_nAttributi = dati.nAttributi;
    riga.m_nDataDos = dati.nDataDos;
    riga.m_nOraDos = dati.nOraDos;
    riga.m_nIndice = dati.nIndice;
    return riga;
}

QList<CElementoLista> CRigheLista::Tutte() const
{
    QList<CElementoLista> aRighe;
    aRighe.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        aRighe.append(at(i));
    return aRighe;
}

std::uint32_t CRigheLista::AggiungiTesto(const QString& strTesto)
{
    if (strTesto.isEmpty())
        return 0;
    // Equal texts are not looked for: to share one, the caller keeps the number and uses it again.
    m_aTesti.append(strTesto);
    return static_cast<std::uint32_t>(m_aTesti.size() - 1);
}

void CRigheLista::Riserva(std::size_t nRighe, std::size_t nByteNomi)
{
    m_aDati.reserve(nRighe);
    m_aOrdine.reserve(nRighe);
    m_nomi.reserve(nByteNomi);
}

void CRigheLista::Aggiungi(std::string_view nome, Dati dati)
{
    // Names start at 32-bit places: a list past 4 GiB of names is more than any archive's
    // directory could make a window hold.
    if (m_nomi.size() + nome.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("list names past 4 GiB");
    dati.nInizioNome = static_cast<std::uint32_t>(m_nomi.size());
    m_nomi.append(nome);
    // The number of rows before the push below is the new row's place, so this line must come
    // first.
    m_aOrdine.push_back(static_cast<std::uint32_t>(m_aDati.size()));
    m_aDati.push_back(dati);
}

void CRigheLista::Aggiungi(const CElementoLista& riga)
{
    Dati dati;
    dati.nDimensione = riga.m_nDimensione;
    dati.nCompresso = riga.m_nCompresso;
    dati.nAttributi = riga.m_nAttributi;
    dati.nIndice = riga.m_nIndice;
    dati.nTipo = AggiungiTesto(riga.m_strTipo);
    dati.nCommento = AggiungiTesto(riga.m_strCommento);
    dati.nDataDos = riga.m_nDataDos;
    dati.nOraDos = riga.m_nOraDos;
    Aggiungi(riga.m_strNome.toStdString(), dati);
}
