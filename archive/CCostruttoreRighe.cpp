#include "CCostruttoreRighe.h"

#include "Archive.h"
#include "CTipiFile.h"
#include "HugePages.h"
#include "NameCodec.h"
#include "ParallelSlices.h"

#include <vector>

namespace {

constexpr qsizetype kMassimoCommento = 1024;

QString Utf8(std::string_view testo)
{
    const auto nDimensione = static_cast<qsizetype>(testo.size());
    // Most names are plain ASCII, which converts faster as Latin-1.
    if (zip::NameCodec::isAscii(testo))
        return QString::fromLatin1(testo.data(), nDimensione);
    return QString::fromUtf8(testo.data(), nDimensione);
}

QString Tagliato(QString strTesto)
{
    if (strTesto.size() > kMassimoCommento)
        return strTesto.left(kMassimoCommento) + QStringLiteral("...");
    return strTesto;
}

}  // namespace

QList<CElementoLista> CCostruttoreRighe::Albero(const zip::Archive& archivio, const QString& strCartella,
                                                const QStringList& aSottoCartelle, int nSottoCartelle)
{
    QList<CElementoLista> aRighe;
    for (int i = 0; i < nSottoCartelle && i < aSottoCartelle.size(); ++i) {
        CElementoLista riga;
        riga.m_strNome = aSottoCartelle.at(i);
        riga.m_strTipo = QStringLiteral("Cartella di File");
        riga.m_nIndice = -1;
        aRighe.append(std::move(riga));
    }
    // Compared on the stored UTF-8 names: only the entries of this folder are converted.
    const std::string cartella = strCartella.toStdString();
    const int nFile = archivio.entryCount();
    for (int i = 0; i < nFile; ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (!pInfo || pInfo->isDirectory())
            continue;
        const std::string_view nome(pInfo->name);
        if (!nome.starts_with(cartella) || nome.find('\\', cartella.size()) != std::string_view::npos)
            continue;
        CElementoLista riga = RigaFile(*pInfo, i, nome.substr(cartella.size()));
        if (!pInfo->comment.empty())
            riga.m_strCommento = Tagliato(Utf8(pInfo->comment));
        aRighe.append(std::move(riga));
    }
    return aRighe;
}

QList<CElementoLista> CCostruttoreRighe::Piatte(const zip::Archive& archivio)
{
    std::vector<const zip::EntryInfo*> aFile;
    std::vector<int> aIndici;
    const int nFile = archivio.entryCount();
    aFile.reserve(static_cast<std::size_t>(nFile));
    aIndici.reserve(static_cast<std::size_t>(nFile));
    for (int i = 0; i < nFile; ++i) {
        const zip::EntryInfo* pInfo = archivio.entry(i);
        if (pInfo && !pInfo->isDirectory()) {
            aFile.push_back(pInfo);
            aIndici.push_back(i);
        }
    }
    // Large archives are formatted on several threads, each slice with texts of its own.
    QList<CElementoLista> aRighe;
    aRighe.reserve(static_cast<qsizetype>(aFile.size()));
    zip::adviseHugePages(aRighe.constData(), static_cast<std::size_t>(aRighe.capacity()) * sizeof(CElementoLista));
    aRighe.resize(static_cast<qsizetype>(aFile.size()));
    CElementoLista* pRighe = aRighe.data();
    zip::forEachSlice(aFile.size(), 8192, [&](std::size_t, std::size_t nInizio, std::size_t nFine) {
        CCostruttoreRighe costruttore(m_tipi, m_mutexTipi);
        for (std::size_t k = nInizio; k < nFine; ++k) {
            const std::string_view nome(aFile[k]->name);
            const std::size_t nBase = nome.rfind('\\') + 1;  // npos + 1 is 0
            CElementoLista& riga = pRighe[k];
            riga = costruttore.RigaFile(*aFile[k], aIndici[k], nome.substr(nBase));
            riga.m_strCommento = costruttore.Cartella(nome.substr(0, nBase));
        }
    });
    return aRighe;
}

CElementoLista CCostruttoreRighe::RigaFile(const zip::EntryInfo& info, int nIndice, std::string_view nome)
{
    CElementoLista riga;
    riga.m_strNome = Utf8(nome);
    riga.m_strTipo = Tipo(nome, riga.m_strNome);
    if (info.isEncrypted())
        riga.m_strNome.prepend(QStringLiteral("(*) "));
    riga.m_nDimensione = info.uncompressedSize;
    riga.m_nCompresso = info.compressedSize;
    riga.m_nAttributi = info.externalAttributes;
    riga.m_nDataDos = info.dosDate;
    riga.m_nOraDos = info.dosTime;
    riga.m_nIndice = nIndice;
    return riga;
}

QString CCostruttoreRighe::Cartella(std::string_view cartella)
{
    auto [it, bNuova] = m_cartelle.try_emplace(cartella);
    if (bNuova)
        it->second = Tagliato(Utf8(cartella));
    return it->second;
}

QString CCostruttoreRighe::Tipo(std::string_view nome, const QString& strNome)
{
    auto [it, bNuovo] = m_tipiPerModello.try_emplace(CTipiFile::Modello(nome));
    if (bNuovo) {
        const std::lock_guard<std::mutex> blocco(m_mutexTipi);
        // A copy of this slice's own: rows of one slice share it, and no two threads count
        // references on the same text.
        const QString strTipo = m_tipi.Tipo(strNome);
        it->second = QString(strTipo.constData(), strTipo.size());
    }
    return it->second;
}
