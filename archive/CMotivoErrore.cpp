/*
 * Turns failures of the ZIP layer into Italian sentences and into CausaFallimento values, then
 * joins them into the text of a message box. A caught exception goes through DaEccezione for the
 * sentence and Causa for the category, and both are kept in one CFallimento. Motivi later reads
 * those records back through Motivo, which prefers the stored sentence and builds one from the
 * category when it is empty. Nothing is kept between calls: each text depends on the arguments and
 * the fixed strings.
 */
#include "CMotivoErrore.h"

#include "CContestoApplicazione.h"
#include "CZipException.h"
#include "CompressionMethod.h"
#include "EntryInfo.h"
#include "Testi.h"
#include "UiService.h"

#include <cerrno>

namespace {

QString Virgolette(const QString& strVoce)
{
    return QLatin1Char('"') + strVoce + QLatin1Char('"');
}

}  // namespace

// An empty result is a valid answer: stored in CFallimento::strMotivo, it makes Motivo fall back
// on the category from Causa. A cause added here therefore needs a look at Causa and Motivo too.
QString CMotivoErrore::DaEccezione(const zip::CZipException& errore, const QString& strVoce, bool bPasswordVuota,
                                   bool bCifrato)
{
    switch (errore.cause()) {
    case zip::ZipCause::badPassword:
        if (bPasswordVuota)
            return QStringLiteral("Il file %1 è protetto da una password.").arg(Virgolette(strVoce));
        return QStringLiteral("La password non è corretta per il file %1.").arg(Virgolette(strVoce));
    // With bCifrato set and a password typed, the sentence names both possibilities, because the
    // checksum alone can't tell them apart. With no password, or without bCifrato, only damage is
    // reported.
    case zip::ZipCause::badCrc:
        // One wrong password in 256 passes the traditional check and decrypts to garbage.
        if (bCifrato && !bPasswordVuota)
            return QStringLiteral("La password non è corretta per il file %1, oppure il file è danneggiato.")
                .arg(Virgolette(strVoce));
        return QStringLiteral("Il file %1 è danneggiato.").arg(Virgolette(strVoce));
    case zip::ZipCause::badArchive:
    case zip::ZipCause::truncated:
        return QStringLiteral("Il file %1 è danneggiato.").arg(Virgolette(strVoce));
    case zip::ZipCause::unsupported:
        return QStringLiteral("Il file %1 usa un formato che Kerbo non sa leggere.").arg(Virgolette(strVoce));
    case zip::ZipCause::throughLink:
        return PercorsoConCollegamento(strVoce);
    // The file error is worded as a failed write. AggiornaVoce replaces this sentence with its
    // own, since there the missing file can be the one being read.
    case zip::ZipCause::fileError:
        return ScritturaImpossibile(strVoce, errore.sysError());
    default:
        return {};
    }
}

QString CMotivoErrore::PercorsoConCollegamento(const QString& strVoce)
{
    return QStringLiteral("Il file %1 è stato rifiutato: il suo percorso passa per un collegamento, che lo porterebbe "
                          "fuori dalla cartella.")
        .arg(Virgolette(strVoce));
}

QString CMotivoErrore::ScritturaImpossibile(const QString& strVoce, int nErrore)
{
    const QString strFile = Virgolette(strVoce);
    // Errors are grouped by what the user can do about them: free some space, change the
    // permissions, remove what is in the way or shorten the name. A value outside the groups, 0
    // included, gets the last sentence, which lists the possible reasons without choosing one.
    switch (nErrore) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Impossibile scrivere il file %1: il disco è pieno.").arg(strFile);
    case EROFS:
        return QStringLiteral("Impossibile scrivere il file %1: il disco è protetto dalla scrittura.").arg(strFile);
    case EACCES:
    case EPERM:
        return QStringLiteral("Impossibile scrivere il file %1: non hai il permesso di scrivere nella cartella.")
            .arg(strFile);
    // All four mean that something of the wrong kind, or already present, stands where the file or
    // one of its folders should go.
    case ENOTDIR:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("Impossibile scrivere il file %1: al suo posto c'è già un file o una cartella con lo "
                              "stesso nome.")
            .arg(strFile);
    case ENAMETOOLONG:
        return QStringLiteral("Impossibile scrivere il file %1: il nome è troppo lungo per il disco.").arg(strFile);
    default:
        return QStringLiteral("Impossibile scrivere il file %1: il disco è pieno o protetto, o la cartella non "
                              "è accessibile.")
            .arg(strFile);
    }
}

QString CMotivoErrore::MetodoSconosciuto(const zip::EntryInfo& info)
{
    const QString strNome = QString::fromStdString(zip::CompressionMethod::name(info.compression()));
    // The number is shown even when the method has a name. With compression() 99 and an empty name
    // the text is "metodo 99"; with the name "Abc" it is "Abc, metodo 99".
    const QString strMetodo = strNome.isEmpty() ? QStringLiteral("metodo %1").arg(info.compression())
                                                : QStringLiteral("%1, metodo %2").arg(strNome).arg(info.compression());
    // Both values go in with one arg call, which replaces the markers in a single pass. An entry
    // name that itself contains "%2" is therefore left as it is, which two chained calls would not
    // guarantee.
    return QStringLiteral("Il file %1 è compresso con un metodo che Kerbo non sa leggere (%2).")
        .arg(Virgolette(QString::fromStdString(info.name)), strMetodo);
}

bool CMotivoErrore::MetodoNonLeggibile(const zip::EntryInfo& info)
{
    return !zip::CompressionMethod::isReadable(info.compression());
}

CausaFallimento CMotivoErrore::Causa(int nCausaZip)
{
    // Coarser than DaEccezione. A path through a link ends in GuastoArchivio, so its precise
    // reason survives only in the sentence stored beside the category. The reverse holds for
    // unsafeName: DaEccezione returns nothing, and Motivo words it from NomeNonSicuro.
    switch (nCausaZip) {
    case zip::ZipCause::badPassword:
        return CausaFallimento::PasswordErrata;
    case zip::ZipCause::badCrc:
    case zip::ZipCause::badArchive:
    case zip::ZipCause::truncated:
    case zip::ZipCause::badDisk:
        return CausaFallimento::Danneggiato;
    case zip::ZipCause::fileError:
        return CausaFallimento::ScritturaImpossibile;
    case zip::ZipCause::unsupported:
        return CausaFallimento::MetodoNonLeggibile;
    case zip::ZipCause::unsafeName:
        return CausaFallimento::NomeNonSicuro;
    case zip::ZipCause::aborted:
        return CausaFallimento::Annullato;
    default:
        return CausaFallimento::GuastoArchivio;
    }
}

QString CMotivoErrore::Motivi(const CEsitoOperazione& esito)
{
    constexpr qsizetype nMostrati = 5;
    const qsizetype nFalliti = esito.Fallimenti().size();
    if (nFalliti == 0)
        return {};
    QStringList aMotivi;
    aMotivi << (nFalliti == 1 ? QStringLiteral("1 file non è stato estratto:")
                              : QStringLiteral("%1 file non sono stati estratti:").arg(nFalliti));
    // first() must not be asked for more elements than the list holds, hence the minimum. With 7
    // failures the text has the heading, 5 reasons and "... e altri 2 file."; with 3 it has the
    // heading and 3 reasons.
    for (const CFallimento& fallimento : esito.Fallimenti().first(std::min(nFalliti, nMostrati)))
        aMotivi << Motivo(fallimento);
    if (nFalliti > nMostrati)
        aMotivi << QStringLiteral("... e altri %1 file.").arg(nFalliti - nMostrati);
    return aMotivi.join(QLatin1Char('\n'));
}

QString CMotivoErrore::Motivo(const CFallimento& fallimento)
{
    // A stored sentence wins because it was made where the error was known in detail, such as the
    // errno of a failed write.
    if (!fallimento.strMotivo.isEmpty())
        return fallimento.strMotivo;
    switch (fallimento.causa) {
    case CausaFallimento::NomeNonSicuro:
        return QStringLiteral("Il file %1 è stato rifiutato: il suo nome lo porterebbe fuori dalla cartella.")
            .arg(Virgolette(fallimento.strNome));
    case CausaFallimento::SenzaNome:
        return QStringLiteral("Una voce senza nome è stata saltata: non c'è un nome con cui scriverla.");
    default:
        return QStringLiteral("Il file %1 non è stato estratto.").arg(Virgolette(fallimento.strNome));
    }
}

void CMotivoErrore::MostraEstrazioneFallita(const CEsitoOperazione& esito)
{
    QString strTesto = Stringa(Testo::PrelievoFallito);
    const QString strMotivi = Motivi(esito);
    // Without failures Motivi is empty, and the message stays free of trailing blank lines.
    if (!strMotivi.isEmpty())
        strTesto += QStringLiteral("\n\n") + strMotivi;
    platform::UiService::current().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                                              strTesto);
}

void CMotivoErrore::MostraChiusuraFallita()
{
    platform::UiService::current().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                                              Stringa(Testo::ChiusuraFallita));
}
