#pragma once

// "--help" (or "-h") and "--version" on the command line: answered on standard output without
// a display, before the application starts.
class CUsoRigaComando {
public:
    // True when the arguments asked for one of them; nUscita receives the exit status.
    static bool Gestisci(int argc, char* argv[], int& nUscita);
    static const char* Uso();
};
