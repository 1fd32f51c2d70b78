/*
 * Reads an archive back, writes what was found into a new Zip and reports the result. Esegui gets
 * a recovered document from Recupera, stops early when the archive is sound or yields no file,
 * asks Bersaglio for the path, has the document write the copy and ends with Riferisci. The
 * outcome and the copy's path are kept in members for the caller and describe the latest run only.
 */
#include "COperazioneRiparazione.h"

#include "Archive.h"
#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CMotivoErrore.h"
#include "CRapportoRiparazione.h"
#include "CTestiRecupero.h"
#include "FileFilter.h"
#include "Testi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString Virgolette(const QString& strTesto)
{
    return QLatin1Char('"') + strTesto + QLatin1Char('"');
}

// A folder that does not exist fails this test too, just like one without write permission.
bool CartellaScrivibile(const QString& strCartella)
{
    return ::access(QFile::encodeName(strCartella).constData(), W_OK) == 0;
}

QString Elenco(const CEsitoOperazione& esito)
{
    // One indented line per name. The second heading, after a blank line, appears only when
    // something was lost, so a full rescue shows a single list.
    QStringList aRighe{QStringLiteral("File salvati:")};
    for (const QString& strSalvato : esito.Fatti())
        aRighe << QStringLiteral("  ") + strSalvato;
    if (!esito.Fallimenti().isEmpty()) {
        aRighe << QString() << QStringLiteral("File persi:");
        for (const CFallimento& persa : esito.Fallimenti())
            aRighe << QStringLiteral("  ") + persa.strNome + QStringLiteral("  -  ") + persa.strMotivo;
    }
    return aRighe.join(QLatin1Char('\n'));
}

}  // namespace

COperazioneRiparazione::COperazioneRiparazione(CKerboDoc& doc, CContestoApplicazione& contesto)
    : COperazione(doc, contesto), m_esito(false)
{
}

// Defined here because the unique_ptr member needs the complete CKerboDoc to delete it, and the
// header does not include that type.
COperazioneRiparazione::~COperazioneRiparazione() = default;

QString COperazioneRiparazione::NomeRiparato(const QString& strArchivio)
{
    const QFileInfo info(strArchivio);
    // Only the last extension goes: "dati.tar.gz" has suffix "gz" and gives "dati.tar
    // (riparato).zip"; "dati" has none and gives "dati (riparato).zip".
    const QString strNome = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(strNome + QStringLiteral(" (riparato).zip"));
}

bool COperazioneRiparazione::Esegui(const Richiesta& richiesta)
{
    // Cleared first, so that an early return does not leave the result of a previous run in Esito
    // and Copia.
    m_esito = CEsitoOperazione(false);
    m_strCopia.clear();
    CKerboDoc* pRecuperato = Recupera(richiesta.strArchivio);
    if (!pRecuperato)
        return false;
    // Dereferenced without a test: Recupera must hand back only a document that carries its
    // recovery report.
    const zip::RecoveryReport& rapporto = *pRecuperato->Recupero();
    if (!rapporto.damaged) {
        Messaggio(platform::MessageIcon::Information, CContestoApplicazione::Didascalia(),
                  QStringLiteral("Lo Zip %1 non è danneggiato: non c'è niente da riparare.")
                      .arg(Virgolette(richiesta.strArchivio)));
        // Success without a copy: Copia stays empty, which is how a caller tells this case from a
        // written one.
        m_esito = CEsitoOperazione(true);
        return true;
    }
    if (CTestiRecupero::FileTrovati(*pRecuperato) == 0) {
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                  CTestiRecupero::NienteTrovato(richiesta.strArchivio, *pRecuperato));
        return false;
    }
    const QString strBersaglio = Bersaglio(richiesta.strArchivio);
    if (strBersaglio.isEmpty())
        return false;
    {
        // The block ends the wait dialog before the messages below.
        const CAttesa attesa(Interazione());
        m_esito = pRecuperato->ScriviCopiaRiparata(strBersaglio);
    }
    Contesto().AzzeraProgresso();
    // No message after a cancel, since the person asked for it.
    if (m_esito.Annullata())
        return false;
    if (m_esito.Interrotta()) {
        // The reason shown is that of the last failure recorded; last() needs a list that is not
        // empty.
        const QString strMotivo = m_esito.Fallimenti().last().strMotivo;
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                  QStringLiteral("Impossibile scrivere lo Zip riparato %1.").arg(Virgolette(strBersaglio)) +
                      (strMotivo.isEmpty() ? QString() : QStringLiteral("\n") + strMotivo));
        return false;
    }
    // Set only past the cancelled and interrupted cases, so Copia never names a copy that was
    // given up.
    m_strCopia = strBersaglio;
    Riferisci(*pRecuperato);
    return true;
}

CKerboDoc* COperazioneRiparazione::Recupera(const QString& strArchivio)
{
    CKerboDoc& doc = Documento();
    // The paths are compared as text, so another spelling of the same file is read again instead
    // of being reused.
    if (doc.Recupero() && doc.Percorso() == strArchivio)
        return &doc;
    // A document with no path and no open Zip is used itself, and then takes the archive's path
    // below.
    CKerboDoc* pLavoro = &doc;
    // A window's document stays as it is: the archive is read once more beside it.
    if (!doc.Percorso().isEmpty() || doc.ZipAncoraAperto()) {
        // Owned by the member because Esegui goes on using the returned pointer after this method
        // ends. A later run that needs its own document replaces it, and the older pointer is then
        // no longer valid.
        m_pProprio = std::make_unique<CKerboDoc>();
        // The second document gets the interaction and the password of the first, so that
        // progress, questions and encrypted entries are handled as they would be there.
        m_pProprio->ImpostaInterazione(&doc.Interazione());
        m_pProprio->ImpostaPassword(doc.Password());
        pLavoro = m_pProprio.get();
    }
    CKerboDoc::EsitoRecupero esito = CKerboDoc::EsitoRecupero::Illeggibile;
    {
        const CAttesa attesa(Interazione());
        esito = pLavoro->ApriRecuperando(strArchivio);
    }
    switch (esito) {
    case CKerboDoc::EsitoRecupero::Riuscito:
        pLavoro->ImpostaPercorso(strArchivio);
        return pLavoro;
    case CKerboDoc::EsitoRecupero::NonZip:
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                  CTestiRecupero::NonZip(strArchivio));
        return nullptr;
    case CKerboDoc::EsitoRecupero::Illeggibile:
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(Testo::ZipIlleggibile));
        return nullptr;
    case CKerboDoc::EsitoRecupero::Annullato:
        return nullptr;
    }
    return nullptr;
}

QString COperazioneRiparazione::Bersaglio(const QString& strArchivio) const
{
    const QString strBersaglio = NomeRiparato(strArchivio);
    // An unwritable folder, a read-only disc for example, leads to a save dialog that starts in
    // the home folder with the same proposed name. That dialog asks about overwriting by itself,
    // so this branch returns without reaching the question below.
    if (!CartellaScrivibile(QFileInfo(strBersaglio).absolutePath())) {
        platform::FileDialogRequest richiesta;
        richiesta.kind = platform::FileDialogRequest::Kind::SaveFile;
        richiesta.caption = QStringLiteral("Salva lo Zip riparato");
        richiesta.directory = QDir::homePath();
        richiesta.fileName = QFileInfo(strBersaglio).fileName();
        richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
        richiesta.defaultSuffix = QStringLiteral("zip");
        richiesta.confirmOverwrite = true;
        const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
        // Declining gives an empty string, on which Esegui stops without a message.
        return scelta.accepted && !scelta.paths.isEmpty() ? scelta.paths.first() : QString();
    }
    // The question is put only when the file exists, and an answer other than Yes counts as a
    // refusal.
    if (QFileInfo::exists(strBersaglio) &&
        Messaggio(platform::MessageIcon::Question, QStringLiteral("Attenzione"),
                  QStringLiteral("Il file ") + strBersaglio + QStringLiteral(" esiste già : vuoi sovrascriverlo ?"),
                  platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return {};
    return strBersaglio;
}

void COperazioneRiparazione::Riferisci(const CKerboDoc& recuperato)
{
    const qsizetype nSalvati = m_esito.Fatti().size();
    const qsizetype nPersi = m_esito.Fallimenti().size();
    // With 3 saved and 1 lost the text reads "Sono stati salvati 3 file; 1 file è andato perso.";
    // zero saved takes the plural form.
    QString strRiepilogo = QStringLiteral("Lo Zip riparato è stato scritto in %1.\n").arg(Virgolette(m_strCopia)) +
                           (nSalvati == 1 ? QStringLiteral("È stato salvato 1 file")
                                          : QStringLiteral("Sono stati salvati %1 file").arg(nSalvati));
    if (nPersi > 0)
        strRiepilogo += nPersi == 1 ? QStringLiteral("; 1 file è andato perso.")
                                    : QStringLiteral("; %1 file sono andati persi.").arg(nPersi);
    else
        strRiepilogo += QStringLiteral(": nessun file è andato perso.");
    // This count comes from the recovery report, not from the copy's outcome, which is why the
    // recovered document is passed in.
    if (const auto nNonControllati = static_cast<qsizetype>(recuperato.Recupero()->unchecked.size());
        nNonControllati > 0)
        strRiepilogo += QStringLiteral("\n%1 file cifrati o compressi con un metodo che Kerbo non legge sono stati "
                                       "salvati come erano, senza poterne controllare i dati.")
                            .arg(nNonControllati);
    CRapportoRiparazione rapporto(strRiepilogo, Elenco(m_esito));
    platform::UiService::current().runDialog(rapporto);
}
