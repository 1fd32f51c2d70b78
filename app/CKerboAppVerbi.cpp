// The handlers of the verbs the file manager asks for: each opens or creates an archive in a
// document of its own that no window shows, runs one operation and returns.

#include "CKerboApp.h"

#include "Archive.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "COperazioneApertura.h"
#include "COperazioneRiparazione.h"
#include "CSpostamentoFloppy.h"
#include "Shell.h"
#include "UiService.h"
#include "VerbLine.h"

#include <QFileInfo>

namespace {

// The final slash is kept, so "/a/b.zip" gives "/a/". A path without a slash gives an empty
// string: lastIndexOf returns -1 and left(0) takes nothing.
QString CartellaDi(const QString& strPercorso)
{
    return strPercorso.left(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

// Trailing slashes go first, because "/a/b/" would otherwise end in an empty name instead of "b".
// The loop stops at one character, so "/" is kept and yields an empty name.
QString UltimoComponente(const QString& strPercorso)
{
    QString strPulito = strPercorso;
    while (strPulito.size() > 1 && strPulito.endsWith(QLatin1Char('/')))
        strPulito.chop(1);
    return strPulito.mid(strPulito.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

// The request is taken by value, so the report mode set here does not reach the caller's copy. The
// document may already be open, as in VerboSmartEstrai, or still be empty with the archive named
// in the request. Its recovery report is read only after the extraction.
CEsitoOperazione CKerboApp::EstraiPerVerbo(CKerboDoc& doc, COperazioneEstrazione::Richiesta richiesta)
{
    // The file manager's person learns of a failure; success shows in the folder.
    richiesta.rapporto = COperazioneEstrazione::Rapporto::Fallimenti;
    CEsitoOperazione esito = COperazioneEstrazione(doc, *this).Esegui(richiesta);
    // A damaged archive's entries that were lost were not extracted either.
    if (const zip::RecoveryReport* pRapporto = doc.Recupero(); pRapporto && !pRapporto->lost.empty())
        esito.SegnaFallita();
    return esito;
}

// Walks down the folders of the first file and returns the deepest one that holds every file. With
// "a\b\x.txt" and "a\c\y.txt", "a" passes, "a\b" fails on the second name, and the result is "a",
// without a closing backslash. Folder entries are ignored. The result is empty when there are no
// files or when one of them lies at the root.
QString CKerboApp::CartellaComune(const CKerboDoc& doc)
{
    QStringList aNomi;
    for (int i = 0; i < doc.NumeroFile(); ++i)
        if (const zip::EntryInfo* pInfo = doc.Voce(i); pInfo && !pInfo->isDirectory())
            aNomi << QString::fromStdString(pInfo->name);
    if (aNomi.isEmpty())
        return {};

    const QStringList aLivelli = aNomi.first().split(QLatin1Char('\\'));
    QString strComune;
    // Every component but the file name is a folder level.
    for (qsizetype i = 0; i + 1 < aLivelli.size(); ++i) {
        const QString strCandidata = aLivelli.mid(0, i + 1).join(QLatin1Char('\\'));
        // The closing backslash makes the match end at a whole component; without it folder "a"
        // would also accept "ab\z.txt".
        const QString strPrefisso = strCandidata + QLatin1Char('\\');
        for (const QString& strNome : std::as_const(aNomi))
            if (!strNome.startsWith(strPrefisso))
                return strComune;
        strComune = strCandidata;
    }
    return strComune;
}

// Field 1 of the line is the destination and field 2 the archive, an order VerboEstraiTutti relies
// on when it builds its lines.
bool CKerboApp::VerboEstrai(const QString& strRiga)
{
    CKerboDoc doc;
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strArchivio = platform::VerbLine::field(strRiga, 2);
    richiesta.strDestinazione = platform::VerbLine::field(strRiga, 1);
    return EstraiPerVerbo(doc, richiesta).Riuscita();
}

bool CKerboApp::VerboEstraiPath(const QString& strRiga)
{
    return VerboEstrai(strRiga);
}

// The archive is opened before the request is filled, because the shared folder can only be found
// from its entries; the request therefore names no archive. Without a shared folder the request
// keeps its default selection and questions.
bool CKerboApp::VerboSmartEstrai(const QString& strRiga)
{
    CKerboDoc doc;
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strDestinazione = platform::VerbLine::field(strRiga, 1);
    if (!COperazioneApertura::ApriDocumento(doc, *this, platform::VerbLine::field(strRiga, 2)))
        return false;
    // Every file below the folder they all share lands right in the destination, replacing
    // what is there without asking.
    if (const QString strComune = CartellaComune(doc); !strComune.isEmpty()) {
        richiesta.bSelezione = true;
        richiesta.bDomande = false;
        for (int i = 0; i < doc.NumeroFile(); ++i)
            if (!doc.IsCartella(i))
                richiesta.aFile << i;
        doc.ImpostaCartellaCorrente(strComune + QLatin1Char('\\'));
    }
    return EstraiPerVerbo(doc, richiesta).Riuscita();
}

bool CKerboApp::VerboSmartEstraiPath(const QString& strRiga)
{
    return VerboSmartEstrai(strRiga);
}

// Here field 1 is the archive, and its own folder is the destination first proposed. The dialog
// works on strDestinazione through the pointer. Cancelling leaves the recent folders untouched,
// while an accepted folder is remembered before the extraction runs, whatever its result.
bool CKerboApp::VerboEstraiScegli(const QString& strRiga)
{
    const QString strArchivio = platform::VerbLine::field(strRiga, 1);
    QString strDestinazione = CartellaDi(strArchivio);
    QStringList aRecenti;
    for (const QString& strRecente : CartelleEstrazione())
        if (!strRecente.isEmpty())
            aRecenti << strRecente;
    CEstrai dialogo(&strDestinazione, aRecenti);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;

    AggiornaCartelleEstrazione(strDestinazione);
    CKerboDoc doc;
    COperazioneEstrazione::Richiesta richiesta;
    richiesta.strArchivio = strArchivio;
    richiesta.strDestinazione = strDestinazione;
    return EstraiPerVerbo(doc, richiesta).Riuscita();
}

bool CKerboApp::VerboEstraiTutti(const QString& strRiga)
{
    const QString strDestinazione = platform::VerbLine::field(strRiga, 1);
    bool bTutti = true;
    // The call stands to the left of && so that one failed archive does not keep the later ones
    // from being extracted. An empty list of archives gives true.
    for (const QString& strArchivio : platform::VerbLine::fieldsFrom(strRiga, 2))
        bTutti = VerboEstrai(platform::VerbLine::make(QStringLiteral("EstraiPath"), {strDestinazione, strArchivio})) &&
                 bTutti;
    return bTutti;
}

bool CKerboApp::VerboArchivia(const QString& strRiga)
{
    const QString strArchivio = COperazioneApertura::ScegliNuovo({});
    if (strArchivio.isEmpty())
        return false;
    return Archivia(strArchivio, platform::VerbLine::field(strRiga, 1), platform::VerbLine::fieldsFrom(strRiga, 2));
}

// Field 1 is the folder, field 2 the archive's name inside it, and the items start at field 3.
bool CKerboApp::VerboArchiviaPath(const QString& strRiga)
{
    const QString strCartella = platform::VerbLine::field(strRiga, 1);
    return Archivia(strCartella + QLatin1Char('/') + platform::VerbLine::field(strRiga, 2), strCartella,
                    platform::VerbLine::fieldsFrom(strRiga, 3));
}

// Builds a new archive from the items, with strCartella as the base of the stored paths. The
// result is false when the user declines to overwrite or cancels, as well as on failure.
bool CKerboApp::Archivia(const QString& strArchivio, const QString& strCartella, const QStringList& aElementi)
{
    auto& ui = platform::UiService::current();
    if (QFileInfo::exists(strArchivio) &&
        ui.messageBox(platform::MessageIcon::Question, QStringLiteral("Attenzione"),
                      QStringLiteral("Il file ") + strArchivio + QStringLiteral(" esiste già : vuoi sovrascriverlo ?"),
                      platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return false;  // the user kept the old archive: nothing was made

    COperazioneAggiunta::Richiesta richiesta;
    richiesta.strArchivio = strArchivio;
    richiesta.modo = zip::OpenMode::create;
    richiesta.bMantieniPercorso = true;
    richiesta.strBase = strCartella;
    QStringList aSaltati;
    // A folder's path is rebuilt from strCartella and the item's last component, so folder items
    // must lie directly in strCartella: "/x/d/" with "/x" becomes "/x/d". Plain files are passed
    // on exactly as given.
    for (const QString& strElemento : aElementi) {
        const QFileInfo info(strElemento);
        // A missing item counts as a folder, and a missing folder is reported as skipped.
        if (info.isDir() || !info.exists())
            richiesta.aFile << CKerboDoc::FileDellaCartella(
                strCartella + QLatin1Char('/') + UltimoComponente(strElemento), &aSaltati);
        else
            richiesta.aFile << strElemento;
    }
    CKerboDoc doc;
    CEsitoOperazione esito = COperazioneAggiunta(doc, *this).Esegui(richiesta);
    // A cancelled run returns before the skipped items are looked at, so it brings up no message
    // here.
    if (esito.Annullata())
        return false;
    // What the folder scan skipped joins the operation's own failures before the outcome is tested
    // and turned into the message.
    for (const QString& strSaltato : std::as_const(aSaltati))
        esito.AggiungiFallimento({strSaltato, CausaFallimento::Saltato, {}});
    if (!esito && !esito.FileNonLetti().isEmpty())
        ui.messageBox(platform::MessageIcon::Error, Didascalia(), COperazioneAggiunta::TestoNonAggiunti(esito));
    return esito.Riuscita();
}

bool CKerboApp::VerboArchiviaPathInvia(const QString& strRiga)
{
    const bool bArchiviato = VerboArchiviaPath(strRiga);
    // Must match the path VerboArchiviaPath builds from the same two fields. Sending depends on
    // this file existing, not on bArchiviato, but a false bArchiviato still makes the result
    // false.
    const QString strArchivio =
        platform::VerbLine::field(strRiga, 1) + QLatin1Char('/') + platform::VerbLine::field(strRiga, 2);
    // With no mail program the command has nothing to open; it says nothing of its own.
    if (platform::Shell::current().canSendMail() && QFileInfo::exists(strArchivio))
        return platform::Shell::current().sendMail(strArchivio) && bArchiviato;
    return bArchiviato;
}

bool CKerboApp::SpostaSuFloppy(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuFloppy();
}

bool CKerboApp::SpostaSuDisco(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuDisco();
}

bool CKerboApp::VerboSposta2HD(const QString& strRiga)
{
    CKerboDoc doc;
    // The move runs only if the archive opened, as && stops at the first false.
    return COperazioneApertura::ApriDocumento(doc, *this, platform::VerbLine::field(strRiga, 1)) && SpostaSuDisco(doc);
}

bool CKerboApp::VerboSposta2Floppy(const QString& strRiga)
{
    CKerboDoc doc;
    return COperazioneApertura::ApriDocumento(doc, *this, platform::VerbLine::field(strRiga, 1)) && SpostaSuFloppy(doc);
}

bool CKerboApp::VerboRipara(const QString& strRiga)
{
    CKerboDoc doc;
    return COperazioneRiparazione(doc, *this).Esegui({platform::VerbLine::field(strRiga, 1)});
}
