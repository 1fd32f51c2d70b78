#pragma once

#include "IdTesti.h"

#include <QString>

namespace Testo {

// The text of Kerbo's string table the code knows by the name nId.
QString Stringa(Id nId);

}  // namespace Testo
