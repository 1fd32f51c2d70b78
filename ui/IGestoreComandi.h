#pragma once

// The state a handler gives a command's menu items and buttons.
struct CStatoComando {
    bool bAbilitato = true;
    bool bSpuntato = false;
};

// One object on the route of a command: it may handle the command and tell its state.
class IGestoreComandi {
public:
    virtual ~IGestoreComandi() = default;
    // True when this object handles the command; it may then change the state.
    virtual bool AggiornaComando(int nComando, CStatoComando& stato) = 0;
    // True when this object handled the command.
    virtual bool EseguiComando(int nComando) = 0;
};
