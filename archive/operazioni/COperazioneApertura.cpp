/*
 * Puts archives on screen: asks for a path, gets a document and its window from the frame, opens
 * or creates the archive, then fills the window or closes it. ApriArchivio and NuovoArchivio
 * follow the same order: DocumentoInFinestra, the open, then Mostra on success or Abbandona on
 * failure. The window is linked to the document before the open, and both endings rely on that
 * link. ApriDocumento uses none of the window steps.
 */
#include "COperazioneApertura.h"

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "FileFilter.h"
#include "FloppyPath.h"
#include "IFinestraArchivio.h"
#include "Testi.h"

#include <QFileInfo>

bool COperazioneApertura::ApriArchivio(const QString& strPercorso, IModelloDocumento& modello,
                                       CContestoApplicazione& contesto)
{
    // Asked before any window is made, so an archive already shown gets no second one, and the
    // call still counts as a success.
    if (IFinestraArchivio* pAperta = contesto.FinestraAperta(strPercorso)) {
        pAperta->Attiva();
        return true;
    }
    CKerboDoc* pDoc = DocumentoInFinestra(modello);
    if (!pDoc)
        return false;
    COperazioneApertura apertura(*pDoc, contesto);
    // The document already has its window here, so a recovered archive is not announced by a
    // message box.
    if (!apertura.Apri(strPercorso, zip::OpenMode::readWrite)) {
        apertura.Abbandona();
        return false;
    }
    apertura.Mostra(strPercorso, false, modello);
    return true;
}

bool COperazioneApertura::NuovoArchivio(IModelloDocumento& modello, CContestoApplicazione& contesto)
{
    const QString strPercorso = ScegliNuovo(contesto.DirNuovo());
    if (strPercorso.isEmpty())
        return false;
    // Remembered as soon as a name is chosen, even if the creation then fails.
    contesto.ImpostaDirNuovo(QFileInfo(strPercorso).absolutePath());

    const zip::OpenMode modo =
        platform::FloppyPath::isOnFloppy(strPercorso) ? zip::OpenMode::createSpanned : zip::OpenMode::create;
    CKerboDoc* pDoc = DocumentoInFinestra(modello);
    if (!pDoc)
        return false;
    COperazioneApertura apertura(*pDoc, contesto);
    // ApriZip is called directly because Apri treats only OpenMode::create as a creation:
    // createSpanned would reach its floppy retry. The failure also has a message of its own here.
    if (pDoc->ApriZip(strPercorso, modo, 0) != CKerboDoc::Aperto) {
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(Testo::CreaNonCreato));
        apertura.Abbandona();
        return false;
    }
    pDoc->Attacca(strPercorso);
    apertura.Mostra(strPercorso, true, modello);
    return true;
}

bool COperazioneApertura::ApriDocumento(CKerboDoc& doc, CContestoApplicazione& contesto, const QString& strPercorso,
                                        zip::OpenMode modo, bool bDiceFallimento)
{
    return COperazioneApertura(doc, contesto).Apri(strPercorso, modo, bDiceFallimento);
}

QString COperazioneApertura::ScegliArchivio(CContestoApplicazione& contesto)
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::OpenFile;
    // The MFC form, pairs of label and pattern split by bars and closed by two, is passed through
    // qtFileFilter for the dialog.
    richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
    richiesta.defaultSuffix = QStringLiteral("zip");
    richiesta.directory = contesto.DirApri();
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (!scelta.accepted || scelta.paths.isEmpty())
        return {};
    // Kept with a closing slash, unlike the folder for new archives: /dati/foto.zip leaves /dati/
    // here.
    contesto.ImpostaDirApri(QFileInfo(scelta.paths.first()).absolutePath() + QLatin1Char('/'));
    return scelta.paths.first();
}

QString COperazioneApertura::ScegliNuovo(const QString& strCartella)
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::SaveFile;
    richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
    richiesta.defaultSuffix = QStringLiteral("zip");
    richiesta.confirmOverwrite = true;
    richiesta.directory = strCartella;
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    return scelta.accepted && !scelta.paths.isEmpty() ? scelta.paths.first() : QString();
}

CKerboDoc* COperazioneApertura::DocumentoInFinestra(IModelloDocumento& modello)
{
    IFinestraArchivio* pFinestra = nullptr;
    CKerboDoc* pDoc = modello.NuovoDocumento(&pFinestra);
    // Both are needed, since the window is used from here on without a null test.
    if (!pDoc || !pFinestra)
        return nullptr;
    pFinestra->Mostra();
    modello.ImpostaSettimoOrdinamento(pFinestra->LayoutEsplora());
    // Mostra and Abbandona get the window back through this link, so it must be set before either
    // runs.
    pDoc->ImpostaFinestra(pFinestra);
    return pDoc;
}

void COperazioneApertura::Mostra(const QString& strPercorso, bool bNuovo, IModelloDocumento& modello)
{
    CKerboDoc& doc = Documento();
    IFinestraArchivio* pFinestra = doc.Finestra();
    Contesto().AggiungiFileRecente(strPercorso);
    pFinestra->ImpostaTitolo(strPercorso);
    doc.CalcolaTotali(bNuovo);
    // Only an archive that was opened, not a new one, changes the floppy entry.
    if (!bNuovo)
        modello.ScambiaVoceFloppy(doc.SuFloppy());
    Contesto().AggiungiFileAperto(strPercorso, pFinestra);
    // The first refresh comes last, when the title and the totals are in place.
    pFinestra->AggiornamentoIniziale();
}

void COperazioneApertura::Abbandona()
{
    // Read before the link is cleared, as the document could not give it afterwards; the link goes
    // before Chiudi, so the document does not point to a closing window.
    IFinestraArchivio* pFinestra = Documento().Finestra();
    Documento().ImpostaFinestra(nullptr);
    pFinestra->Chiudi();
}
