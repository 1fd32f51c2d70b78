/*
 * Shows the note about the remembered password and lets the person switch it off. Neither the
 * constructor nor execInteractive looks at the setting, so DaMostrare has to be asked beforehand.
 * The OK button and an affirmative prepared answer both end in accept, the one place that writes
 * the setting.
 */
#include "CAvvertimentoPassword.h"

#include "ProfileStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const titolo = "ATTENZIONE !";
// The accented letters are stored as UTF-8, so each use has to go through fromUtf8.
const char* const righe[] = {
    "La password inserita rimarrà memorizzata fino al",
    "prossimo riavvio. Nel caso risultasse sbagliata o",
    "dovesse essere usata per un altro file potrà essere",
    "cambiata dal menù Opzioni->Password.",
};
const char* const testoCasella = "Non ripetere più questo messaggio";

const QString sezione = QStringLiteral("Impostazioni");
const QString voce = QStringLiteral("AvvertimentoPassword");
}  // namespace

CAvvertimentoPassword::CAvvertimentoPassword(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(caption());
    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* pTitolo = new QLabel(QString::fromUtf8(titolo), this);
    QFont carattere = pTitolo->font();
    carattere.setBold(true);
    pTitolo->setFont(carattere);
    pLayout->addWidget(pTitolo, 0, Qt::AlignHCenter);
    for (const char* riga : righe)
        pLayout->addWidget(new QLabel(QString::fromUtf8(riga), this));

    m_pCasella = new QCheckBox(QString::fromUtf8(testoCasella), this);
    m_pCasella->setObjectName(QStringLiteral("1055"));
    pLayout->addWidget(m_pCasella);

    auto* pPulsanti = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    pPulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &CAvvertimentoPassword::accept);
    pLayout->addWidget(pPulsanti);
}

bool CAvvertimentoPassword::DaMostrare()
{
    // A stored 1 is the one value that shows the note: a missing entry reads as 0, the same value
    // accept writes to turn it off.
    return platform::ProfileStore().getProfileInt(sezione, voce, 0) == 1;
}

QString CAvvertimentoPassword::caption() const
{
    return QStringLiteral("Note sulla Password");
}

QString CAvvertimentoPassword::Testo()
{
    QString strTesto = QString::fromUtf8(titolo);
    for (const char* riga : righe)
        strTesto += QLatin1Char('\n') + QString::fromUtf8(riga);
    return strTesto;
}

QString CAvvertimentoPassword::transcriptText() const
{
    return Testo();
}

int CAvvertimentoPassword::execInteractive()
{
    return exec();
}

int CAvvertimentoPassword::applyAnswer(const platform::DialogAnswer& answer)
{
    // The box is set before the button is applied because accept reads it; in the other order a
    // ticked box would not be saved.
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
    // An unticked box leaves the setting untouched. Escape goes through reject instead, so a tick
    // made before it is dropped.
    if (m_pCasella->isChecked())
        platform::ProfileStore().writeProfileInt(sezione, voce, 0);
    QDialog::accept();
}
