/*
 * Adds files and folders to an archive or merges another one into it, and offers the dialog that
 * chooses them. Esegui opens the archive the request names, or works on the one already open, then
 * runs Aggiungi, Concludi for a creation, and Riferisci. A new archive is built under a working
 * name, so the document is first open on that path and then reopened on the final one. One
 * CEsitoOperazione travels through these steps and carries what was done, what failed and whether
 * the run was cut short.
 */
#include "COperazioneAggiunta.h"

#include "Archive.h"
#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CFileDialogEx.h"
#include "CKerboDoc.h"
#include "Testi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>

COperazioneAggiunta::COperazioneAggiunta(CKerboDoc& doc, CContestoApplicazione& contesto) : COperazione(doc, contesto)
{
}

bool COperazioneAggiunta::Scegli(Scelta& scelta) const
{
    // The folder files were last added from, else the archive's own (one on the drive A: has
    // none the dialog can show).
    const QString& strArchivio = Documento().Percorso();
    // With no remembered folder and an archive path that is not absolute, the dialog gets the
    // empty folder as it is.
    const QString strCartella = Contesto().DirAggiungi().isEmpty() && QDir::isAbsolutePath(strArchivio)
                                    ? QFileInfo(strArchivio).absolutePath()
                                    : Contesto().DirAggiungi();
    CFileDialogEx dialogo(QStringLiteral("Selezionare i Files da aggiungere :"),
                          QStringLiteral("Tutti i Files (*.*)|*.*||"), strCartella);
    dialogo.ScegliAncheCartelle();
    if (!dialogo.DoModal() || dialogo.Percorsi().isEmpty())
        return false;
    for (const QString& strPercorso : dialogo.Percorsi())
        (QFileInfo(strPercorso).isDir() ? scelta.aCartelle : scelta.aFile).append(strPercorso);
    scelta.bMantieniPercorso = dialogo.m_nSalvaPercorso == 1;
    // The parent of the first choice is remembered, also when that choice is itself a folder:
    // /dati/foto leaves /dati.
    Contesto().ImpostaDirAggiungi(QFileInfo(dialogo.Percorsi().first()).absolutePath());
    // A folder chosen along with the archive rules the merge out. After a Yes the archive stays in
    // aFile too, but Aggiungi looks at strAltroZip first.
    if (scelta.aCartelle.isEmpty() && VuoleUnire(scelta.aFile))
        scelta.strAltroZip = scelta.aFile.first();
    return true;
}

bool COperazioneAggiunta::VuoleUnire(const QStringList& aFile)
{
    // Exactly one path ending in .zip, in upper or lower case, brings up the question; two
    // archives are added as plain files.
    if (aFile.size() != 1 || aFile.first().right(4).compare(QStringLiteral(".zip"), Qt::CaseInsensitive) != 0)
        return false;
    return Messaggio(platform::MessageIcon::Question, Stringa(Testo::TitoloUnire), Stringa(Testo::DomandaUnire),
                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

CEsitoOperazione COperazioneAggiunta::Esegui(const Richiesta& richiesta)
{
    // The returns before Aggiungi hand back this failed outcome, and Riferisci is not reached for
    // them.
    CEsitoOperazione esito(false);
    // A new archive is made in a file of its own beside the target and takes the target's name
    // only when whole: a failed or cancelled add leaves a file of that name as it was.
    const bool bCrea = richiesta.modo == zip::OpenMode::create && !richiesta.strArchivio.isEmpty();
    // Only OpenMode::create gets a working file; the other modes act straight on the named path.
    const QString strLavoro = bCrea ? FileDiLavoro(richiesta.strArchivio) : richiesta.strArchivio;
    if (bCrea && strLavoro.isEmpty()) {
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(Testo::ZipIlleggibile));
        return esito;
    }
    {
        const CAttesa attesa(Interazione());
        if (!richiesta.strArchivio.isEmpty() && !Apri(strLavoro, richiesta.modo)) {
            // FileDiLavoro has already made the file on disk, so a failed open must take it away
            // again.
            if (bCrea)
                QFile::remove(strLavoro);
            return esito;
        }
        // An empty strArchivio skips the open above, so a document with no archive is stopped
        // here, without a message.
        if (!Documento().ZipAperto() || RifiutaModifica())
            return esito;
        esito = Aggiungi(richiesta);
        // Called for an interrupted add as well, since Concludi is also what removes the working
        // file.
        if (bCrea)
            Concludi(strLavoro, richiesta.strArchivio, esito);
    }
    Contesto().AzzeraProgresso();
    // A merge adds the other archive's entries from copies in the temporary folder.
    if (!richiesta.strAltroZip.isEmpty())
        Contesto().AggiungiFileTemporanei(esito.Fatti());
    Riferisci(richiesta, esito);
    return esito;
}

QString COperazioneAggiunta::FileDiLavoro(const QString& strArchivio)
{
    const QFileInfo archivio(strArchivio);
    // The file sits in the target's own folder so that the later rename stays within one file
    // system. For foto.zip the template is .foto.zip.kerbo-nuovo-XXXXXX, where QTemporaryFile
    // replaces the X's to get an unused name.
    QTemporaryFile file(archivio.absoluteDir().filePath(QLatin1Char('.') + archivio.fileName() +
                                                        QStringLiteral(".kerbo-nuovo-XXXXXX")));
    // Otherwise the file would vanish with this local object on return; from here on the caller
    // has to rename or remove it.
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

void COperazioneAggiunta::Concludi(const QString& strLavoro, const QString& strArchivio, CEsitoOperazione& esito)
{
    CKerboDoc& doc = Documento();
    // The order of the tests matters: the close is tried only after an add that was not
    // interrupted, and the rename only after a good close, so an unfinished archive never takes
    // the target's name.
    const bool bIntero =
        !esito.Interrotta() && doc.ChiudiZip(false) &&
        std::rename(QFile::encodeName(strLavoro).constData(), QFile::encodeName(strArchivio).constData()) == 0;
    if (!bIntero) {
        // The document gives up the working file before it is removed from the disk.
        doc.ChiudiZip(true);
        doc.SegnaAperto(false);
        QFile::remove(strLavoro);
        // A failed close or rename is not in the outcome yet; recorded as an interruption, it
        // makes Riferisci tell a failure instead of a success. An interrupted add keeps the cause
        // it already has.
        if (!esito.Interrotta())
            esito.Interrompi({strArchivio, CausaFallimento::GuastoArchivio, {}});
        return;
    }
    // The document was opened on the working file, and Riapri takes no path, so the final one must
    // be set first.
    doc.ImpostaPercorso(strArchivio);
    if (doc.Riapri())
        doc.Attacca(strArchivio);
}

CEsitoOperazione COperazioneAggiunta::Aggiungi(const Richiesta& richiesta)
{
    CKerboDoc& doc = Documento();
    const int nLivello = Contesto().Compressione();
    // A merge is the whole job: aFile and aCartelle are not looked at.
    if (!richiesta.strAltroZip.isEmpty())
        return doc.UnisciZip(richiesta.strAltroZip, Contesto().CartellaTemporanea(), nLivello);
    CEsitoOperazione esito;
    if (!richiesta.aFile.isEmpty())
        esito = doc.AggiungiFile(richiesta.aFile, richiesta.bMantieniPercorso, richiesta.strBase, nLivello);
    for (const QString& strCartella : richiesta.aCartelle) {
        // An interruption, in the files or in an earlier folder, leaves out the folders that
        // remain.
        if (esito.Interrotta())
            break;
        const CEsitoOperazione cartella =
            doc.AggiungiCartella(strCartella, nLivello, richiesta.bMantieniPercorso && richiesta.strBase.isEmpty());
        for (const QString& strFatto : cartella.Fatti())
            esito.AggiungiFatto(strFatto);
        for (const CFallimento& fallimento : cartella.Fallimenti())
            esito.AggiungiFallimento(fallimento);
        // Cancel is tested first and kept apart from a breakdown, because Riferisci stays silent
        // for the one and shows an error for the other.
        if (cartella.Annullata())
            esito.Annulla();
        else if (cartella.Interrotta())
            esito.Interrompi({QString(), CausaFallimento::GuastoArchivio, {}});
    }
    return esito;
}

Testo::Id COperazioneAggiunta::TestoDelFallimento(CausaFallimento causa)
{
    switch (causa) {
    case CausaFallimento::NonLetto:
        return Testo::LetturaFileFallita;
    case CausaFallimento::NonChiuso:
        return Testo::ChiusuraFileFallita;
    // Causes without a text of their own are told as a failure to open the file.
    default:
        return Testo::AperturaFileFallita;
    }
}

void COperazioneAggiunta::Riferisci(const Richiesta& richiesta, const CEsitoOperazione& esito) const
{
    if (richiesta.rapporto == Rapporto::Nessuno || esito.Annullata())
        return;
    const bool bElenco = richiesta.rapporto == Rapporto::Completo;
    // A merge ends here either way: success shows nothing, and failure only under Completo.
    if (!richiesta.strAltroZip.isEmpty()) {
        if (!esito && bElenco)
            Messaggio(platform::MessageIcon::Error, Stringa(Testo::TitoloErroreUnione), Stringa(Testo::UnioneFallita));
        return;
    }
    if (esito.Interrotta()) {
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(Testo::AggiuntaFallita));
        return;
    }
    // The full-path rule reports no file of its own, but lists it all the same; so do the files
    // found in the folders, which could be many.
    const bool bPercorsoCompleto = richiesta.bMantieniPercorso && richiesta.strBase.isEmpty();
    // Only failures named directly in aFile get a box: three unread files inside a chosen folder
    // open none.
    const QSet<QString> scelti(richiesta.aFile.cbegin(), richiesta.aFile.cend());
    if (!bPercorsoCompleto)
        for (const CFallimento& fallimento : esito.Fallimenti())
            if (scelti.contains(fallimento.strNome))
                Messaggio(platform::MessageIcon::Error, Stringa(Testo::TitoloAggiuntaImpossibile),
                          Stringa(TestoDelFallimento(fallimento.causa)));
    // Reached also when single files failed, since only an interruption has returned above.
    Messaggio(platform::MessageIcon::Information, Stringa(Testo::OperazioneRiuscita), Stringa(Testo::AggiuntaRiuscita));
    if (bElenco && !esito.FileNonLetti().isEmpty())
        Messaggio(platform::MessageIcon::Warning, QStringLiteral("Attenzione"), TestoNonAggiunti(esito));
}

QString COperazioneAggiunta::TestoNonAggiunti(const CEsitoOperazione& esito)
{
    QString strTesto = Stringa(Testo::FileNonAggiunti);
    for (const QString& strPercorso : esito.FileNonLetti())
        strTesto += strPercorso + QLatin1Char('\n');
    return strTesto;
}
