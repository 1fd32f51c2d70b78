#include "CAvvertimentoPassword.h"

#include "CAvvertimentoPasswordSenzaFinestra.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAvvertimentoPassword::CAvvertimentoPassword(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(caption());
    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    const QStringList aRighe = CAvvertimentoPasswordSenzaFinestra::Testo().split(QLatin1Char('\n'));
    auto* pTitolo = new QLabel(aRighe.first(), this);
    QFont carattere = pTitolo->font();
    carattere.setBold(true);
    pTitolo->setFont(carattere);
    pLayout->addWidget(pTitolo, 0, Qt::AlignHCenter);
    for (const QString& strRiga : aRighe.mid(1))
        pLayout->addWidget(new QLabel(strRiga, this));

    m_pCasella = new QCheckBox(CAvvertimentoPasswordSenzaFinestra::TestoCasella(), this);
    m_pCasella->setObjectName(QStringLiteral("1055"));
    pLayout->addWidget(m_pCasella);

    auto* pPulsanti = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    pPulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &CAvvertimentoPassword::accept);
    pLayout->addWidget(pPulsanti);
}

QString CAvvertimentoPassword::caption() const
{
    return CAvvertimentoPasswordSenzaFinestra::Didascalia();
}

QString CAvvertimentoPassword::transcriptText() const
{
    return CAvvertimentoPasswordSenzaFinestra::Testo();
}

int CAvvertimentoPassword::execInteractive()
{
    return exec();
}

int CAvvertimentoPassword::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.hasCheckBox)
        m_pCasella->setChecked(answer.checkBox);
    if (answer.button == platform::Answer::Ok || answer.button == platform::Answer::Yes)
        accept();
    else
        reject();
    return result();
}

void CAvvertimentoPassword::accept()
{
    if (m_pCasella->isChecked())
        CAvvertimentoPasswordSenzaFinestra::NonMostrarePiu();
    QDialog::accept();
}
