/*
 * Keeps one process-wide handler in a function-local static, created on first use, and calls it
 * with both switches.
 */
#include "CAvvisoEstensione.h"

void CAvvisoEstensione::Imposta(Gestore gestore)
{
    Installato() = std::move(gestore);
}

void CAvvisoEstensione::Avvisa(bool bUsaShellExt, bool bShellSmart)
{
    if (Installato())
        Installato()(bUsaShellExt, bShellSmart);
}

CAvvisoEstensione::Gestore& CAvvisoEstensione::Installato()
{
    static Gestore gestore;
    return gestore;
}
