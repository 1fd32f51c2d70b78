/*
 * Decides which encoding the names of an archive are read in. Per asks the value set for the whole
 * run first, then the label stored under the archive's absolute path, and falls back on automatic.
 * Ricorda stores the label made by Etichetta and Per parses it with DaEtichetta, so the two must
 * keep understanding each other. OpzioneDaArgomenti sets the run's value, which calls to Per made
 * before it do not see.
 */
#include "CCodificaNomi.h"

#include "ProfileStore.h"
#include "Registry.h"

#include <QFileInfo>

namespace {

const QString sezione = QStringLiteral("CodificaNomi");

zip::NameEncoding& CodificaEsecuzione()
{
    static zip::NameEncoding codifica = zip::NameEncoding::automatic;
    return codifica;
}

}  // namespace

QString CCodificaNomi::Chiave(const QString& strPercorso)
{
    // The same archive reached by another relative path or through "." is the same value.
    return QFileInfo(strPercorso).absoluteFilePath();
}

zip::NameEncoding CCodificaNomi::Per(const QString& strPercorso)
{
    // Automatic doubles as "no choice for this run", so it cannot override a remembered code page:
    // with CP866 stored for the archive and automatic set for the run, the result is still cp866.
    if (CodificaEsecuzione() != zip::NameEncoding::automatic)
        return CodificaEsecuzione();
    if (strPercorso.isEmpty())
        return zip::NameEncoding::automatic;
    // Read without creating the section: opening an archive writes nothing to the store.
    const std::optional<platform::RegistryValue> scelta = platform::Registry::shared().value(
        platform::RegistryRoot::CurrentUser, platform::ProfileStore::applicationKey() + u'\\' + sezione,
        Chiave(strPercorso));
    // A stored text that does not parse as a label counts the same as a missing value.
    return scelta ? DaEtichetta(scelta->text()).value_or(zip::NameEncoding::automatic) : zip::NameEncoding::automatic;
}

void CCodificaNomi::Ricorda(const QString& strPercorso, zip::NameEncoding codifica)
{
    const QString strValore = codifica == zip::NameEncoding::automatic ? QString() : Etichetta(codifica);
    platform::ProfileStore().writeProfileString(sezione, Chiave(strPercorso), strValore);
}

void CCodificaNomi::ImpostaPerEsecuzione(zip::NameEncoding codifica)
{
    CodificaEsecuzione() = codifica;
}

QString CCodificaNomi::Etichetta(zip::NameEncoding codifica)
{
    const std::string_view etichetta = zip::nameEncodingLabel(codifica);
    return QString::fromUtf8(etichetta.data(), static_cast<qsizetype>(etichetta.size()));
}

std::optional<zip::NameEncoding> CCodificaNomi::DaEtichetta(const QString& strEtichetta)
{
    // The string_view only points into these bytes, so they need a named variable that lives until
    // the lookup is done.
    const QByteArray utf8 = strEtichetta.trimmed().toUtf8();
    return zip::nameEncodingFromLabel(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString CCodificaNomi::Descrizione(zip::NameEncoding codifica)
{
    switch (codifica) {
    case zip::NameEncoding::automatic:
        return QStringLiteral("Automatica");
    case zip::NameEncoding::utf8:
        return QStringLiteral("UTF-8 - Unicode");
    case zip::NameEncoding::cp437:
        return QStringLiteral("CP437 - Inglese (DOS)");
    case zip::NameEncoding::cp850:
        return QStringLiteral("CP850 - Europa occidentale (DOS)");
    case zip::NameEncoding::cp852:
        return QStringLiteral("CP852 - Europa centrale (DOS)");
    case zip::NameEncoding::cp866:
        return QStringLiteral("CP866 - Cirillico (DOS)");
    case zip::NameEncoding::cp1250:
        return QStringLiteral("CP1250 - Europa centrale (Windows)");
    case zip::NameEncoding::cp1251:
        return QStringLiteral("CP1251 - Cirillico (Windows)");
    case zip::NameEncoding::cp1252:
        return QStringLiteral("CP1252 - Europa occidentale (Windows)");
    case zip::NameEncoding::shiftJis:
        return QStringLiteral("Shift-JIS - Giapponese");
    case zip::NameEncoding::gbk:
        return QStringLiteral("GBK - Cinese semplificato");
    case zip::NameEncoding::big5:
        return QStringLiteral("Big5 - Cinese tradizionale");
    case zip::NameEncoding::eucKr:
        return QStringLiteral("EUC-KR - Coreano");
    }
    // Reached only by a value without a case above, which then shows its bare label. Leaving out a
    // default lets compilers that check enum switches warn when a new encoding has no description.
    return Etichetta(codifica);
}

bool CCodificaNomi::OpzioneDaArgomenti(QStringList& aArgomenti, QString& strErrore)
{
    const QString strOpzione = QString::fromLatin1(opzione);
    for (qsizetype i = 0; i < aArgomenti.size(); ++i) {
        if (!aArgomenti.at(i).startsWith(strOpzione))
            continue;
        // takeAt removes the argument while reading it, so it is gone from the list even when its
        // name is refused. From "--codifica=CP866" the name left is "CP866".
        const QString strNome = aArgomenti.takeAt(i).mid(strOpzione.size());
        const std::optional<zip::NameEncoding> codifica = DaEtichetta(strNome);
        if (!codifica) {
            QStringList aNomi;
            for (const zip::NameEncoding c : zip::codePages())
                aNomi << Etichetta(c);
            strErrore = QStringLiteral("Codifica dei nomi sconosciuta: \"%1\".\nCodifiche possibili: %2, automatica.\n")
                            .arg(strNome, aNomi.join(QStringLiteral(", ")));
            return false;
        }
        ImpostaPerEsecuzione(*codifica);
        // The removal moved the next argument into this position; stepping back makes the loop's
        // increment land on it instead of skipping it. When the option is given twice, both are
        // taken out and the last one counts.
        --i;
    }
    return true;
}
