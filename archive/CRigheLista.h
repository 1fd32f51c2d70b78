#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The rows of the archive list, held compactly: a list may have a million rows. Names lie one
// after another in one block of UTF-8, the texts rows share (type, folder, comment) are kept
// once and named by number, and the numbers the other columns are formatted from stay numbers.
// A row becomes a CElementoLista only when one is asked for. Rows are kept in the order they
// were added (their place); the order shown is a separate list of places, which a sort changes.
class CRigheLista {
public:
    // What a row holds besides its name, at its place.
    struct Dati {
        std::uint64_t nDimensione = 0;
        std::uint64_t nCompresso = 0;
        std::uint32_t nInizioNome = 0;  // into the block of names
        std::uint32_t nAttributi = 0;
        std::int32_t nIndice = -1;  // the entry; -1 for a folder row
        std::uint32_t nTipo = 0;    // shared texts; 0 is the empty text
        std::uint32_t nCommento = 0;
        std::uint16_t nDataDos = 0;
        std::uint16_t nOraDos = 0;
    };

    CRigheLista();

    // A text of UTF-8 bytes, as names and comments come from the archive.
    static QString Utf8(std::string_view testo);

    qsizetype size() const { return static_cast<qsizetype>(m_aOrdine.size()); }
    bool isEmpty() const { return m_aOrdine.empty(); }
    // The row shown at nRiga.
    CElementoLista at(qsizetype nRiga) const { return Elemento(Posto(nRiga)); }
    CElementoLista operator[](qsizetype nRiga) const { return at(nRiga); }
    CElementoLista first() const { return at(0); }
    int Indice(qsizetype nRiga) const { return m_aDati[Posto(nRiga)].nIndice; }
    bool IsCartella(qsizetype nRiga) const { return Indice(nRiga) == -1; }
    const QString& Tipo(qsizetype nRiga) const { return Testo(m_aDati[Posto(nRiga)].nTipo); }
    // The text the column shows (the columns of CModelloRighe).
    QString Campo(qsizetype nRiga, int nColonna) const;
    QList<CElementoLista> Tutte() const;

    // By place, for the sort.
    std::uint32_t Posto(qsizetype nRiga) const { return m_aOrdine[static_cast<std::size_t>(nRiga)]; }
    const Dati& DatiDi(std::uint32_t nPosto) const { return m_aDati[nPosto]; }
    std::string_view NomeDi(std::uint32_t nPosto) const;
    const QString& Testo(std::uint32_t nTesto) const { return m_aTesti.at(nTesto); }
    qsizetype NumeroTesti() const { return m_aTesti.size(); }
    // The places in the order shown; a sort rearranges them and nothing else.
    std::vector<std::uint32_t>& Ordine() { return m_aOrdine; }

    // Building: a text that rows share, and its number for Dati.
    std::uint32_t AggiungiTesto(const QString& strTesto);
    void Riserva(std::size_t nRighe, std::size_t nByteNomi);
    // A row named by UTF-8 bytes; dati.nInizioNome is set here.
    void Aggiungi(std::string_view nome, Dati dati);
    // A row as the commands see it, its texts kept unshared (small lists and tests).
    void Aggiungi(const CElementoLista& riga);

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CElementoLista;
        using difference_type = qsizetype;
        const_iterator(const CRigheLista& righe, qsizetype nRiga) : m_pRighe(&righe), m_nRiga(nRiga) {}
        CElementoLista operator*() const { return m_pRighe->at(m_nRiga); }
        const_iterator& operator++()
        {
            ++m_nRiga;
            return *this;
        }
        bool operator==(const const_iterator& altro) const { return m_nRiga == altro.m_nRiga; }

    private:
        const CRigheLista* m_pRighe;
        qsizetype m_nRiga;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    CElementoLista Elemento(std::uint32_t nPosto) const;

    std::vector<Dati> m_aDati;
    std::string m_nomi;
    QList<QString> m_aTesti;
    std::vector<std::uint32_t> m_aOrdine;
};
