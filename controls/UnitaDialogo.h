#pragma once

#include <QFont>
#include <QRect>

// Dialog units, as dialog templates measure controls: a quarter of the font's average
// character width across, an eighth of its height down. Layouts given in them keep their
// proportions whatever font the desktop uses. A layout that holds pages of a fixed size of
// their own takes the units of at least the character cell nMinimoX by nMinimoY.
class UnitaDialogo {
public:
    explicit UnitaDialogo(const QFont& font, int nMinimoX = 1, int nMinimoY = 1);

    QRect Rettangolo(int x, int y, int cx, int cy) const;
    int Larghezza(int cx) const;
    int Altezza(int cy) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};
