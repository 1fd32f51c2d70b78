/*
 * Shows one HTML page in a main pane above a second, smaller pane that serves as a button bar. A
 * link clicked in the bar arrives by name in LinkBarra, which turns it into a command number for
 * Comando; that either loads another page in the main pane or closes the dialog. m_strPagina
 * follows the page on show.
 */
#include "CTestiHtml.h"

#include "CCartellaPagine.h"
#include "CHtmlCtrl.h"
#include "UnitaDialogo.h"

// The cell is the lower limit for the scale. A dialog unit is a quarter of its width and an eighth
// of its height, so 327 by 252 units come to about 490 by 409 pixels at least.
QRect CTestiHtml::Rettangolo(const QWidget& dialogo, int x, int y, int cx, int cy)
{
    // MS Sans Serif 8: a character cell of 6 by 13 pixels.
    return UnitaDialogo(dialogo.font(), 6, 13).Rettangolo(x, y, cx, cy);
}

CTestiHtml::CTestiHtml(const QString& strCartellaProgramma, const QString& strPagina, QWidget* pParent)
    : QDialog(pParent), m_strCartellaPagine(CCartellaPagine::Cartella(strCartellaProgramma, QStringLiteral("pages"))),
      m_strPagina(strPagina)
{
    setWindowTitle(caption());
    setFixedSize(Rettangolo(*this, 0, 0, 327, 252).size());

    m_pPannello = new CHtmlCtrl(this);
    m_pPannello->setObjectName(QString::number(IDC_PANNELLO));
    m_pPannello->setGeometry(Rettangolo(*this, 4, 4, 319, 209));
    m_pPannello->setFrameShape(QFrame::StyledPanel);

    m_pBarra = new CHtmlCtrl(this);
    m_pBarra->setObjectName(QString::number(IDC_BARRA));
    m_pBarra->setGeometry(Rettangolo(*this, 4, 216, 319, 33));
    m_pBarra->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBarra->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_pBarra, &CHtmlCtrl::linkApp, this, &CTestiHtml::LinkBarra);

    // File names are appended directly, so m_strCartellaPagine must end with a separator.
    m_pBarra->Naviga(m_strCartellaPagine + QStringLiteral("tastiabout.htm"));
    m_pPannello->Naviga(m_strCartellaPagine + m_strPagina);
}

QString CTestiHtml::caption() const
{
    return QStringLiteral("Lumvane Kerbo");
}

QString CTestiHtml::transcriptText() const
{
    return m_strPagina;
}

int CTestiHtml::execInteractive()
{
    return exec();
}

int CTestiHtml::applyAnswer(const platform::DialogAnswer& answer)
{
    // The pages only close; any answer closes them.
    (void)answer;
    // Sets the result to Rejected, which the next line hands back.
    reject();
    return result();
}

void CTestiHtml::LinkBarra(const QString& strNome)
{
    if (strNome == QLatin1String("licenza"))
        Comando(ID_LICENZA);
    else if (strNome == QLatin1String("ringraziamenti"))
        Comando(ID_RINGRAZIAMENTI);
    else if (strNome == QLatin1String("esci"))
        Comando(ID_ANNULLA);
}

void CTestiHtml::Comando(int nComando)
{
    switch (nComando) {
    case ID_LICENZA:
        // Kept in step with the pane, since transcriptText returns it.
        m_strPagina = QStringLiteral("licenza.htm");
        m_pPannello->Naviga(m_strCartellaPagine + m_strPagina);
        break;
    case ID_RINGRAZIAMENTI:
        m_strPagina = QStringLiteral("ringraziamenti.htm");
        m_pPannello->Naviga(m_strCartellaPagine + m_strPagina);
        break;
    case ID_ANNULLA:
        reject();
        break;
    default:
        break;
    }
}
