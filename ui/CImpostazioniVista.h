#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The settings the classic window reads: the view type `Stile` and the options of the option
// table (`Visualizzazione`, `SelezioneSoloNome`).
namespace CImpostazioniVista {

// `Stile` under "Impostazioni", written as 0 when it is missing.
std::int32_t LeggiStile();
void ScriviStile(std::int32_t nStile);

// An option's value: from the application's option table once it installs its reader, else
// from the settings as the table stores them (0 when missing).
std::int32_t Opzione(const QString& strChiave);
void ImpostaLettoreOpzioni(std::function<std::int32_t(const QString&)> lettore);

}  // namespace CImpostazioniVista
