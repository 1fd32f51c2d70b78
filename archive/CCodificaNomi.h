#pragma once

#include "NameEncoding.h"

#include <QString>
#include <QStringList>

#include <optional>

// How the names of an archive that do not say their code page are read: the choice remembered
// for that archive in the settings store (section "CodificaNomi", one value per archive path),
// or the one the command line names for the whole run.
class CCodificaNomi {
public:
    // The run's choice when there is one, else the one remembered for the archive, else
    // automatic.
    static zip::NameEncoding Per(const QString& strPercorso);
    // Remembers the choice for the archive; automatic forgets it.
    static void Ricorda(const QString& strPercorso, zip::NameEncoding codifica);
    // For every archive of this run (the option "--codifica=NOME"); automatic clears it.
    static void ImpostaPerEsecuzione(zip::NameEncoding codifica);

    // "CP866", "Shift-JIS", "UTF-8", "automatica".
    static QString Etichetta(zip::NameEncoding codifica);
    // The label or a common alias, in any letter case.
    static std::optional<zip::NameEncoding> DaEtichetta(const QString& strEtichetta);
    // What the code page is used for, as the choice lists it ("CP866 - Russo (DOS)").
    static QString Descrizione(zip::NameEncoding codifica);

    // Takes "--codifica=NOME" out of the arguments and sets the run's choice from it. False, with
    // the message for the terminal, when the name is no code page Kerbo knows.
    static bool OpzioneDaArgomenti(QStringList& aArgomenti, QString& strErrore);
    static constexpr const char* opzione = "--codifica=";

private:
    static QString Chiave(const QString& strPercorso);
};
