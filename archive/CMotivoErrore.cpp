/*
 * Translates the failure causes of the ZIP layer twice: into Italian sentences for the user and
 * into CausaFallimento values for operation results. Motivi later walks such a result and gathers
 * its sentences into one text, which MostraEstrazioneFallita can append to the fixed message. The
 * class holds no state, so the calls need no order among themselves.
 */
#include "CMotivoErrore.h"

#include "CContestoApplicazione.h"
#include "CZipException.h"
#include "CompressionMethod.h"
#include "EntryInfo.h"
#include "StringTable.h"
#include "UiService.h"

namespace {

QString Virgolette(const QString& strVoce)
{
    return QLatin1Char('"') + strVoce + QLatin1Char('"');
}

}  // namespace

QString CMotivoErrore::DaEccezione(const zip::CZipException& errore, const QString& strVoce, bool bPasswordVuota)
{
    switch (errore.cause()) {
    case zip::ZipCause::badPassword:
        // One cause covers both a missing and a wrong password; the flag alone picks the wording.
        if (bPasswordVuota)
            return QStringLiteral("Il file %1 è protetto da una password.").arg(Virgolette(strVoce));
        return QStringLiteral("La password non è corretta per il file %1.").arg(Virgolette(strVoce));
    case zip::ZipCause::badCrc:
    case zip::ZipCause::badArchive:
    case zip::ZipCause::truncated:
        return QStringLiteral("Il file %1 è danneggiato.").arg(Virgolette(strVoce));
    case zip::ZipCause::unsupported:
        return QStringLiteral("Il file %1 usa un formato che Kerbo non sa leggere.").arg(Virgolette(strVoce));
    case zip::ZipCause::fileError:
        return QStringLiteral("Impossibile scrivere il file %1: il disco è pieno o protetto, o la cartella non "
                              "è accessibile.")
            .arg(Virgolette(strVoce));
    // Causes such as badDisk, unsafeName and aborted get no sentence here, though Causa does tell
    // them apart. Callers must be ready for an empty string.
    default:
        return {};
    }
}

QString CMotivoErrore::MetodoSconosciuto(const zip::EntryInfo& info)
{
    const QString strNome = QString::fromStdString(zip::CompressionMethod::name(info.compression()));
    // The number is shown in either case: a method 97 without a name gives "metodo 97", one named
    // X gives "X, metodo 97".
    const QString strMetodo = strNome.isEmpty() ? QStringLiteral("metodo %1").arg(info.compression())
                                                : QStringLiteral("%1, metodo %2").arg(strNome).arg(info.compression());
    // Both values go in through a single arg call, so a "%2" inside an entry name stays plain
    // text.
    return QStringLiteral("Il file %1 è compresso con un metodo che Kerbo non sa leggere (%2).")
        .arg(Virgolette(QString::fromStdString(info.name)), strMetodo);
}

bool CMotivoErrore::MetodoNonLeggibile(const zip::EntryInfo& info)
{
    return !zip::CompressionMethod::isReadable(info.compression());
}

CausaFallimento CMotivoErrore::Causa(int nCausaZip)
{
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
    // A code that is not listed above still yields a usable cause, the general archive failure.
    default:
        return CausaFallimento::GuastoArchivio;
    }
}

// Eight failures that each carry a reason give five lines and then "... e altri 3 file.".
QString CMotivoErrore::Motivi(const CEsitoOperazione& esito)
{
    constexpr qsizetype nMostrati = 5;
    QStringList aMotivi;
    for (const CFallimento& fallimento : esito.Fallimenti()) {
        // The limit counts the lines gathered, not the failures visited: a failure with neither a
        // text nor an unsafe name adds no line and uses up no place.
        if (aMotivi.size() == nMostrati)
            break;
        if (!fallimento.strMotivo.isEmpty())
            aMotivi << fallimento.strMotivo;
        else if (fallimento.causa == CausaFallimento::NomeNonSicuro)
            aMotivi << QStringLiteral("Il file %1 è stato rifiutato: il suo nome lo porterebbe fuori dalla cartella.")
                           .arg(Virgolette(fallimento.strNome));
    }
    if (esito.Fallimenti().size() > nMostrati)
        aMotivi << QStringLiteral("... e altri %1 file.").arg(esito.Fallimenti().size() - nMostrati);
    return aMotivi.join(QLatin1Char('\n'));
}

void CMotivoErrore::MostraEstrazioneFallita(const QString& strMotivi)
{
    QString strTesto = StringTable::kerbo().text(61226);
    if (!strMotivi.isEmpty())
        strTesto += QStringLiteral("\n\n") + strMotivi;
    platform::UiService::current().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                                              strTesto);
}
