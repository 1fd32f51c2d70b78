/*
 * Supplies the self-extractor's texts: fixed ones looked up by number in a table compiled into the
 * program, and reports put together from an extraction's outcome. Errore is for an outcome that
 * failed and translates its cause through Causa; Rifiutati is for one that succeeded but lists
 * refused entries. The caller chooses between them by bRiuscito and aRifiutati.
 */
#include "CTestiAutoestro.h"

#include "CZipException.h"

namespace {

struct Voce {
    int nNumero;
    const char* pTesto;  // UTF-8
};

// Generated from the program's string table by the build.
constexpr Voce aTabella[] = {
#include "TabellaTesti.inc"
};

// Several causes share one sentence where the user can do nothing different about them. Any cause
// not listed, the generic one included, falls to the general reading error, so a new cause still
// gets a text.
QString Causa(int nCausa)
{
    switch (nCausa) {
    case zip::ZipCause::centralDirNotFound:
    case zip::ZipCause::badArchive:
    case zip::ZipCause::truncated:
        return QStringLiteral("Lo Zip contenuto in questo file è danneggiato o incompleto.");
    case zip::ZipCause::badCrc:
        return QStringLiteral("I dati compressi sono danneggiati.");
    case zip::ZipCause::badPassword:
        return QStringLiteral("La password manca o non è corretta.");
    case zip::ZipCause::unsupported:
        return QStringLiteral("Il file è compresso con un metodo non supportato.");
    case zip::ZipCause::fileError:
        return QStringLiteral("Impossibile scrivere il file: il disco è pieno, protetto o la cartella "
                              "non è accessibile.");
    default:
        return QStringLiteral("Errore durante la lettura dello Zip.");
    }
}

}  // namespace

QString CTestiAutoestro::Testo(int nNumero)
{
    // A linear search, so the table needs no order. Of a repeated number the first text counts,
    // and an unknown number gives an empty string.
    for (const Voce& voce : aTabella)
        if (voce.nNumero == nNumero)
            return QString::fromUtf8(voce.pTesto);
    return {};
}

QString CTestiAutoestro::SitoWeb()
{
    return QStringLiteral("www.lumvane.it");
}

QString CTestiAutoestro::Errore(const CEstrattore::Esito& esito, const QString& strDestinazione)
{
    QString strTesto = QStringLiteral("Impossibile estrarre lo Zip.\n") + Causa(esito.nCausa);
    // Failing at an entry, the entries before it are on disk already.
    if (!esito.strVoce.isEmpty())
        strTesto += QStringLiteral("\nFile: ") + esito.strVoce +
                    QStringLiteral("\nI file già estratti restano nella cartella\n") + strDestinazione;
    return strTesto;
}

QString CTestiAutoestro::Rifiutati(const CEstrattore::Esito& esito, const QString& strDestinazione)
{
    // The refused names are joined one to a line, below a sentence that fits both reasons for a
    // refusal.
    return QStringLiteral("Lo Zip è stato estratto nella cartella\n") + strDestinazione +
           QStringLiteral("\nma questi file non sono stati estratti, perché il nome porta fuori dalla "
                          "cartella o il formato non è supportato:\n") +
           esito.aRifiutati.join(QLatin1Char('\n'));
}
