#pragma once

#include <QString>

// The self-extractor as a program: it sets up the dialogs (unattended when the environment
// asks), runs its one dialog modally and ends.
class CAutoestroApp {
public:
    // 0 when the archive was extracted, 1 when the dialog ended without extracting.
    int Esegui();

    // The running program's own file, resolved; empty when it cannot be found.
    static QString PercorsoEseguibile();
};
