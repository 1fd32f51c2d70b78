/*
 * Shows the outcome of a repair as a short summary above a scrollable list, both received as
 * finished text. The two strings are kept as members so that transcriptText can return what the
 * window shows, with a blank line between them.
 */
#include "CRapportoRiparazione.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CRapportoRiparazione::CRapportoRiparazione(const QString& strRiepilogo, const QString& strElenco, QWidget* pParent)
    : QDialog(pParent), m_strRiepilogo(strRiepilogo), m_strElenco(strElenco)
{
    setWindowTitle(caption());
    auto* pRiepilogo = new QLabel(m_strRiepilogo, this);
    pRiepilogo->setWordWrap(true);
    pRiepilogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* pElenco = new QPlainTextEdit(m_strElenco, this);
    pElenco->setReadOnly(true);
    // Each line of the list stays on one row, and a long path is reached by scrolling sideways.
    pElenco->setLineWrapMode(QPlainTextEdit::NoWrap);
    pElenco->setMinimumSize(520, 260);

    auto* pPulsanti = new QDialogButtonBox(this);
    QPushButton* pOk = pPulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    pOk->setDefault(true);
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pRiepilogo);
    // The stretch factor gives the list the extra height when the window is enlarged; the summary
    // and the button keep theirs.
    pLayout->addWidget(pElenco, 1);
    pLayout->addWidget(pPulsanti);
}

QString CRapportoRiparazione::caption() const
{
    return QStringLiteral("Ripara");
}

QString CRapportoRiparazione::transcriptText() const
{
    return m_strRiepilogo + QStringLiteral("\n\n") + m_strElenco;
}

int CRapportoRiparazione::execInteractive()
{
    return exec();
}

int CRapportoRiparazione::applyAnswer(const platform::DialogAnswer& answer)
{
    // "OK" is the only button; closing the window says the same.
    Q_UNUSED(answer);
    // Whatever the answer, the result is Accepted: the report asks for no decision.
    accept();
    return result();
}
