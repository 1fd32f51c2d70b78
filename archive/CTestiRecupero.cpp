/*
 * Builds the Italian sentences about a damaged Zip from what the document holds: the cause of the
 * failed open, its entries and its recovery report. Guasto turns the cause into a phrase that
 * Aperto, NienteTrovato and Riga set inside their own sentences, and Perse turns the report's lost
 * entries into lines for the first two. Nothing is kept between calls, so each text shows the
 * document as it is at that moment.
 */
#include "CTestiRecupero.h"

#include "CKerboDoc.h"
#include "CZipException.h"

namespace {

// Keeps a message box short: with 7 entries lost it names 5 and ends with "... e altri 2 file.".
constexpr qsizetype nPerseNelMessaggio = 5;

// The Italian noun "file" has the same form in the plural, so zero reads "0 file" without a case
// of its own.
QString QuantiFile(qsizetype nFile)
{
    return nFile == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 file").arg(nFile);
}

}  // namespace

QString CTestiRecupero::Virgolette(const QString& strTesto)
{
    return QLatin1Char('"') + strTesto + QLatin1Char('"');
}

QString CTestiRecupero::NonZip(const QString& strPercorso)
{
    return QStringLiteral("Il file %1 non è uno Zip e non può essere aperto.").arg(Virgolette(strPercorso));
}

// A phrase without capital or full stop, because the callers put it after a colon. Every cause
// other than centralDirNotFound reads as a damaged directory.
QString CTestiRecupero::Guasto(int nCausaApertura)
{
    if (nCausaApertura == zip::ZipCause::centralDirNotFound)
        return QStringLiteral("manca la sua directory centrale (il file è stato troncato, per esempio da uno "
                              "scaricamento interrotto)");
    return QStringLiteral("la sua directory centrale è danneggiata");
}

// Counted anew on each call by walking all the entries: 10 entries of which 3 are folders give 7.
int CTestiRecupero::FileTrovati(const CKerboDoc& doc)
{
    int nFile = 0;
    for (int i = 0; i < doc.NumeroFile(); ++i)
        nFile += doc.IsCartella(i) ? 0 : 1;
    return nFile;
}

QString CTestiRecupero::Aperto(const QString& strPercorso, const CKerboDoc& doc)
{
    // The three values go in through one arg call, which replaces them in a single pass; chained
    // calls would take a "%2" inside the path for a placeholder.
    QString strTesto = QStringLiteral("Lo Zip %1 è danneggiato: %2.\nSono stati trovati %3 integri, che si possono "
                                      "estrarre e verificare; lo Zip si può solo leggere.")
                           .arg(Virgolette(strPercorso), Guasto(doc.CausaApertura()), QuantiFile(FileTrovati(doc)));
    // The report may be null, so it is tested before its list is read; with nothing lost the whole
    // paragraph is left out.
    if (const zip::RecoveryReport* pRapporto = doc.Recupero(); pRapporto && !pRapporto->lost.empty())
        strTesto += QStringLiteral("\n\n") + Perse(pRapporto->lost, nPerseNelMessaggio).join(QLatin1Char('\n'));
    return strTesto + QStringLiteral("\n\n\"Ripara\" ne scrive una copia riparata accanto all'originale.");
}

QString CTestiRecupero::NienteTrovato(const QString& strPercorso, const CKerboDoc& doc)
{
    QString strTesto = QStringLiteral("Lo Zip %1 è danneggiato: %2, e non contiene nessun file che si possa leggere.")
                           .arg(Virgolette(strPercorso), Guasto(doc.CausaApertura()));
    if (const zip::RecoveryReport* pRapporto = doc.Recupero(); pRapporto && !pRapporto->lost.empty())
        strTesto += QStringLiteral("\n\n") + Perse(pRapporto->lost, nPerseNelMessaggio).join(QLatin1Char('\n'));
    return strTesto;
}

QString CTestiRecupero::Riga(const CKerboDoc& doc)
{
    QString strTesto = QStringLiteral("Zip danneggiato: %1. Trovati %2 integri")
                           .arg(Guasto(doc.CausaApertura()), QuantiFile(FileTrovati(doc)));
    // One line has room for the number only, not the names; "perso" and "persi" need separate
    // texts.
    if (const zip::RecoveryReport* pRapporto = doc.Recupero(); pRapporto && !pRapporto->lost.empty())
        strTesto += pRapporto->lost.size() == 1 ? QStringLiteral(", 1 perso")
                                                : QStringLiteral(", %1 persi").arg(pRapporto->lost.size());
    return strTesto + QStringLiteral(". Si può solo leggere: \"Ripara\" nel menu Zip ne scrive una copia riparata.");
}

QString CTestiRecupero::RifiutoModifica()
{
    return QStringLiteral("Lo Zip attualmente aperto è danneggiato e si può solo leggere.\nPer modificarlo usa "
                          "\"Ripara\" nel menu Zip e apri la copia riparata.");
}

// The heading counts all the lost entries, not just those listed. An empty list would still give a
// heading with 0, so the callers here test for that first.
QStringList CTestiRecupero::Perse(const std::vector<zip::LostEntry>& aPerse, qsizetype nMassimo)
{
    const auto nPerse = static_cast<qsizetype>(aPerse.size());
    QStringList aRighe;
    aRighe << (nPerse == 1 ? QStringLiteral("1 file è andato perso:")
                           : QStringLiteral("%1 file sono andati persi:").arg(nPerse));
    for (qsizetype i = 0; i < nPerse && i < nMassimo; ++i) {
        const zip::LostEntry& persa = aPerse[static_cast<std::size_t>(i)];
        aRighe << NomePersa(persa) + QStringLiteral("  -  ") + Motivo(persa.reason);
    }
    if (nPerse > nMassimo)
        aRighe << QStringLiteral("... e altri %1 file.").arg(nPerse - nMassimo);
    return aRighe;
}

QString CTestiRecupero::NomePersa(const zip::LostEntry& persa)
{
    // An entry whose name is empty is told apart by its position instead.
    if (persa.name.empty())
        return QStringLiteral("(senza nome, alla posizione %1)").arg(persa.position);
    return QString::fromStdString(persa.name);
}

QString CTestiRecupero::Motivo(zip::LossReason motivo)
{
    // There is no default case, so a compiler can warn when a new reason has no text here; a value
    // outside the list falls through to the empty string.
    switch (motivo) {
    case zip::LossReason::cutShort:
        return QStringLiteral("lo Zip finisce prima della fine dei suoi dati");
    case zip::LossReason::damagedData:
        return QStringLiteral("i suoi dati sono danneggiati");
    case zip::LossReason::damagedHeader:
        return QStringLiteral("le sue intestazioni sono danneggiate");
    case zip::LossReason::notFound:
        return QStringLiteral("i suoi dati non sono dove dice la directory centrale");
    case zip::LossReason::notChecked:
        return QStringLiteral("non è stato possibile controllarlo");
    }
    return {};
}
