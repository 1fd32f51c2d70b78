/*
 * Opens entries from copies made in the temporary folder. Selected rows become entry indices, and
 * each entry is extracted, made writable, recorded as a temporary file and handed to its
 * associated program or to the viewer. Installers take another path: the whole archive is
 * extracted and the program is started from there. The extraction failures met while viewing end
 * in one routine that closes the archive and reports.
 */
#include "CComandoVisualizza.h"

#include "Archive.h"
#include "CComandoEstrai.h"
#include "CContestoApplicazione.h"
#include "CCopieInModifica.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"
#include "CViewer.h"
#include "Shell.h"
#include "Testi.h"
#include "UiService.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace {

// Entry names separate folders with "\", the file system with "/": "/tmp/k" and "Disk1\Setup.exe"
// give "/tmp/k/Disk1/Setup.exe".
QString Unisci(const QString& strCartella, const QString& strNome)
{
    QString strRelativo = strNome;
    strRelativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return strCartella + QLatin1Char('/') + strRelativo;
}

}  // namespace

CComandoVisualizza::CComandoVisualizza(CKerboDoc& doc) : m_doc(doc) {}

void CComandoVisualizza::Esegui(const QList<CElementoLista>& aRighe)
{
    QList<int> aFile;
    QList<int> aContenuto;
    CComandoEstrai::IndiciDelleRighe(m_doc, aRighe, aFile, aContenuto);
    // File rows come first, then the contents of folder rows, whatever their order in the list.
    Visualizza(aFile + aContenuto);
}

void CComandoVisualizza::Visualizza(const QList<int>& aIndici)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QString strCartella = contesto.CartellaTemporanea();
    if (strCartella.isEmpty())
        return;
    for (int nIndice : aIndici) {
        const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
        if (!pInfo) {
            Fallimento();
            continue;
        }
        // A directory entry has no contents of its own to show.
        if (pInfo->isDirectory())
            continue;
        // The question comes up only while the document has no password; later encrypted entries
        // in the same run reuse the one given.
        if (pInfo->isEncrypted() && m_doc.Password().isEmpty()) {
            m_doc.ChiediPassword();
            m_doc.ApplicaPassword();
        }
        // The copy lies directly in the temporary folder under its base name, so entries of the
        // same name from different folders share one path.
        const QString strNome = m_doc.NomeBase(m_doc.NomeVoce(nIndice), false);
        if (!Estrai(nIndice, strCartella))
            continue;

        const QString strPercorso = Unisci(strCartella, strNome);
        // The copy must stay replaceable by the next view of an entry of the same name.
        const QFile::Permissions permessi = QFile::permissions(strPercorso);
        if (!(permessi & QFile::WriteOwner))
            QFile::setPermissions(strPercorso, permessi | QFile::WriteOwner | QFile::WriteUser);
        // Viewing the same name again reuses the path, which must not be listed twice.
        if (!contesto.FileTemporanei().contains(strPercorso))
            contesto.AggiungiFileTemporanei({strPercorso});
        Apri(strPercorso, strNome, nIndice);
    }
}

bool CComandoVisualizza::Estrai(int nIndice, const QString& strCartella)
{
    QDir().mkpath(strCartella);
    bool bRiuscito = false;
    // The library may report failure by exception or by a false result; both become false here, so
    // the loop above needs a single check.
    try {
        bRiuscito = m_doc.EstraiFile(nIndice, strCartella);
    } catch (const std::exception&) {
        bRiuscito = false;
    }
    if (!bRiuscito)
        Fallimento();
    return bRiuscito;
}

void CComandoVisualizza::Fallimento()
{
    // A failed extraction may already have closed the archive, hence the test. The document is
    // marked as not open in either case, before the message is shown.
    if (m_doc.ZipAperto())
        m_doc.ChiudiZip(false);
    m_doc.SegnaAperto(false);
    platform::UiService::current().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                                              Stringa(Testo::FileNonAccessibile));
}

void CComandoVisualizza::Apri(const QString& strPercorso, const QString& strNome, int nIndice)
{
    platform::Shell& shell = platform::Shell::current();
    if (shell.hasAssociatedApplication(strPercorso)) {
        // Watched before the program starts, so that no save of its escapes.
        if (CCopieInModifica* pCopie = m_doc.CopieInModifica())
            pCopie->Osserva(strPercorso, nIndice);
        // When the program can't be started, control falls through to the built-in viewer, as it
        // does for a file type without a program.
        if (shell.openPath(strPercorso))
            return;
    }
    CViewer viewer(strPercorso, strNome);
    platform::UiService::current().runDialog(viewer);
}

// Expects the last name component: "SETUP.EXE" matches, "Disk1\Setup.exe" doesn't.
bool CComandoVisualizza::IsInstallatore(const QString& strNomeBase)
{
    return strNomeBase.compare(QStringLiteral("Setup.exe"), Qt::CaseInsensitive) == 0 ||
           strNomeBase.compare(QStringLiteral("Install.exe"), Qt::CaseInsensitive) == 0;
}

void CComandoVisualizza::Installa(int nIndice)
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QString strCartella = contesto.CartellaTemporanea();
    // Read before extracting, because a failure there can close the archive and the name is still
    // needed for the start below. It is the full entry name, since the extracted tree keeps its
    // folders.
    const QString strNomeVoce = m_doc.NomeVoce(nIndice);
    if (strCartella.isEmpty() || strNomeVoce.isEmpty())
        return;
    QDir().mkpath(strCartella);
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = strCartella;
    richiesta.bDomande = false;
    richiesta.bTemporanei = true;
    const CEsitoOperazione esito = COperazioneEstrazione(m_doc, contesto).Esegui(richiesta);
    // Copies of entries opened in their programs may have been written over: they are no
    // longer the programs'.
    CCopieInModifica::Dimentica(esito.Fatti());
    // Whatever the extraction gave, the installer is started; its failure is not reported.
    platform::Shell::current().openPath(Unisci(strCartella, strNomeVoce));
}
