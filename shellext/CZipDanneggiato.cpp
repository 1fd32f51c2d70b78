/*
 * Opens the file read-only and lets zip::looksLikeLostDirectory judge it through a reading
 * callback; a file that cannot be opened counts as not damaged.
 */
#include "CZipDanneggiato.h"

#include "EndRecordSearch.h"

#include <QFile>

bool CZipDanneggiato::Sembra(const QString& strPercorso)
{
    QFile file(strPercorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A failed seek or read is reported as 0 bytes, and a short read as the bytes really obtained.
    const auto leggi = [&file](uint64_t nPosizione, uint8_t* pDati, size_t nByte) -> size_t {
        if (!file.seek(static_cast<qint64>(nPosizione)))
            return 0;
        const qint64 nLetti = file.read(reinterpret_cast<char*>(pDati), static_cast<qint64>(nByte));
        return nLetti < 0 ? 0 : static_cast<size_t>(nLetti);
    };
    return zip::looksLikeLostDirectory(leggi, static_cast<uint64_t>(file.size()));
}
