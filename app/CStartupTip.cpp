/*
 * Paints the tip panel by hand from colours, an icon and lines of text already wrapped.
 * ImpostaTesto breaks the tip into m_aRighe once, with the line width in force at that moment, and
 * paintEvent only draws those lines. A width set later therefore applies to the next text and
 * leaves the lines on show as they are. The size hint and the painting share the same band,
 * heading and line measures, so a change to one must be made in the other.
 */
#include "CStartupTip.h"

#include "CImmaginiKerbo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int latoIcona = 32;
// Both the pixel size of the text font and the step between lines, so neighbouring lines have no
// spare room between them.
constexpr int altezzaRiga = 16;
const char* const intestazione = "Sapevate che...";

// The tip's own icon: a lit bulb.
QIcon IconaLampadina()
{
    QPixmap immagine(latoIcona, latoIcona);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    QRadialGradient luce(QPointF(13, 10), 14);
    luce.setColorAt(0, QColor(255, 255, 214));
    luce.setColorAt(1, QColor(244, 196, 48));
    pittore.setPen(QPen(QColor(150, 110, 20), 1.2));
    pittore.setBrush(luce);
    QPainterPath bulbo;
    bulbo.addEllipse(QRectF(6, 2, 20, 20));
    pittore.drawPath(bulbo);
    pittore.setBrush(QColor(160, 160, 165));
    pittore.setPen(QPen(QColor(90, 90, 95), 1));
    pittore.drawRoundedRect(QRectF(11, 21, 10, 8), 2, 2);
    pittore.drawLine(QPointF(11.5, 24), QPointF(20.5, 24));
    pittore.drawLine(QPointF(11.5, 26.5), QPointF(20.5, 26.5));
    pittore.setBrush(QColor(90, 90, 95));
    pittore.drawRect(QRectF(14, 29, 4, 2));
    return QIcon(immagine);
}

}  // namespace

CStartupTip::CStartupTip(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("1014"));
    ImpostaIcona(IconaProgramma);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole area
    // itself, or old pixels would remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStartupTip::ImpostaIcona(int nRisorsa)
{
    // Any number other than IconaTrucco gives the program's icon, not just IconaProgramma.
    m_icona = nRisorsa == IconaTrucco ? IconaLampadina() : CImmaginiKerbo::Archivio();
    update();
}

void CStartupTip::ImpostaLarghezzaRiga(int nCaratteri)
{
    if (nCaratteri < 1)
        return;
    m_nLarghezzaRiga = std::min(nCaratteri, LunghezzaMassimaRiga);
    // The preferred width follows the characters per line; without this call a layout would keep
    // the old one.
    updateGeometry();
}

void CStartupTip::ImpostaColori(const QColor& crBanda, const QColor& crSfondo, int nLarghezzaBanda)
{
    m_crBanda = crBanda;
    m_crSfondo = crSfondo;
    m_nLarghezzaBanda = nLarghezzaBanda;
    updateGeometry();
    update();
}

// Splits at blanks only, so runs of blanks collapse and an empty text gives no lines. A word
// longer than the width still gets a line of its own.
QStringList CStartupTip::Avvolgi(const QString& strTesto, int nLarghezza)
{
    QStringList aRighe;
    int nCorrente = 0;
    for (const QString& strParola : strTesto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word of 100 letters or more is cut to 100 characters and loses its blank, while
        // nLunghezza still counts it whole.
        const QString strVoce = (strParola + QLatin1Char(' ')).left(LunghezzaMassimaRiga);
        const auto nLunghezza = strParola.size() + 1;
        // The comparison is strict and counts the trailing blank: at width 50 with 40 used, a word
        // of 8 letters makes 49 and stays, one of 9 makes 50 and starts a new line. The second
        // test matters only when a caller passes a width above 100, since this function does not
        // limit it.
        if (!aRighe.isEmpty() && nCorrente + nLunghezza < nLarghezza &&
            aRighe.last().size() + strVoce.size() <= LunghezzaMassimaRiga) {
            aRighe.last() += strVoce;
            nCorrente += static_cast<int>(nLunghezza);
            continue;
        }
        // Stops at the first word that needs an eleventh line; going on would let a later short
        // word join the tenth line with a gap in the sentence.
        if (aRighe.size() == RigheMassime)
            break;
        aRighe.append(strVoce);
        nCorrente = static_cast<int>(nLunghezza);
    }
    return aRighe;
}

void CStartupTip::ImpostaTesto(const QString& strTesto)
{
    m_aRighe = Avvolgi(strTesto, m_nLarghezzaRiga);
    update();
}

QFont CStartupTip::FontIntestazione()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    // A size in pixels keeps the heading within its fixed 30 pixel strip whatever the screen's
    // resolution; the style hint picks another serif face when this one is not installed.
    font.setPixelSize(22);
    font.setBold(true);
    return font;
}

QFont CStartupTip::FontTesto()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(altezzaRiga);
    font.setWeight(QFont::Normal);
    return font;
}

QSize CStartupTip::sizeHint() const
{
    // Room for a full line of average characters, and for ten lines under the rule.
    const QFontMetrics metriche(FontTesto());
    // Adds 15 percent for text wider than average. The multiplication comes first because 23 / 20
    // alone is 1 in integers: 8 pixels * 50 * 23 / 20 gives 460.
    const int nTesto = metriche.averageCharWidth() * m_nLarghezzaRiga * 23 / 20;
    const int nIntestazione = QFontMetrics(FontIntestazione()).horizontalAdvance(QString::fromUtf8(intestazione));
    // The 10 is the 5 pixels left of the text plus the 5 that paintEvent clips on the right.
    const int nLarghezza = m_nLarghezzaBanda + 10 + std::max(nTesto, nIntestazione);
    // With the default measures: 30 + 3 + 5 + 160 + 8 = 206 pixels, whatever the length of the
    // tip.
    const int nAltezza = m_nAltezzaIntestazione + m_nSpessoreRiga + 5 + RigheMassime * altezzaRiga + 8;
    return {nLarghezza, nAltezza};
}

void CStartupTip::paintEvent(QPaintEvent*)
{
    QPainter pittore(this);
    const QRect area = rect();
    pittore.fillRect(area, m_crSfondo);

    pittore.fillRect(QRect(0, 0, m_nLarghezzaBanda, area.height()), m_crBanda);
    // Centred across the band: (50 - 32) / 2 leaves 9 pixels on each side.
    m_icona.paint(&pittore, QRect((m_nLarghezzaBanda - latoIcona) / 2, 6, latoIcona, latoIcona));
    pittore.fillRect(
        QRect(m_nLarghezzaBanda, m_nAltezzaIntestazione, area.width() - m_nLarghezzaBanda, m_nSpessoreRiga), m_crBanda);

    // The text lies on white already; an opaque box behind each line would cut the descenders
    // of the line above, and the heading's box the rule under it.
    pittore.setBackgroundMode(Qt::TransparentMode);
    pittore.setPen(Qt::black);
    pittore.setFont(FontIntestazione());
    const QFontMetrics metricheIntestazione(pittore.font());
    // drawText takes the baseline, so the ascent is added to put the top of the letters 5 pixels
    // down.
    pittore.drawText(QPoint(MargineTesto(), 5 + metricheIntestazione.ascent()), QString::fromUtf8(intestazione));

    pittore.setFont(FontTesto());
    // A line wider than the panel is cut at the right margin; it is not wrapped again to the
    // actual width.
    pittore.setClipRect(QRect(0, 0, area.width() - 5, area.height()));
    const int nAscesa = QFontMetrics(pittore.font()).ascent();
    int nY = m_nAltezzaIntestazione + m_nSpessoreRiga + 5;
    for (const QString& strRiga : m_aRighe) {
        pittore.drawText(QPoint(MargineTesto(), nY + nAscesa), strRiga);
        nY += altezzaRiga;
    }
}
