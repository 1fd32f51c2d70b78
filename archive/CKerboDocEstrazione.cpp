// Extraction: every entry, a chosen set relative to the current folder, or one entry.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CContestoApplicazione.h"
#include "CMotivoErrore.h"
#include "CZipException.h"
#include "CPassword.h"
#include "CSiNoTutti.h"
#include "StringTable.h"
#include "UiService.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A disk folder joined with an entry name or folder suffix: "\" becomes "/", and a separator
// already at the join is not doubled.
QString Unisci(const QString& strCartella, QString strNome)
{
    strNome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (strNome.startsWith(QLatin1Char('/')))
        strNome.remove(0, 1);
    if (strCartella.isEmpty() || strCartella.endsWith(QLatin1Char('/')))
        return strCartella + strNome;
    return strCartella + QLatin1Char('/') + strNome;
}

bool Esiste(const QString& strPercorso)
{
    return QFileInfo::exists(strPercorso);
}

// One step of the overwrite rule: modes 0 to 2 ask again for an existing target; "yes to
// all" and "no to all" hold for the rest of the call.
int ModoPer(int nModo, const QString& strBersaglio)
{
    if (nModo != CSiNoTutti::Chiedi && nModo != CSiNoTutti::Si && nModo != CSiNoTutti::No)
        return nModo;
    return Esiste(strBersaglio) ? CSiNoTutti::ChiediSovrascrittura(strBersaglio) : CSiNoTutti::Si;
}

// The first encrypted entry met without a password asks for it; the library gets the answer
// whatever the dialog's outcome.
void ChiediPasswordSeManca(CKerboDoc& doc, const zip::EntryInfo& info)
{
    if (info.isEncrypted() && doc.m_strPassword.isEmpty()) {
        doc.ChiediPassword();
        doc.ApplicaPassword();
    }
}

// Text 61226, followed by why when it is known.
void MessaggioEstrazioneFallita(const QString& strMotivo)
{
    QString strTesto = StringTable::kerbo().text(61226);
    if (!strMotivo.isEmpty())
        strTesto += QStringLiteral("\n\n") + strMotivo;
    platform::UiService::current().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                                              strTesto);
}

}  // namespace

bool CKerboDoc::ChiediPassword()
{
    CPassword dialogo(&m_strPassword);
    return platform::UiService::current().runDialog(dialogo) == QDialog::Accepted;
}

bool CKerboDoc::EstraiTutto(const QString& strDestinazione, bool bSilenzioso)
{
    if (!m_pZip || !m_pZip->isOpen())
        return false;
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const std::string strCartella = strDestinazione.toStdString();
    bool bRiuscito = true;
    try {
        ApplicaPassword();
        int nModo = bSilenzioso ? CSiNoTutti::SiTutti : CSiNoTutti::Chiedi;
        zip::EntryInfo info;
        for (int i = 0; i < m_pZip->entryCount(); ++i) {
            if (m_bProgresso)
                contesto.PassoProgresso();
            if (!m_pZip->entryInfo(i, info))
                continue;
            // Folder entries ask nothing and count for nothing, but an empty folder is part of
            // what the archive holds: it is made again.
            if (info.isDirectory()) {
                if (!info.unsafeName)
                    m_pZip->extractEntry(i, strCartella, true);
                continue;
            }
            ChiediPasswordSeManca(*this, info);
            // A name that would land outside the destination is refused without asking.
            if (info.unsafeName) {
                bRiuscito = bRiuscito && nModo == CSiNoTutti::NoNessuno;
                continue;
            }
            const QString strBersaglio = Unisci(strDestinazione, QString::fromStdString(info.name));
            nModo = ModoPer(nModo, strBersaglio);
            if (nModo == CSiNoTutti::Si || nModo == CSiNoTutti::SiTutti) {
                if (!m_pZip->extractEntry(i, strCartella, true))
                    bRiuscito = false;
                if (bSilenzioso)
                    contesto.m_aFileTemporanei.append(strBersaglio);
            } else if (nModo == CSiNoTutti::No) {
                nModo = CSiNoTutti::Chiedi;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return bRiuscito;
}

bool CKerboDoc::EstraiSelezionati(const QList<int>& aFile, const QList<int>& aContenutoCartelle,
                                  const QString& strDestinazione, const QString& strSottocartella,
                                  bool bRegistra, bool bMessaggi)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    contesto.m_aFileEstratti.clear();
    if (!m_pZip || !m_pZip->isOpen())
        return false;
    const QString strBase = strSottocartella.isEmpty() ? strDestinazione : Unisci(strDestinazione, strSottocartella);
    bool bRiuscito = true;
    QString strVoce;              // the entry under way, named when it fails
    QStringList aMetodiIgnoti;    // entries left out for a compression method Kerbo does not read
    QString strMotivo;
    try {
        int nModo = bMessaggi ? CSiNoTutti::Chiedi : CSiNoTutti::SiTutti;
        ApplicaPassword();
        zip::EntryInfo info;
        for (const QList<int>* pIndici : {&aFile, &aContenutoCartelle}) {
            for (const int nIndice : *pIndici) {
                if (m_bProgresso)
                    contesto.PassoProgresso();
                if (!m_pZip->entryInfo(nIndice, info)) {
                    bRiuscito = false;
                    continue;
                }
                if (info.namesFolderItself())
                    continue;
                ChiediPasswordSeManca(*this, info);
                // Refused before it is recorded: the temporary files are deleted at the end.
                if (info.unsafeName) {
                    bRiuscito = bRiuscito && nModo == CSiNoTutti::NoNessuno;
                    continue;
                }
                const QString strNome = QString::fromStdString(info.name);
                strVoce = strNome;
                const QString strNomeBase = NomeBase(strNome, false);
                const QString strRelativo = strNome.mid(m_strCartellaCorrente.size());
                const QString strDavanti = strRelativo.left(strRelativo.size() - strNomeBase.size());
                const QString strCartella = strDavanti.isEmpty() ? strBase : Unisci(strBase, strDavanti);
                const QString strBersaglio = Unisci(strCartella, strNomeBase);
                if (bRegistra)
                    contesto.m_aFileTemporanei.append(strBersaglio);
                nModo = ModoPer(nModo, strBersaglio);
                if (nModo == CSiNoTutti::Si || nModo == CSiNoTutti::SiTutti) {
                    // A directory entry writes nothing of its own: its folder is what it gives.
                    if (info.isDirectory())
                        QDir().mkpath(strCartella);
                    if (m_pZip->extractEntry(nIndice, strCartella.toStdString(), false)) {
                        contesto.m_aFileEstratti.append(strBersaglio);
                    } else {
                        bRiuscito = false;
                        if (CMotivoErrore::MetodoNonLeggibile(info))
                            aMetodiIgnoti << CMotivoErrore::MetodoSconosciuto(info);
                    }
                } else if (nModo == CSiNoTutti::No) {
                    nModo = CSiNoTutti::Chiedi;
                }
            }
        }
    } catch (const std::exception& errore) {
        if (const auto* pErroreZip = dynamic_cast<const zip::CZipException*>(&errore))
            strMotivo = CMotivoErrore::DaEccezione(*pErroreZip, strVoce, m_strPassword.isEmpty());
        if (ZipAncoraAperto()) {
            try {
                m_pZip->closeEntryAfterFailure();
            } catch (const std::exception&) {
            }
        }
        m_bZipAperto = false;
        if (bMessaggi)
            MessaggioEstrazioneFallita(strMotivo);
        return false;
    }
    // Entries left out are a failure to report, not a success.
    if (bMessaggi && !aMetodiIgnoti.isEmpty()) {
        MessaggioEstrazioneFallita(aMetodiIgnoti.join(QLatin1Char('\n')));
        return false;
    }
    if (bMessaggi)
        platform::UiService::current().messageBox(platform::MessageIcon::Information,
                                                  CContestoApplicazione::Didascalia(),
                                                  StringTable::kerbo().text(61216) + strDestinazione);
    return bRiuscito;
}

bool CKerboDoc::EstraiFile(int nIndice, const QString& strDestinazione)
{
    return m_pZip && m_pZip->extractEntry(nIndice, strDestinazione.toStdString(), false);
}
