/*
 * Reads and writes the view settings in the profile store, with an optional reader function put in
 * front of the option lookups. The reader is the one thing kept between calls; it does not affect
 * Stile, which goes straight to the store.
 */
#include "CImpostazioniVista.h"

#include "ProfileStore.h"

#include <limits>

namespace {

const QString sezione = QStringLiteral("Impostazioni");
const QString chiaveStile = QStringLiteral("Stile");
// A default that tells a missing value from a stored 0.
constexpr int mancante = std::numeric_limits<int>::min();

std::function<std::int32_t(const QString&)>& Lettore()
{
    static std::function<std::int32_t(const QString&)> lettore;
    return lettore;
}

}  // namespace

namespace CImpostazioniVista {

std::int32_t LeggiStile()
{
    platform::ProfileStore profilo;
    const int nStile = profilo.getProfileInt(sezione, chiaveStile, mancante);
    if (nStile != mancante)
        return nStile;
    profilo.writeProfileInt(sezione, chiaveStile, 0);
    return 0;
}

void ScriviStile(std::int32_t nStile)
{
    platform::ProfileStore().writeProfileInt(sezione, chiaveStile, nStile);
}

std::int32_t Opzione(const QString& strChiave)
{
    // Tested at each call, so a reader takes effect from the next lookup, and installing an empty
    // one brings back the store.
    if (Lettore())
        return Lettore()(strChiave);
    return platform::ProfileStore().getProfileInt(sezione, strChiave, 0);
}

void ImpostaLettoreOpzioni(std::function<std::int32_t(const QString&)> lettore)
{
    Lettore() = std::move(lettore);
}

}  // namespace CImpostazioniVista
