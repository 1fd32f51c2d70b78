#pragma once

#include "CRigheLista.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zip {
class Archive;
struct EntryInfo;
}  // namespace zip

class CTipiFile;

// Builds the list's rows from an open archive. A large archive has tens of thousands of rows
// whose type and folder mostly repeat: those texts are kept once and shared between rows. One
// builder serves one build: it keeps views into the archive's names.
class CCostruttoreRighe {
public:
    explicit CCostruttoreRighe(CTipiFile& tipi) : m_tipi(tipi) {}

    // Tree mode: the first nSottoCartelle folder rows, then the files directly in the folder
    // (entry names with "\\", the folder ending with "\\" or empty for the root).
    CRigheLista Albero(const zip::Archive& archivio, const QString& strCartella, const QStringList& aSottoCartelle,
                       int nSottoCartelle);
    // Flat mode: every file, named by its last component, with its folder as the comment.
    CRigheLista Piatte(const zip::Archive& archivio);

private:
    void AggiungiFile(const zip::EntryInfo& info, int nIndice, std::string_view nome, std::uint32_t nCommento);
    std::uint32_t Cartella(std::string_view cartella);
    std::uint32_t Tipo(std::string_view nome);

    CTipiFile& m_tipi;
    CRigheLista m_righe;
    // Keyed by views into the archive's entry names, which outlive one build.
    std::unordered_map<std::string_view, std::uint32_t> m_cartelle;
    std::unordered_map<std::string_view, std::uint32_t> m_tipiPerModello;
};
