/*
 * Builds, places and closes a speech balloon drawn on a frameless tooltip window. ShowBalloon is
 * the way in: it creates the balloon on the heap, moves it so that its tail meets the point, and
 * starts the timer. Timer and click both end in Chiudi, after which the window deletes itself.
 * Contorno supplies one shape for both the window mask and the painting, so the two must keep
 * sharing it.
 */
#include "CBalloonTip.h"

#include <QAbstractTextDocumentLayout>
#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QColor coloreFondo(255, 255, 219);
// Kept free on each side of the text, hence twice in the width and height sums.
constexpr int nMargine = 8;
constexpr int nMezzaBaseCoda = 10;

}  // namespace

QPointer<CBalloonTip> CBalloonTip::s_pCorrente;

CBalloonTip::CBalloonTip(QWidget* pProprietario, int nLarghezza, int nAltezza, const QString& strTesto,
                         const QFont& font, const QColor& colore)
    : QWidget(pProprietario, Qt::ToolTip | Qt::FramelessWindowHint), m_strTesto(strTesto), m_colore(colore),
      m_nAltezzaRichiesta(nAltezza), m_pTesto(std::make_unique<QTextDocument>())
{
    // Nobody keeps an owning pointer to the balloon; closing it is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(font);
    // Paths have no blanks to break at: they wrap anywhere rather than leave the balloon.
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opzione.setAlignment(Qt::AlignHCenter);
    m_pTesto->setDefaultTextOption(opzione);
    m_pTesto->setDefaultFont(font);
    m_pTesto->setDocumentMargin(0);
    m_pTesto->setPlainText(strTesto);
    // The width has to be set before the height is measured, since the line breaks depend on it.
    m_pTesto->setTextWidth(nLarghezza - 2 * nMargine);
    // The height asked for, unless the text needs more: nothing of the message is cut off.
    const int nTesto = static_cast<int>(std::ceil(m_pTesto->size().height()));
    // With 60 asked for and a text 70 high, the body becomes 70 + 16 = 86 and the window 86 + 16 +
    // 1 = 103. The extra pixel makes room for the row of the tail's tip.
    m_nAltezzaCorpo = std::max(nAltezza, nTesto + 2 * nMargine);
    setFixedSize(nLarghezza, m_nAltezzaCorpo + nAltezzaCoda + 1);
    // Round corners and the tail: nothing of the window shows around them. Windows drawn
    // offscreen have no shape of their own.
    QBitmap maschera(size());
    maschera.fill(Qt::color0);
    QPainter pittore(&maschera);
    // The pen, wider than the painted frame, lets the mask take in the frame's smoothed edge.
    pittore.setPen(QPen(Qt::color1, 2));
    pittore.setBrush(Qt::color1);
    pittore.drawPath(Contorno());
    pittore.end();
    m_maschera = QRegion(maschera);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(m_maschera);
}

// Defined here, where QTextDocument is a complete type, as the unique_ptr needs to delete it.
CBalloonTip::~CBalloonTip() = default;

bool CBalloonTip::ShowBalloon(QWidget* pProprietario, const QPoint& ptPunto, int nLarghezza, int nAltezza,
                              const QString& strTesto, const QFont& font, const QColor& colore)
{
    if (Corrente())
        return false;
    auto* pFumetto = new CBalloonTip(pProprietario, nLarghezza, nAltezza, strTesto, font, colore);
    // Punta is relative to the window: at a width of 200 it lies at x = 156, so the window starts
    // 156 pixels left of the point.
    pFumetto->move(ptPunto - pFumetto->Punta());
    s_pCorrente = pFumetto;
    pFumetto->show();
    // The balloon is the timer's context object, so a balloon deleted after a click is not called
    // any more.
    QTimer::singleShot(nDurataMs, pFumetto, &CBalloonTip::Chiudi);
    return true;
}

CBalloonTip* CBalloonTip::Corrente()
{
    // A closed balloon goes away at the next pass of the event loop; it is gone already.
    return s_pCorrente && s_pCorrente->isVisible() ? s_pCorrente.data() : nullptr;
}

QPoint CBalloonTip::Punta() const
{
    return {width() - nCodaDaDestra, m_nAltezzaCorpo + nAltezzaCoda};
}

void CBalloonTip::Chiudi()
{
    hide();
    close();
}

QPainterPath CBalloonTip::Contorno() const
{
    QPainterPath sagoma;
    // The half pixel centres the one-pixel frame on whole pixels.
    sagoma.addRoundedRect(QRectF(0.5, 0.5, width() - 1.0, m_nAltezzaCorpo), 6, 6);
    const QPointF punta = Punta() + QPointF(0.5, 0.5);
    QPainterPath coda;
    // The tail starts 2 pixels inside the body so that the shapes overlap and united leaves no
    // line between them.
    coda.moveTo(punta.x() - nMezzaBaseCoda, m_nAltezzaCorpo - 2.0);
    coda.lineTo(punta);
    coda.lineTo(punta.x() + nMezzaBaseCoda, m_nAltezzaCorpo - 2.0);
    coda.closeSubpath();
    return sagoma.united(coda);
}

QRect CBalloonTip::RettangoloTesto() const
{
    const int nTesto = static_cast<int>(std::ceil(m_pTesto->size().height()));
    // Centres the text vertically: a body of 100 with a text of 40 puts it at 30. The body's
    // minimum height keeps this at 8 or more.
    return {nMargine, (m_nAltezzaCorpo - nTesto) / 2, width() - 2 * nMargine, nTesto};
}

void CBalloonTip::paintEvent(QPaintEvent*)
{
    QPainter pittore(this);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(QPen(Qt::black, 1));
    pittore.setBrush(coloreFondo);
    pittore.drawPath(Contorno());
    const QRect rcTesto = RettangoloTesto();
    // The layout draws from the origin, so the origin is moved to the text's corner.
    pittore.translate(rcTesto.topLeft());
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.palette.setColor(QPalette::Text, m_colore);
    m_pTesto->documentLayout()->draw(&pittore, contesto);
}

void CBalloonTip::mousePressEvent(QMouseEvent* pEvento)
{
    QWidget::mousePressEvent(pEvento);
    Chiudi();
}
