#pragma once

#include "IGestoreComandi.h"

#include <algorithm>
#include <utility>
#include <vector>

// One handler's commands in one table: for each command number, its state now (handled at all,
// enabled, checked) and what it runs. Enabling and running read the same row, so no path runs
// a command its menu item shows grayed, and a new command is one row.
template <class Gestore>
class CVociComandi {
public:
    // False when the handler does not take the command now (it goes on along the route).
    using Stato = bool (*)(Gestore& gestore, int nComando, CStatoComando& stato);
    using Azione = void (*)(Gestore& gestore, int nComando);

    struct Voce {
        std::vector<int> aComandi;  // the command and the others that do the same (a toolbar's twin)
        Stato pStato;               // null: always handled and enabled
        Azione pAzione;
    };

    explicit CVociComandi(std::vector<Voce> aVoci) : m_aVoci(std::move(aVoci)) {}

    bool Aggiorna(Gestore& gestore, int nComando, CStatoComando& stato) const
    {
        const Voce* pVoce = Trova(nComando);
        return pVoce && (!pVoce->pStato || pVoce->pStato(gestore, nComando, stato));
    }

    // Runs the command when it is handled and enabled; false otherwise.
    bool Esegui(Gestore& gestore, int nComando) const
    {
        CStatoComando stato;
        if (!Aggiorna(gestore, nComando, stato) || !stato.bAbilitato)
            return false;
        Trova(nComando)->pAzione(gestore, nComando);
        return true;
    }

private:
    const Voce* Trova(int nComando) const
    {
        const auto it = std::find_if(m_aVoci.begin(), m_aVoci.end(), [nComando](const Voce& voce) {
            return std::find(voce.aComandi.begin(), voce.aComandi.end(), nComando) != voce.aComandi.end();
        });
        return it == m_aVoci.end() ? nullptr : &*it;
    }

    std::vector<Voce> m_aVoci;
};
