#pragma once

#include <QString>

class QWidget;

// The tip of the day: which text each tip number shows, and the dialog run with the settings
// that remember whether tips are shown at start and which tip comes next.
class CTrucchi {
public:
    // String table numbers of the tips: 1 to 4 from the first, 5 to 15 from the fifth; any
    // other number shows the default one (the text of tip 8).
    enum : int {
        PrimoTrucco = 61253,
        QuintoTrucco = 61329,
        TruccoPredefinito = 61332,
    };

    static int StringaTrucco(int nTrucco);
    static QString TestoTrucco(int nTrucco);

    // Shows the dialog; unless bForzato, only when the setting asks for tips at start.
    static void Mostra(bool bForzato, QWidget* pParent);
};
