#pragma once

#include <QString>

class QWidget;

// The tip of the day: which text each tip number shows, and the dialog run with the settings
// that remember whether tips are shown at start and which tip comes next.
class CTrucchi {
public:
    static int StringaTrucco(int nTrucco);
    static QString TestoTrucco(int nTrucco);

    // Shows the dialog; unless bForzato, only when the setting asks for tips at start.
    static void Mostra(bool bForzato, QWidget* pParent);
};
