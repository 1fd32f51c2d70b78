#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Extracts every entry of an archive below a folder, with the stored paths: the read side of
// the self-extractor. The archive may follow a prefix (the stub) in its file. A failure of the
// ZIP layer stops the extraction at that entry; what was written stays on disk.
class CEstrattore {
public:
    struct Esito {
        bool bRiuscito = false;
        int nCausa = 0;          // the ZIP layer's cause of the failure
        QString strVoce;         // the entry being extracted then; empty when opening failed
        QStringList aRifiutati;  // entries the ZIP layer would not write (unsafe name, method)
    };
    // Told the entry count first (position 0), then the position after each entry.
    using Avanzamento = std::function<void(int nPosizione, int nTotale)>;
    // Asked once, at the first encrypted entry; empty when there is none to give.
    using ChiediPassword = std::function<QString()>;

    static Esito EstraiTutto(const QString& strArchivio, const QString& strDestinazione, const Avanzamento& avanzamento,
                             const ChiediPassword& chiediPassword);
};
