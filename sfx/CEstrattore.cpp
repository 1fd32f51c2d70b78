#include "CEstrattore.h"

#include "Archive.h"
#include "CZipException.h"

#include <exception>

CEstrattore::Esito CEstrattore::EstraiTutto(const QString& strArchivio, const QString& strDestinazione,
                                            const Avanzamento& avanzamento, const ChiediPassword& chiediPassword)
{
    Esito esito;
    zip::Archive archivio;
    const std::string destinazione = strDestinazione.toStdString();
    try {
        archivio.open(strArchivio.toStdString(), zip::OpenMode::readOnly);
        const int nTotale = archivio.entryCount();
        avanzamento(0, nTotale);
        zip::EntryInfo info;
        bool bPasswordChiesta = false;
        for (int i = 0; i < nTotale; ++i) {
            esito.strVoce = archivio.entryInfo(i, info) ? QString::fromStdString(info.name) : QString();
            if (info.isEncrypted() && !bPasswordChiesta) {
                bPasswordChiesta = true;
                archivio.setPassword(chiediPassword().toStdString());
            }
            if (!archivio.extractEntry(i, destinazione, true))
                esito.aRifiutati << esito.strVoce;
            avanzamento(i + 1, nTotale);
        }
        esito.strVoce.clear();
        // Only read: there is nothing to write back, so it is let go without a commit.
        archivio.close(true);
        esito.bRiuscito = true;
    } catch (const zip::CZipException& errore) {
        esito.nCausa = errore.cause();
    } catch (const std::exception&) {
        // Out of memory, say: reported like any other failure instead of ending the program.
        esito.nCausa = zip::ZipCause::generic;
    }
    if (!esito.bRiuscito)
        archivio.close(true);
    return esito;
}
