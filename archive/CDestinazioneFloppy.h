#pragma once

#include "FloppyStatus.h"
#include "ScratchFolder.h"

#include <QSet>
#include <QString>

#include <memory>

namespace platform {
class FloppyDrive;
}

// The destination of an extraction on the drive A: ("A:\docs"). The ZIP layer cannot write on
// the disk itself: it writes into a staging folder of the private temporary folder, and each
// entry it wrote is then put on the disk (its folders made first) and its staged copy removed,
// so that a later entry of the same name is staged and asked about again.
class CDestinazioneFloppy {
public:
    explicit CDestinazioneFloppy(const QString& strDestinazione);
    ~CDestinazioneFloppy();
    CDestinazioneFloppy(const CDestinazioneFloppy&) = delete;
    CDestinazioneFloppy& operator=(const CDestinazioneFloppy&) = delete;

    // Makes the staging folder and reads what the disk holds; false, with Motivo(), when the
    // disk cannot be read or there is nowhere to stage.
    bool Prepara();
    // Where the ZIP layer writes the entries.
    QString CartellaLocale() const;
    // A file or a folder of that path (a target of the overwrite question) is on the disk.
    bool Esiste(const QString& strBersaglio) const;
    // Puts on the disk the entry staged at strRelativo (below the destination, "/" between
    // folders); false, with Motivo(), when the disk refused it.
    bool Posa(const QString& strRelativo, bool bCartella);
    // Why the last step failed, in the words of the extraction's failure message.
    const QString& Motivo() const { return m_strMotivo; }

private:
    bool FaiCartelle(const QString& strNome);
    bool Fallisci(platform::FloppyStatus stato, const QString& strNome);

    platform::FloppyDrive& m_unita;
    QString m_strDestinazione;  // "A:\docs"
    std::unique_ptr<platform::ScratchFolder> m_pCartella;
    QSet<QString> m_aPresenti;  // names on the disk, in lower case: FAT ignores case
    QString m_strMotivo;
};
