// Extraction: every entry, a chosen set relative to the current folder, or one entry.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CEstrazione.h"
#include "CSiNoTutti.h"
#include "FloppyPath.h"
#include "IInterazioneOperazione.h"

namespace {

// A disk folder joined with an entry name or folder suffix: "\" becomes "/", and a separator
// already at the join is not doubled. On the drive A: the path keeps Kerbo's form there,
// "A:\docs\a.txt".
QString Unisci(const QString& strCartella, QString strNome)
{
    strNome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (strNome.startsWith(QLatin1Char('/')))
        strNome.remove(0, 1);
    if (platform::FloppyPath::isOnFloppy(strCartella))
        return platform::FloppyPath::kerboPath(platform::FloppyPath::nameBelow(strCartella, strNome));
    if (strCartella.isEmpty() || strCartella.endsWith(QLatin1Char('/')))
        return strCartella + strNome;
    return strCartella + QLatin1Char('/') + strNome;
}

// The name with "/" between folders, as the ZIP layer takes a path below a folder.
QString ConBarre(QString strNome)
{
    return strNome.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

bool CKerboDoc::ChiediPassword()
{
    return Interazione().ChiediPassword(m_strPassword);
}

void CKerboDoc::ChiediPasswordSeManca(const zip::EntryInfo& info)
{
    if (info.isEncrypted() && m_strPassword.isEmpty()) {
        ChiediPassword();
        ApplicaPassword();
    }
}

CEsitoOperazione CKerboDoc::EstraiTutto(const QString& strDestinazione, bool bDomande)
{
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    ApplicaPassword();
    const int nVoci = m_pZip->entryCount();
    qint64 nByte = 0;
    for (int i = 0; i < nVoci; ++i)
        nByte += CEstrazione::Byte(*this, i);
    CEstrazione estrazione(*this, strDestinazione, bDomande ? Sovrascrittura::Chiedi : Sovrascrittura::SiTutti, nByte);
    for (int i = 0; i < nVoci && !estrazione.Interrotta(); ++i) {
        const zip::EntryInfo* pInfo = m_pZip->entry(i);
        if (!pInfo) {
            estrazione.Salta(i);
            continue;
        }
        const QString strNome = QString::fromStdString(pInfo->name);
        // Folder entries ask nothing and count for nothing, but an empty folder is part of
        // what the archive holds: it is made again.
        if (pInfo->isDirectory()) {
            if (!pInfo->unsafeName && !pInfo->namesFolderItself())
                estrazione.AggiungiCartella({i, ConBarre(strNome), Unisci(strDestinazione, strNome), true});
            continue;
        }
        // A name that would land outside the destination is refused without asking.
        if (pInfo->unsafeName) {
            estrazione.Rifiuta(i);
            continue;
        }
        estrazione.Aggiungi({i, ConBarre(strNome), Unisci(strDestinazione, strNome), false});
    }
    return estrazione.Concludi();
}

CEsitoOperazione CKerboDoc::EstraiSelezionati(const QList<int>& aFile, const QList<int>& aContenutoCartelle,
                                              const QString& strDestinazione, const QString& strSottocartella,
                                              bool bDomande)
{
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    const QString strBase = strSottocartella.isEmpty() ? strDestinazione : Unisci(strDestinazione, strSottocartella);
    ApplicaPassword();
    qint64 nByte = 0;
    for (const QList<int>* pIndici : {&aFile, &aContenutoCartelle})
        for (const int nIndice : *pIndici)
            nByte += CEstrazione::Byte(*this, nIndice);
    CEstrazione estrazione(*this, strBase, bDomande ? Sovrascrittura::Chiedi : Sovrascrittura::SiTutti, nByte);
    bool bVociMancanti = false;
    for (const QList<int>* pIndici : {&aFile, &aContenutoCartelle}) {
        for (const int nIndice : *pIndici) {
            if (estrazione.Interrotta())
                break;
            const zip::EntryInfo* pInfo = m_pZip->entry(nIndice);
            if (!pInfo || pInfo->namesFolderItself()) {
                bVociMancanti = bVociMancanti || !pInfo;
                estrazione.Salta(nIndice);
                continue;
            }
            const QString strNome = QString::fromStdString(pInfo->name);
            if (pInfo->unsafeName) {
                estrazione.Rifiuta(nIndice);
                continue;
            }
            // The path below the current folder; a folder entry's target is its folder.
            const QString strNomeBase = NomeBase(strNome, false);
            const QString strRelativo = strNome.mid(m_strCartellaCorrente.size());
            const QString strDavanti = strRelativo.left(strRelativo.size() - strNomeBase.size());
            const QString strCartella = strDavanti.isEmpty() ? strBase : Unisci(strBase, strDavanti);
            const QString strBersaglio = Unisci(strCartella, strNomeBase);
            // A folder entry of the current folder itself names the base: nothing of its own.
            const QString strRelativoBersaglio =
                !pInfo->isDirectory() ? strRelativo : (strDavanti.isEmpty() ? QStringLiteral("./.") : strDavanti);
            estrazione.Aggiungi({nIndice, ConBarre(strRelativoBersaglio), strBersaglio, pInfo->isDirectory()});
        }
    }
    CEsitoOperazione esito = estrazione.Concludi();
    if (bVociMancanti)
        esito.SegnaFallita();
    if (esito.Interrotta() && !esito.Annullata())
        AbbandonaDopoErrore();
    return esito;
}

bool CKerboDoc::EstraiFile(int nIndice, const QString& strDestinazione)
{
    return m_pZip && m_pZip->extractEntry(nIndice, strDestinazione.toStdString(), false);
}
