#pragma once

#include <QString>

#include <cstdint>

// The settings KerboExt reads from the store Kerbo writes. Read at every call, never kept.
class CImpostazioniEstensione {
public:
    // A number under "SOFTWARE\Lumvane\Kerbo\Impostazioni": the key is only opened (a missing
    // key reads 0); a value that is missing, or too large for a number, is written as 0.
    static std::int32_t LeggiNumero(const QString& strNome);
    // Kerbo's program path, `PathExe`: neither the key nor the value is created.
    static QString LeggiPathExe();
};
