/*
 * Paints a progress bar whose colour runs in bands from a start to an end colour. The setters
 * store the range, position and text; paintEvent passes the current width to Calcola, which works
 * out the bands, the start of the background and the text without drawing, and then fills them in
 * that order so that the text lies on top.
 */
#include "LVProgressBar.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Converting a double outside int's range is undefined, so such values are clamped first. The
// negated comparisons also catch NaN, which infinity times a zero width gives; it becomes the
// smallest int.
int Tronca(double dValore)
{
    // Beyond int (a zero upper bound, say) the edge lies off the control anyway.
    if (!(dValore > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(dValore < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(dValore));
}

// The fraction is counted from zero, not from the minimum. A zero maximum yields a signed infinity
// instead of a division by zero, which Tronca then clamps.
double Rapporto(int nPosizione, int nMassimo)
{
    if (nMassimo == 0)
        return nPosizione < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return static_cast<double>(nPosizione) / nMassimo;
}

}  // namespace

LVProgressBar::LVProgressBar(QWidget* pParent) : QWidget(pParent)
{
    // Read once at construction, while the empty bar takes its colour from the palette at each
    // paint.
    m_crSfondo = palette().color(QPalette::Button);
    // Everything is painted here; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LVProgressBar::SetRange(short nMinimo, short nMassimo)
{
    SetRange32(nMinimo, nMassimo);
}

// A new range also moves the position back to the minimum.
void LVProgressBar::SetRange32(int nMinimo, int nMassimo)
{
    m_nMinimo = nMinimo;
    m_nMassimo = nMassimo;
    m_nPosizione = nMinimo;
    update();
}

void LVProgressBar::SetPos(int nPosizione)
{
    m_nPosizione = nPosizione;
    update();
}

void LVProgressBar::SetStep(int nPasso)
{
    m_nPasso = nPasso;
}

void LVProgressBar::StepIt()
{
    m_nPosizione += m_nPasso;
    update();
}

// Does not call update(), so the values show at the next repaint; SetText works the same way.
void LVProgressBar::SetValori(int nMinimo, int nMassimo, int nPasso, int nPosizione)
{
    m_nMinimo = nMinimo;
    m_nMassimo = nMassimo;
    m_nPasso = nPasso;
    m_nPosizione = nPosizione;
}

void LVProgressBar::SetText(const QString& strPrefisso, bool bMostraTesto)
{
    m_strPrefisso = strPrefisso;
    m_bMostraTesto = bMostraTesto;
}

LVProgressBar::Disegno LVProgressBar::Calcola(int nLarghezza) const
{
    Disegno disegno;
    // Both ends count as empty: in 0 to 100, positions 0 and 100 draw no band and no text.
    if (!(m_nPosizione > m_nMinimo && m_nPosizione < m_nMassimo)) {
        disegno.bVuota = true;
        return disegno;
    }
    const int nPieno = Tronca(Rapporto(m_nPosizione, m_nMassimo) * nLarghezza);

    const int dR = m_crFine.red() - m_crInizio.red();
    const int dG = m_crFine.green() - m_crInizio.green();
    const int dB = m_crFine.blue() - m_crInizio.blue();
    // One band per step of the channel that changes most; red to green gives 255.
    const int nBande = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    if (nBande > 0) {
        const double dLarghezzaBanda = static_cast<double>(nLarghezza) / nBande;
        for (int t = 0; t < nBande; ++t) {
            Disegno::Banda banda;
            banda.nDa = Tronca(t * dLarghezzaBanda);
            banda.nA = Tronca((t + 1) * dLarghezzaBanda);
            banda.colore = QColor(m_crInizio.red() + t * dR / nBande, m_crInizio.green() + t * dG / nBande,
                                  m_crInizio.blue() + t * dB / nBande);
            disegno.aBande.append(banda);
            // Stops at the first band ending beyond the filled width. At 50 of 100, 200 pixels
            // wide, nPieno is 100; band 128 ends at 101, so the background starts there.
            if (nPieno < banda.nA) {
                disegno.nSfondoDa = banda.nA;
                break;
            }
        }
    }
    if (m_bMostraTesto) {
        const double dPercento = Rapporto(m_nPosizione, m_nMassimo) * 100.0;
        // Rounds to a whole number: 999 of 1000 reads 100%.
        disegno.strTesto = m_strPrefisso + QString::asprintf("%.0f%%", dPercento);
    }
    return disegno;
}

QSize LVProgressBar::sizeHint() const
{
    return {150, fontMetrics().height() + 6};
}

void LVProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    const Disegno disegno = Calcola(area.width());
    if (disegno.bVuota) {
        painter.fillRect(area, palette().color(QPalette::Button));
        return;
    }
    // QRect includes both corner points, hence nA - 1; a band narrower than a pixel may come out
    // empty.
    for (const Disegno::Banda& banda : disegno.aBande)
        painter.fillRect(QRect(QPoint(banda.nDa, 0), QPoint(banda.nA - 1, area.height())), banda.colore);
    if (disegno.nSfondoDa >= 0 && disegno.nSfondoDa < area.width())
        painter.fillRect(QRect(QPoint(disegno.nSfondoDa, 0), area.bottomRight()), m_crSfondo);
    if (!disegno.strTesto.isEmpty()) {
        painter.setPen(m_crTesto);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, disegno.strTesto);
    }
}
