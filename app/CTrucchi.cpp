#include "CTrucchi.h"

#include "CLVRegistro.h"
#include "CTruccoDialog.h"
#include "StringTable.h"
#include "Testi.h"
#include "UiService.h"

namespace {
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
}  // namespace

// Tips 1 to 4 are the texts from the first tip on, 5 to 15 those from the fifth; any other number
// shows the default one (the text of tip 8).
int CTrucchi::StringaTrucco(int nTrucco)
{
    if (nTrucco >= 1 && nTrucco <= 4)
        return Testo::PrimoTrucco + nTrucco - 1;
    if (nTrucco >= 5 && nTrucco <= 15)
        return Testo::QuintoTrucco + nTrucco - 5;
    return Testo::TruccoPredefinito;
}

QString CTrucchi::TestoTrucco(int nTrucco)
{
    return StringTable::kerbo().text(StringaTrucco(nTrucco));
}

void CTrucchi::Mostra(bool bForzato, QWidget* pParent)
{
    CLVRegistro impostazioni;
    impostazioni.Open(chiaveImpostazioni, true);
    std::int32_t nMostra = impostazioni.ReadDWORD(QStringLiteral("MostraTrucchi"), true, 1);
    // Leaves before the next tip is read, so a start without tips does not use one up.
    if (nMostra == 0 && !bForzato)
        return;

    const std::int32_t nMassimo = impostazioni.ReadDWORD(QStringLiteral("MaxTrucchi"), true, 4);
    std::int32_t nProssimo = impostazioni.ReadDWORD(QStringLiteral("NTrucco"), true, 1);
    CTruccoDialog dialogo(&nProssimo, nMassimo, &nMostra, pParent);
    platform::UiService::current().runDialog(dialogo);

    impostazioni.WriteDWORD(QStringLiteral("NTrucco"), nProssimo);
    // Stores just 0 or 1; the number of tips is read but not written back.
    impostazioni.WriteDWORD(QStringLiteral("MostraTrucchi"), nMostra == 1 ? 1 : 0);
}
