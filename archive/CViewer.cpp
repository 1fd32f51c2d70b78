/*
 * Shows the text of one file read-only and carries the chosen font from one viewing to the next.
 * The constructor builds the controls, applies the stored format and then loads the file, up to a
 * size limit. Font changes only the text control; Esci writes the format back, so closing without
 * it leaves the stored one as it was. The colour and the offset are kept in members beside the
 * control's font, and Formato joins the three again.
 */
#include "CViewer.h"

#include "CDialogoFont.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const etichettaNome = "Nome del File :";
// More text than this makes the text control unusable; the viewer shows the beginning.
constexpr qint64 limiteTesto = 16 * 1024 * 1024;
constexpr qint64 dimensioneBlocco = 65536;

// Text files come as UTF-8 or in a single-byte code page; the latter read as Latin-1.
QString Decodifica(const QByteArray& dati)
{
    // Invalid UTF-8 sets the error flag, which decides the fallback: the bytes C3 A9 decode as one
    // "é", while a lone E9 is an error and reads as "é" in Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString strTesto = utf8(dati);
    if (!utf8.hasError())
        return strTesto;
    return QString::fromLatin1(dati);
}

}  // namespace

// Customizing the window hints and asking only for the title leaves out the close box.
CViewer::CViewer(const QString& strPercorso, const QString& strNome, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_strPercorso(strPercorso),
      m_strNome(strNome)
{
    setWindowTitle(caption());

    m_pTesto = new QTextEdit(this);
    m_pTesto->setObjectName(QStringLiteral("1018"));
    m_pTesto->setReadOnly(true);
    m_pTesto->setAcceptRichText(false);
    m_pTesto->setLineWrapMode(QTextEdit::NoWrap);

    auto* pNome = new QLabel(m_strNome, this);
    pNome->setObjectName(QStringLiteral("1019"));
    auto* pRigaNome = new QHBoxLayout;
    pRigaNome->addWidget(new QLabel(QString::fromUtf8(etichettaNome), this));
    pRigaNome->addWidget(pNome, 1);

    auto* pEsci = new QPushButton(QStringLiteral("Esci"), this);
    pEsci->setObjectName(QStringLiteral("1"));
    pEsci->setDefault(true);
    auto* pFont = new QPushButton(QStringLiteral("Font"), this);
    pFont->setObjectName(QStringLiteral("2"));
    auto* pCopia = new QPushButton(QStringLiteral("Copia"), this);
    pCopia->setObjectName(QStringLiteral("3"));
    connect(pEsci, &QPushButton::clicked, this, &CViewer::Esci);
    connect(pFont, &QPushButton::clicked, this, &CViewer::Font);
    connect(pCopia, &QPushButton::clicked, this, &CViewer::Copia);
    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addWidget(pEsci);
    pPulsanti->addWidget(pFont);
    pPulsanti->addWidget(pCopia);
    pPulsanti->addStretch();

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRigaNome);
    pLayout->addWidget(m_pTesto, 1);
    pLayout->addLayout(pPulsanti);
    resize(640, 480);

    const CFormatoCarattere formato = CFormatoCarattere::Leggi();
    // An empty face name means there is no format to apply, and the control keeps its default
    // font.
    if (!formato.szFaceName.isEmpty())
        ApplicaFormato(formato);
    Carica();
}

void CViewer::Carica()
{
    QFile file(m_strPercorso);
    // A file that can't be opened leaves the viewer empty, without a message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray dati;
    while (!file.atEnd() && dati.size() < limiteTesto) {
        // The last block is cut to what remains below the limit, so the data never exceed 16777216
        // bytes, which is 256 full blocks.
        const QByteArray blocco = file.read(std::min<qint64>(dimensioneBlocco, limiteTesto - dati.size()));
        // An empty block before the end means the read failed; stopping here avoids an endless
        // loop and shows what was read so far.
        if (blocco.isEmpty())
            break;
        dati += blocco;
    }
    m_pTesto->setPlainText(Decodifica(dati));
}

void CViewer::ApplicaFormato(const CFormatoCarattere& formato)
{
    m_pTesto->setFont(formato.Font(m_pTesto->font()));
    // The offset has no effect on the display; it is kept so that Formato can return it unchanged.
    m_nOffset = formato.yOffset;
    m_colore = formato.Colore();
    if (m_colore.isValid()) {
        QPalette tavolozza = m_pTesto->palette();
        tavolozza.setColor(QPalette::Text, m_colore);
        m_pTesto->setPalette(tavolozza);
    }
}

QString CViewer::Testo() const
{
    return m_pTesto->toPlainText();
}

CFormatoCarattere CViewer::Formato() const
{
    CFormatoCarattere formato = CFormatoCarattere::DaFont(m_pTesto->font(), m_colore);
    formato.yOffset = m_nOffset;
    return formato;
}

QString CViewer::caption() const
{
    return QStringLiteral("Viewer di Lumvane Kerbo");
}

QString CViewer::transcriptText() const
{
    return QString::fromUtf8(etichettaNome) + QLatin1Char(' ') + m_strNome;
}

int CViewer::execInteractive()
{
    return exec();
}

int CViewer::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button == platform::Answer::Ok || answer.button == platform::Answer::Yes) {
        Esci();
        return result();
    }
    // A chosen font runs the viewer again for the next answer.
    if (Font())
        return platform::UiService::current().runDialog(*this);
    // The base version is named because this class's own reject opens the font dialog instead of
    // closing.
    QDialog::reject();
    return result();
}

// Qt calls this for Escape. The base class isn't called, so the viewer stays open whatever the
// font dialog returns.
void CViewer::reject()
{
    Font();
}

void CViewer::Esci()
{
    // Written before the dialog closes, from the control's current font, so a change made through
    // Font is included.
    Formato().Scrivi();
    accept();
}

// A cancelled dialog leaves the font alone. A chosen one replaces only the font; colour and offset
// stay.
bool CViewer::Font()
{
    CDialogoFont dialogo(m_pTesto->font(), this);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;
    m_pTesto->setFont(dialogo.Scelto());
    return true;
}

void CViewer::Copia()
{
    // The control copies only its selection, so everything is selected first, and it stays
    // selected afterwards.
    m_pTesto->selectAll();
    m_pTesto->copy();
}
