#pragma once

#include <functional>

// Where the file-manager extension learns that its two switches (`UsaShellExt`, `ShellSmart`)
// were confirmed in the options. The settings are written before the call; the extension may
// install a handler that refreshes its menus. Without one nothing happens.
class CAvvisoEstensione {
public:
    using Gestore = std::function<void(bool bUsaShellExt, bool bShellSmart)>;

    // An empty handler removes the installed one.
    static void Imposta(Gestore gestore);
    static void Avvisa(bool bUsaShellExt, bool bShellSmart);

private:
    static Gestore& Installato();
};
