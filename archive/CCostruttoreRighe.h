#pragma once

#include "CElementoLista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace zip {
class Archive;
struct EntryInfo;
}  // namespace zip

class CTipiFile;

// Builds the list's rows from an open archive. A large archive has tens of thousands of rows
// whose type and folder mostly repeat: those texts are shared between rows instead of being
// made again for each one. One builder serves one build: it keeps views into the archive's
// names.
class CCostruttoreRighe {
public:
    explicit CCostruttoreRighe(CTipiFile& tipi) : m_tipi(tipi), m_mutexTipi(m_mutexProprio) {}

    // Tree mode: the first nSottoCartelle folder rows, then the files directly in the folder
    // (entry names with "\\", the folder ending with "\\" or empty for the root).
    QList<CElementoLista> Albero(const zip::Archive& archivio, const QString& strCartella,
                                 const QStringList& aSottoCartelle, int nSottoCartelle);
    // Flat mode: every file, named by its last component, with its folder as the comment.
    QList<CElementoLista> Piatte(const zip::Archive& archivio);

private:
    // A builder of one slice of rows, sharing the type lookup of the whole build.
    CCostruttoreRighe(CTipiFile& tipi, std::mutex& mutexTipi) : m_tipi(tipi), m_mutexTipi(mutexTipi) {}

    CElementoLista RigaFile(const zip::EntryInfo& info, int nIndice, std::string_view nome);
    QString Cartella(std::string_view cartella);
    QString Tipo(std::string_view nome, const QString& strNome);

    CTipiFile& m_tipi;
    std::mutex m_mutexProprio;
    std::mutex& m_mutexTipi;
    // Keyed by views into the archive's entry names, which outlive one build.
    std::unordered_map<std::string_view, QString> m_cartelle;
    std::unordered_map<std::string_view, QString> m_tipiPerModello;
};
