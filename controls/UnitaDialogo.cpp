/*
 * Converts dialog units to pixels from two base sizes measured once from the font; integer
 * division drops fractions.
 */
#include "UnitaDialogo.h"

#include <QFontMetrics>

#include <algorithm>

UnitaDialogo::UnitaDialogo(const QFont& font, int nMinimoX, int nMinimoY)
{
    const QFontMetrics metriche(font);
    const QString strAlfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters divided by 26 give twice the average width; adding 1 before halving rounds it
    // up.
    m_nBaseX = std::max(nMinimoX, (metriche.horizontalAdvance(strAlfabeto) / 26 + 1) / 2);
    m_nBaseY = std::max(nMinimoY, metriche.height());
}

int UnitaDialogo::Larghezza(int cx) const
{
    return cx * m_nBaseX / 4;
}

int UnitaDialogo::Altezza(int cy) const
{
    return cy * m_nBaseY / 8;
}

QRect UnitaDialogo::Rettangolo(int x, int y, int cx, int cy) const
{
    return {Larghezza(x), Altezza(y), Larghezza(cx), Altezza(cy)};
}
