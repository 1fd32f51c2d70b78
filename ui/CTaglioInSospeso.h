#pragma once

#include "CComandiArchivio.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

class CKerboDoc;
class CKerboView;
class QFileSystemWatcher;
namespace platform {
class ScratchFolder;
}

// A cut waiting for its paste. The entries were extracted into a folder of the cut's own, which
// the clipboard offers as cut; they leave the archive only once a paste took their files away (a
// file manager moved them) or Kerbo's own paste added them to an archive. Until then the archive
// stays as it is; when the window closes or Kerbo ends first, the entries stay where they are.
class CTaglioInSospeso : public QObject {
public:
    CTaglioInSospeso(CKerboDoc& doc, CKerboView& vista, std::unique_ptr<platform::ScratchFolder> pCartella,
                     const CComandiArchivio::Taglio& taglio, const QStringList& aOfferti);
    ~CTaglioInSospeso() override;
    CTaglioInSospeso(const CTaglioInSospeso&) = delete;
    CTaglioInSospeso& operator=(const CTaglioInSospeso&) = delete;

    // The cut that offered exactly these files (what Kerbo's own paste took), or nullptr.
    static CTaglioInSospeso* DeiFile(const QStringList& aPercorsi);
    // Kerbo's own paste took the files: every entry of the cut goes.
    void Incollato();
    // No entry waits any longer: the cut is done.
    bool Finito() const { return m_aVoci.isEmpty(); }
    // How many entries wait.
    int Attese() const { return static_cast<int>(m_aVoci.size()); }
    // Looks at once whether files went (what the watch does once they settle).
    void Controlla();

private:
    // An entry as it was cut: found again by index, name, CRC and sizes, since other operations
    // may have changed the archive meanwhile; strFile is what the extraction made of it.
    struct Voce {
        int nIndice = -1;
        std::string strNome;
        std::uint32_t nCrc = 0;
        std::uint64_t nCompresso = 0;
        std::uint64_t nOriginale = 0;
        QString strFile;
    };
    void Osserva();
    void Ferma();
    void Elimina(const QList<Voce>& aPresi);
    // The entry's index now; -1 when the archive no longer holds it as it was cut.
    int IndiceAttuale(const Voce& voce) const;
    bool Corrisponde(int nIndice, const Voce& voce) const;

    CKerboDoc& m_doc;
    CKerboView& m_vista;
    std::unique_ptr<platform::ScratchFolder> m_pCartella;
    // Goes before the folder: removing the files at the end is no paste.
    std::unique_ptr<QFileSystemWatcher> m_pOsservatore;
    QTimer m_assestamento;
    QList<Voce> m_aVoci;
    QStringList m_aCartelle;
    QStringList m_aOfferti;
};
