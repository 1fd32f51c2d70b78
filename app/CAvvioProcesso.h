#pragma once

#include <QString>
#include <QStringList>

// What the process is asked before any window exists: the usage and the version, printed
// without a display, and whether the run needs a screen it does not have.
class CAvvioProcesso {
public:
    enum class Richiesta { Uso, Versione, Esegui };

    explicit CAvvioProcesso(QStringList argomenti);

    Richiesta Tipo() const;
    // A run that shows its windows to a person: not unattended, and no verb line other than
    // "Apri" (those end without showing one).
    bool Interattivo() const;
    // A screen is there: an X or Wayland display, or a platform other than the offscreen ones.
    static bool DisplayDisponibile();

    static QString TestoUso();
    static QString TestoVersione();
    static QString TestoSenzaDisplay();

private:
    QStringList m_aArgomenti;
};
