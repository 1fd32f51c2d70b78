/*
 * Converts between lists of file paths and the MIME data of drags and the clipboard. Crea writes
 * the paths as addresses, adding the file managers' formats for the clipboard only, and Percorsi
 * reads them back, using the copied-files format only when there is no address list.
 */
#include "CDatiFile.h"

#include <QMimeData>
#include <QUrl>

QMimeData* CDatiFile::Crea(const QStringList& aPercorsi, Appunti appunti)
{
    QList<QUrl> aIndirizzi;
    for (const QString& strPercorso : aPercorsi)
        aIndirizzi.append(QUrl::fromLocalFile(strPercorso));
    auto* pDati = new QMimeData;
    pDati->setUrls(aIndirizzi);
    if (appunti == Appunti::No)
        return pDati;
    QByteArray copiati(appunti == Appunti::Taglio ? "cut" : "copy");
    for (const QUrl& indirizzo : std::as_const(aIndirizzi))
        copiati += '\n' + indirizzo.toEncoded();
    pDati->setData(QString::fromLatin1(FormatoCopiati), copiati);
    if (appunti == Appunti::Taglio)
        pDati->setData(QString::fromLatin1(FormatoTaglioKde), "1");
    return pDati;
}

QStringList CDatiFile::Percorsi(const QMimeData* pDati)
{
    if (!pDati)
        return {};
    QList<QUrl> aIndirizzi = pDati->urls();
    if (aIndirizzi.isEmpty() && pDati->hasFormat(QString::fromLatin1(FormatoCopiati))) {
        // "copy" or "cut" on the first line, then one address a line.
        const QList<QByteArray> aRighe = pDati->data(QString::fromLatin1(FormatoCopiati)).split('\n');
        // Starts at 1 to skip the "copy" or "cut" word.
        for (qsizetype i = 1; i < aRighe.size(); ++i)
            if (!aRighe.at(i).trimmed().isEmpty())
                aIndirizzi.append(QUrl::fromEncoded(aRighe.at(i).trimmed()));
    }
    QStringList aPercorsi;
    for (const QUrl& indirizzo : std::as_const(aIndirizzi))
        if (indirizzo.isLocalFile() && !indirizzo.toLocalFile().isEmpty())
            aPercorsi.append(indirizzo.toLocalFile());
    return aPercorsi;
}
