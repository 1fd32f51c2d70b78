/*
 * Deletes entries after a confirmation and words the questions for deleting and for cutting. Quali
 * describes the entries and Didascalia makes the title; ChiediConferma and ChiediTaglio join them
 * into a yes or no question. Esegui asks if told to, checks that the archive takes changes,
 * deletes and reports, while ChiediTaglio only asks and removes nothing.
 */
#include "COperazioneEliminazione.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "Testi.h"

namespace {

// Only 1 takes the singular: 1 gives "1 file", 3 gives "3 files".
QString Numero(int n, const char* singolare, const char* plurale)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? singolare : plurale));
}

}  // namespace

COperazioneEliminazione::COperazioneEliminazione(CKerboDoc& doc, CContestoApplicazione& contesto)
    : COperazione(doc, contesto)
{
}

// Words the object of the question from the counts. Three files and two folders out of ten entries
// give "3 files e 2 cartelle"; if those five are the whole archive, "tutto il contenuto (3 files e
// 2 cartelle)". The whole archive is recognised by the count alone, so aIndici must not hold an
// index twice.
QString COperazioneEliminazione::Quali(const QList<int>& aIndici) const
{
    const CKerboDoc& doc = Documento();
    int nCartelle = 0;
    for (int nIndice : aIndici)
        nCartelle += doc.IsCartella(nIndice) ? 1 : 0;
    const int nFile = static_cast<int>(aIndici.size()) - nCartelle;
    if (aIndici.size() == 1)
        return (nFile == 1 ? QStringLiteral("il file \"%1\"") : QStringLiteral("la cartella \"%1\""))
            .arg(doc.NomeVoce(aIndici.constFirst()));
    // The tree's root stands for the whole archive: that is said too.
    const bool bTutte = aIndici.size() == doc.NumeroFile();
    if (nCartelle == 0)
        return (bTutte ? QStringLiteral("tutti i %1 files") : QStringLiteral("questi %1 files")).arg(nFile);
    if (nFile == 0)
        return (bTutte ? QStringLiteral("tutte le %1 cartelle") : QStringLiteral("queste %1 cartelle")).arg(nCartelle);
    const QString strConte =
        Numero(nFile, "file", "files") + QStringLiteral(" e ") + Numero(nCartelle, "cartella", "cartelle");
    return bTutte ? QStringLiteral("tutto il contenuto (%1)").arg(strConte) : strConte;
}

// strVerbo comes without its last vowel, which is added here to agree in gender and number:
// "tagliat" becomes "tagliata" for a folder, "tagliato" for a file and "tagliati" for several
// entries.
QString COperazioneEliminazione::Didascalia(const QList<int>& aIndici, const QString& strVerbo) const
{
    // An empty list takes the plural as well, so constFirst below is reached with exactly one
    // entry.
    if (aIndici.size() != 1)
        return strVerbo == QLatin1String("eliminat") ? Stringa(Testo::FileDaEliminare)
                                                     : QStringLiteral("I files verranno %1i :").arg(strVerbo);
    return Documento().IsCartella(aIndici.constFirst()) ? QStringLiteral("La cartella verrà %1a :").arg(strVerbo)
                                                        : QStringLiteral("Il file verrà %1o :").arg(strVerbo);
}

bool COperazioneEliminazione::ChiediConferma(const QList<int>& aIndici) const
{
    const QString strTesto = QStringLiteral("Sei sicuro di volere eliminare %1 dallo Zip ?").arg(Quali(aIndici));
    return Messaggio(platform::MessageIcon::Question, Didascalia(aIndici, QStringLiteral("eliminat")), strTesto,
                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

bool COperazioneEliminazione::ChiediTaglio(const QList<int>& aIndici) const
{
    const QString strTesto = QStringLiteral("Sei sicuro di volere tagliare %1 dallo Zip ?\n\n"
                                            "I file tagliati lasciano lo Zip quando li incolli altrove;\n"
                                            "chiudendo prima Lumvane Kerbo restano nello Zip.")
                                 .arg(Quali(aIndici));
    return Messaggio(platform::MessageIcon::Question, Didascalia(aIndici, QStringLiteral("tagliat")), strTesto,
                     platform::MessageButtons::YesNo) == platform::Answer::Yes;
}

CEsitoOperazione COperazioneEliminazione::Esegui(const QList<int>& aIndici, Conferma conferma, Rapporto rapporto)
{
    // The question comes before the refusal, so a No ends without a warning about the archive.
    if (conferma == Conferma::Chiedi && !ChiediConferma(aIndici))
        return CEsitoOperazione(false);
    if (RifiutaModifica())
        return CEsitoOperazione(false);
    CEsitoOperazione esito(false);
    {
        const CAttesa attesa(Interazione());
        esito = Documento().EliminaIndici(aIndici);
    }
    Contesto().AzzeraProgresso();
    // A cancel returns before the interruption test, so it shows neither the error nor the
    // success.
    if (esito.Annullata())
        return esito;
    // A failure is told whatever rapporto says; only the success message depends on it.
    if (esito.Interrotta())
        Messaggio(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                  Stringa(Testo::EliminazioneFallita));
    else if (rapporto == Rapporto::Completo)
        Messaggio(platform::MessageIcon::None, Stringa(Testo::OperazioneRiuscita),
                  Stringa(Testo::EliminazioneRiuscita));
    return esito;
}
