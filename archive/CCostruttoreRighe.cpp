#include "CCostruttoreRighe.h"

#include "Archive.h"
#include "CTipiFile.h"

#include <utility>

namespace {

constexpr qsizetype kMassimoCommento = 1024;

QString Tagliato(QString strTesto)
{
    // Exactly 1024 characters stay whole; 1025 are cut to 1024 and end up as 1027 with the dots.
    if (strTesto.size() > kMassimoCommento)
        return strTesto.left(kMassimoCommento) + QStringLiteral("...");
    return strTesto;
}

}  // namespace

CRigheLista CCostruttoreRighe::Albero(const zip::Archive& archivio, const QString& strCartella,
                                      const QStringList& aSottoCartelle, int nSottoCartelle)
{
    const std::uint32_t nTipoCartella = m_righe.AggiungiTesto(QStringLiteral("Cartella di File"));
    for (int i = 0; i < nSottoCartelle && i < aSottoCartelle.size(); ++i) {
        CRigheLista::Dati cartella;
        cartella.nTipo = nTipoCartella;
        m_righe.Aggiungi(aSottoCartelle.at(i).toStdString(), cartella);
    }
    // Compared on the stored UTF-8 names: only the entries of this folder are looked at further.
    const std::string cartella = strCartella.toStdString();
    const int nFile = archivio.entryCount();
    for (int i = 0; i < nFile; ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (!pInfo || pInfo->isDirectory())
            continue;
        const std::string_view nome(pInfo->name);
        if (!nome.starts_with(cartella) || nome.find('\\', cartella.size()) != std::string_view::npos)
            continue;
        const std::uint32_t nCommento =
            pInfo->comment.empty() ? 0 : m_righe.AggiungiTesto(Tagliato(CRigheLista::Utf8(pInfo->comment)));
        AggiungiFile(*pInfo, i, nome.substr(cartella.size()), nCommento);
    }
    return std::exchange(m_righe, CRigheLista());
}

CRigheLista CCostruttoreRighe::Piatte(const zip::Archive& archivio)
{
    const int nVoci = archivio.entryCount();
    std::size_t nFile = 0;
    std::size_t nByteNomi = 0;
    for (int i = 0; i < nVoci; ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (pInfo && !pInfo->isDirectory()) {
            ++nFile;
            nByteNomi += pInfo->name.size() - (pInfo->name.rfind('\\') + 1);  // npos + 1 is 0
        }
    }
    m_righe.Riserva(nFile, nByteNomi);
    for (int i = 0; i < nVoci; ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (!pInfo || pInfo->isDirectory())
            continue;
        const std::string_view nome(pInfo->name);
        const std::size_t nBase = nome.rfind('\\') + 1;
        AggiungiFile(*pInfo, i, nome.substr(nBase), Cartella(nome.substr(0, nBase)));
    }
    return std::exchange(m_righe, CRigheLista());
}

void CCostruttoreRighe::AggiungiFile(const zip::EntryInfo& info, int nIndice, std::string_view nome,
                                     std::uint32_t nCommento)
{
    CRigheLista::Dati dati;
    dati.nDimensione = info.uncompressedSize;
    dati.nCompresso = info.compressedSize;
    dati.nAttributi = info.externalAttributes;
    dati.nIndice = nIndice;
    dati.nTipo = Tipo(nome);
    dati.nCommento = nCommento;
    dati.nDataDos = info.dosDate;
    dati.nOraDos = info.dosTime;
    if (info.isEncrypted())
        m_righe.Aggiungi(std::string("(*) ").append(nome), dati);
    else
        m_righe.Aggiungi(nome, dati);
}

std::uint32_t CCostruttoreRighe::Cartella(std::string_view cartella)
{
    auto [it, bNuova] = m_cartelle.try_emplace(cartella);
    if (bNuova)
        it->second = m_righe.AggiungiTesto(Tagliato(CRigheLista::Utf8(cartella)));
    return it->second;
}

std::uint32_t CCostruttoreRighe::Tipo(std::string_view nome)
{
    auto [it, bNuovo] = m_tipiPerModello.try_emplace(CTipiFile::Modello(nome));
    if (bNuovo)
        it->second = m_righe.AggiungiTesto(m_tipi.Tipo(CRigheLista::Utf8(nome)));
    return it->second;
}
