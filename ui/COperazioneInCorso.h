#pragma once

// Marks the time an archive operation runs in the classic window. The window stays painted
// meanwhile, and the desktop goes on delivering drops to it; a drop taken then would start a
// second operation inside the first, perhaps on the same archive. Drop targets ask Attiva().
class COperazioneInCorso {
public:
    COperazioneInCorso() { ++s_nAttive; }
    ~COperazioneInCorso() { --s_nAttive; }
    COperazioneInCorso(const COperazioneInCorso&) = delete;
    COperazioneInCorso& operator=(const COperazioneInCorso&) = delete;

    // An operation runs: one marked so, or one showing the wait dialog.
    static bool Attiva();

private:
    static int s_nAttive;
};
