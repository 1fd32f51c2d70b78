#pragma once

#include <QString>

#include <cstdint>

// The settings KerboExt reads from the store Kerbo writes. Read at every call, never kept.
//
// A user Kerbo has never run for has no "Impostazioni" yet: the extension, installed for every
// user of the machine, then works as installed (the options' defaults, the Kerbo beside the
// library), writing nothing, until Kerbo's first start stores the user's own values.
class CImpostazioniEstensione {
public:
    // A number under "SOFTWARE\Lumvane\Kerbo\Impostazioni": the key is only opened (a missing
    // key reads the option's default); a value that is missing, or too large for a number, is
    // written as 0.
    static std::int32_t LeggiNumero(const QString& strNome);
    // Kerbo's program path, `PathExe`: neither the key nor the value is created. Without any
    // settings, the Kerbo installed beside the library.
    static QString LeggiPathExe();

private:
    static bool MaiAvviato();
};
