// Extraction: every entry, a chosen set relative to the current folder, or one entry.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CEstrazione.h"
#include "CMotivoErrore.h"
#include "CSiNoTutti.h"
#include "FloppyPath.h"
#include "IInterazioneOperazione.h"
#include "StringTable.h"
#include "UiService.h"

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

CEsitoOperazione CKerboDoc::EstraiTutto(const QString& strDestinazione, bool bSilenzioso)
{
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    ApplicaPassword();
    const int nVoci = m_pZip->entryCount();
    CEstrazione estrazione(*this, strDestinazione, bSilenzioso ? CSiNoTutti::SiTutti : CSiNoTutti::Chiedi, nVoci);
    for (int i = 0; i < nVoci && !estrazione.Interrotta(); ++i) {
        const zip::EntryInfo* pInfo = m_pZip->entry(i);
        if (!pInfo) {
            estrazione.Salta();
            continue;
        }
        const QString strNome = QString::fromStdString(pInfo->name);
        // Folder entries ask nothing and count for nothing, but an empty folder is part of
        // what the archive holds: it is made again.
        if (pInfo->isDirectory()) {
            if (!pInfo->unsafeName && !pInfo->namesFolderItself())
                estrazione.AggiungiCartella({i, ConBarre(strNome), Unisci(strDestinazione, strNome), true});
            else
                estrazione.Salta();
            continue;
        }
        // A name that would land outside the destination is refused without asking.
        if (pInfo->unsafeName) {
            estrazione.Rifiuta(i);
            continue;
        }
        estrazione.Aggiungi({i, ConBarre(strNome), Unisci(strDestinazione, strNome), false});
    }
    const CEsitoOperazione esito = estrazione.Concludi();
    if (bSilenzioso)
        CContestoApplicazione::Corrente().m_aFileTemporanei.append(esito.Fatti());
    return esito;
}

CEsitoOperazione CKerboDoc::EstraiSelezionati(const QList<int>& aFile, const QList<int>& aContenutoCartelle,
                                              const QString& strDestinazione, const QString& strSottocartella,
                                              bool bRegistra, bool bMessaggi)
{
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QString strBase = strSottocartella.isEmpty() ? strDestinazione : Unisci(strDestinazione, strSottocartella);
    ApplicaPassword();
    CEstrazione estrazione(*this, strBase, bMessaggi ? CSiNoTutti::Chiedi : CSiNoTutti::SiTutti,
                           aFile.size() + aContenutoCartelle.size());
    bool bVociMancanti = false;
    for (const QList<int>* pIndici : {&aFile, &aContenutoCartelle}) {
        for (const int nIndice : *pIndici) {
            if (estrazione.Interrotta())
                break;
            const zip::EntryInfo* pInfo = m_pZip->entry(nIndice);
            if (!pInfo || pInfo->namesFolderItself()) {
                bVociMancanti = bVociMancanti || !pInfo;
                estrazione.Salta();
                continue;
            }
            const QString strNome = QString::fromStdString(pInfo->name);
            // Refused before it is recorded: the temporary files are deleted at the end.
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
            if (bRegistra)
                contesto.m_aFileTemporanei.append(strBersaglio);
            // A folder entry of the current folder itself names the base: nothing of its own.
            const QString strRelativoBersaglio =
                !pInfo->isDirectory() ? strRelativo : (strDavanti.isEmpty() ? QStringLiteral("./.") : strDavanti);
            estrazione.Aggiungi({nIndice, ConBarre(strRelativoBersaglio), strBersaglio, pInfo->isDirectory()});
        }
    }
    CEsitoOperazione esito = estrazione.Concludi();
    if (bVociMancanti)
        esito.SegnaFallita();
    if (esito.Interrotta())
        AbbandonaDopoErrore();
    // Entries left out are a failure to report, not a success.
    if (bMessaggi && !esito.Fallimenti().isEmpty())
        CMotivoErrore::MostraEstrazioneFallita(esito);
    else if (bMessaggi)
        platform::UiService::current().messageBox(platform::MessageIcon::Information,
                                                  CContestoApplicazione::Didascalia(),
                                                  StringTable::kerbo().text(61216) + strDestinazione);
    return esito;
}

bool CKerboDoc::EstraiFile(int nIndice, const QString& strDestinazione)
{
    return m_pZip && m_pZip->extractEntry(nIndice, strDestinazione.toStdString(), false);
}
