#pragma once

#include <QString>

class IInterazioneOperazione;

// The wait dialog for as long as the object lives: an operation holds one around its work, so
// that no path out of it, a failure or a return in the middle, leaves the dialog on the screen.
class CAttesa {
public:
    explicit CAttesa(IInterazioneOperazione& interazione);
    ~CAttesa();
    CAttesa(const CAttesa&) = delete;
    CAttesa& operator=(const CAttesa&) = delete;

    // The wait dialog's caption, also where no dialog is shown (what an answer presses).
    static QString Didascalia();

    // An operation is running: what reacts to events meanwhile (the event loop turns while the
    // wait dialog shows) must not start another on the same archive.
    static bool InCorso() { return s_nAttive > 0; }

private:
    IInterazioneOperazione& m_interazione;
    static inline int s_nAttive = 0;
};
