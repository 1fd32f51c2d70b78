#pragma once

#include <QString>

// Whether a ".zip" file of the selection looks like an archive that lost its end record or its
// central directory (a download cut short, say), so that its menu offers to repair it. Reads a
// few bytes at its start and end, no more.
class CZipDanneggiato {
public:
    static bool Sembra(const QString& strPercorso);
};
