/*
 * Builds the About dialog, painting its pictures in code with QPainter instead of loading image
 * files. The constructor puts the painted pixmaps into labels, adds the version text, the site
 * link and the buttons, and stacks the rows in one fixed-size layout. The link goes out through
 * the shell, while the two page buttons meet in ApriPagine, which runs a further dialog through
 * the UI service. A user answers the dialog through execInteractive, a ready-made answer settles
 * it through applyAnswer, and both return a QDialog result code.
 */
#include "CAboutDlg.h"

#include "CSitoProduttore.h"
#include "CTestiHtml.h"
#include "Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor coloreMare(0x1d, 0x5f, 0x8a);
const QColor coloreCielo(0x7f, 0xb8, 0xdc);
const QColor coloreTesto(0x00, 0x66, 0x99);

// A sail over the sea, the product's mark.
void DisegnaVela(QPainter& pittore, const QRectF& area)
{
    // Every point is a fraction of the area, so one drawing serves both the banner and the small
    // tile. In the banner's area, 56 by 64 from (22, 10), the mainsail's upright edge is at x = 22
    // + 56 * 0.55 = 52.8. The sails end at y = 74 - 64 * 0.18 = 62.48 and the hull starts at
    // 65.04, which leaves a strip of background between them. fillPath uses neither the painter's
    // pen nor its brush, so the caller's settings don't matter here.
    QPainterPath vela;
    vela.moveTo(area.left() + area.width() * 0.55, area.top());
    vela.lineTo(area.left() + area.width() * 0.55, area.bottom() - area.height() * 0.18);
    vela.lineTo(area.left() + area.width() * 0.08, area.bottom() - area.height() * 0.18);
    vela.closeSubpath();
    pittore.fillPath(vela, Qt::white);
    QPainterPath fiocco;
    fiocco.moveTo(area.left() + area.width() * 0.62, area.top() + area.height() * 0.15);
    fiocco.lineTo(area.left() + area.width() * 0.95, area.bottom() - area.height() * 0.18);
    fiocco.lineTo(area.left() + area.width() * 0.62, area.bottom() - area.height() * 0.18);
    fiocco.closeSubpath();
    pittore.fillPath(fiocco, QColor(0xf2, 0xf7, 0xfb));
    QPainterPath scafo;
    scafo.moveTo(area.left() + area.width() * 0.05, area.bottom() - area.height() * 0.14);
    scafo.lineTo(area.right() - area.width() * 0.02, area.bottom() - area.height() * 0.14);
    scafo.lineTo(area.right() - area.width() * 0.15, area.bottom());
    scafo.lineTo(area.left() + area.width() * 0.15, area.bottom());
    scafo.closeSubpath();
    pittore.fillPath(scafo, QColor(0x0b, 0x33, 0x4d));
}

// 217: the banner across the top.
QPixmap Striscione()
{
    // A new QPixmap holds undefined pixels; the gradient below covers the whole rectangle, so no
    // clearing is needed first.
    QPixmap immagine(420, 84);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sfondo(0, 0, 0, immagine.height());
    sfondo.setColorAt(0.0, coloreCielo);
    sfondo.setColorAt(0.62, coloreMare.lighter(130));
    sfondo.setColorAt(1.0, coloreMare);
    pittore.fillRect(immagine.rect(), sfondo);
    DisegnaVela(pittore, QRectF(22, 10, 56, 64));
    QFont carattere(QStringLiteral("Verdana"), 22, QFont::Bold);
    pittore.setFont(carattere);
    pittore.setPen(Qt::white);
    pittore.drawText(QRect(96, 12, 310, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumvane Kerbo"));
    carattere.setPointSize(10);
    carattere.setBold(false);
    carattere.setItalic(true);
    // The painter keeps its own copy of the font, so the changes above take effect only when it is
    // set again.
    pittore.setFont(carattere);
    pittore.drawText(QRect(98, 50, 310, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vela Edition"));
    return immagine;
}

// 219: the product's mark on a tile.
QPixmap Marchio()
{
    QPixmap immagine(56, 56);
    // Cleared first, because the rounded tile leaves the corners unpainted.
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sfondo(0, 0, 0, 56);
    sfondo.setColorAt(0.0, coloreCielo);
    sfondo.setColorAt(1.0, coloreMare);
    pittore.setBrush(sfondo);
    // Without this the default pen would draw a black outline round the tile.
    pittore.setPen(Qt::NoPen);
    pittore.drawRoundedRect(QRectF(0, 0, 56, 56), 10, 10);
    DisegnaVela(pittore, QRectF(10, 8, 38, 42));
    return immagine;
}

// 224 and 225: the waves under the banner and above the buttons.
QPixmap Onde(const QColor& colore)
{
    QPixmap immagine(420, 8);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    QPainterPath onda;
    onda.moveTo(0, 4);
    // Each pass adds a crest and a trough, 20 pixels in all, so 21 passes end exactly at x = 420.
    // A quadratic curve goes half way to its control point: from y = 4 towards 0 it peaks at 2,
    // and towards 8 it dips to 6. With the 1.5 pen the line therefore stays inside the 8-pixel
    // height.
    for (int x = 0; x < 420; x += 20) {
        onda.quadTo(x + 5, 0, x + 10, 4);
        onda.quadTo(x + 15, 8, x + 20, 4);
    }
    pittore.setPen(QPen(colore, 1.5));
    pittore.drawPath(onda);
    return immagine;
}

// 228: the maker's name.
QPixmap NomeProduttore()
{
    QPixmap immagine(120, 24);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::TextAntialiasing);
    QFont carattere(QStringLiteral("Verdana"), 11, QFont::Bold);
    carattere.setLetterSpacing(QFont::PercentageSpacing, 115);
    pittore.setFont(carattere);
    pittore.setPen(coloreMare);
    pittore.drawText(immagine.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LUMVANE"));
    return immagine;
}

// The label belongs to pGenitore, which deletes it. The number becomes the object name, by which
// the picture can be found.
QLabel* Immagine(QWidget* pGenitore, int nNumero, const QPixmap& immagine)
{
    auto* pEtichetta = new QLabel(pGenitore);
    pEtichetta->setObjectName(QString::number(nNumero));
    pEtichetta->setPixmap(immagine);
    return pEtichetta;
}
}  // namespace

CAboutDlg::CAboutDlg(const QString& strCartellaProgramma, QWidget* pParent)
    : QDialog(pParent), m_strCartellaProgramma(strCartellaProgramma)
{
    // A virtual call in a constructor stops at this class, so an override of caption() in a
    // derived class would not reach the title.
    setWindowTitle(caption());

    auto* pVersione = new QLabel(Versione(), this);
    QFont grassetto = pVersione->font();
    grassetto.setBold(true);
    pVersione->setFont(grassetto);

    m_pSito = new QLabel(this);
    m_pSito->setObjectName(QString::number(IDC_SITO));
    m_pSito->setTextFormat(Qt::RichText);
    // The three texts are put in by a single arg() call, so a percent sign inside the address is
    // not taken for another placeholder.
    m_pSito->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                         .arg(CSitoProduttore::PaginaIniziale(), coloreTesto.name(), CSitoProduttore::Indirizzo()));
    m_pSito->setCursor(Qt::PointingHandCursor);
    m_pSito->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated because opening external links by itself is left off; the address
    // arrives here as written in the href.
    connect(m_pSito, &QLabel::linkActivated, this,
            [](const QString& strIndirizzo) { platform::Shell::current().openPath(strIndirizzo); });

    auto* pTesti = new QVBoxLayout;
    pTesti->addStretch();
    pTesti->addWidget(pVersione);
    pTesti->addWidget(m_pSito);
    pTesti->addStretch();
    auto* pCentro = new QHBoxLayout;
    pCentro->setContentsMargins(16, 4, 16, 4);
    pCentro->addWidget(Immagine(this, 219, Marchio()));
    pCentro->addSpacing(12);
    pCentro->addLayout(pTesti, 1);

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("1"));
    // Enter presses this button unless another one has the focus.
    m_pOk->setDefault(true);
    m_pLicenza = new QPushButton(QStringLiteral("Licenza"), this);
    m_pLicenza->setObjectName(QString::number(IDC_LICENZA));
    m_pRingraziamenti = new QPushButton(QStringLiteral("Ringraziamenti"), this);
    m_pRingraziamenti->setObjectName(QString::number(IDC_RINGRAZIAMENTI));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pLicenza, &QPushButton::clicked, this, &CAboutDlg::OnLicenza);
    connect(m_pRingraziamenti, &QPushButton::clicked, this, &CAboutDlg::OnRingraziamenti);

    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->setContentsMargins(16, 0, 16, 12);
    pPulsanti->addWidget(Immagine(this, 228, NomeProduttore()));
    pPulsanti->addStretch();
    pPulsanti->addWidget(m_pLicenza);
    pPulsanti->addWidget(m_pRingraziamenti);
    pPulsanti->addWidget(m_pOk);

    auto* pLayout = new QVBoxLayout(this);
    // No outer margins, so the banner and the waves can reach the dialog's edge; the rows with
    // text and buttons bring their own.
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(6);
    pLayout->addWidget(Immagine(this, 217, Striscione()));
    pLayout->addWidget(Immagine(this, 224, Onde(coloreMare)));
    pLayout->addLayout(pCentro);
    pLayout->addWidget(Immagine(this, 225, Onde(coloreCielo)));
    pLayout->addLayout(pPulsanti);
    // The dialog keeps to the layout's size hint and the user can't resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::caption() const
{
    return QStringLiteral("Lumvane: Kerbo Vela Edition");
}

QString CAboutDlg::transcriptText() const
{
    return Versione();
}

int CAboutDlg::execInteractive()
{
    return exec();
}

// Settles the dialog without an event loop: Ok and Yes accept, any other answer rejects. accept()
// and reject() store the code that result() reads back, so the caller gets the same values as from
// exec().
int CAboutDlg::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button == platform::Answer::Ok || answer.button == platform::Answer::Yes)
        accept();
    else
        reject();
    return result();
}

void CAboutDlg::OnLicenza()
{
    ApriPagine(QStringLiteral("licenza.htm"));
}

void CAboutDlg::OnRingraziamenti()
{
    ApriPagine(QStringLiteral("ringraziamenti.htm"));
}

void CAboutDlg::ApriPagine(const QString& strPagina)
{
    // Lives on the stack although it has a parent: its destructor takes it off the parent's list
    // of children, so it is not deleted twice.
    CTestiHtml pagine(m_strCartellaProgramma, strPagina, this);
    platform::UiService::current().runDialog(pagine);
}
