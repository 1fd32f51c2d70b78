/*
 * Shows the association question as a fixed-size dialog and writes the outcome through the two
 * pointers given by the caller, which must stay valid until the dialog has ended. A click on a
 * button and an answer supplied by applyAnswer both end in Rispondi, which stores the values and
 * sets the dialog result. Closing the window bypasses Rispondi, so execInteractive prepares for
 * that case before it starts the event loop.
 */
#include "CConfermaAssociazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Plain UTF-8 bytes, hence the fromUtf8 wherever they become text.
const char* const riga1 = "Vuoi associare gli  Zip a Lumvane Kerbo in modo";
const char* const riga2 = "che vengano aperti automaticamente ?";
const char* const riga3 = "(Scelta consigliata)";
const char* const testoCasella = "Non mostrare questo messaggio al prossimo avvio";
}  // namespace

CConfermaAssociazione::CConfermaAssociazione(platform::Answer* pRisposta, bool* pNonMostrare, QWidget* pParent)
    : QDialog(pParent), m_pRisposta(pRisposta), m_pNonMostrare(pNonMostrare)
{
    setWindowTitle(caption());
    auto* pIcona = new QLabel(this);
    const QIcon icona = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_MessageBoxQuestion)
                                                            : QApplication::windowIcon();
    pIcona->setPixmap(icona.pixmap(32, 32));
    pIcona->setAlignment(Qt::AlignTop);

    auto* pTesti = new QVBoxLayout;
    for (const char* riga : {riga1, riga2})
        pTesti->addWidget(new QLabel(QString::fromUtf8(riga), this));
    pTesti->addWidget(new QLabel(QString::fromUtf8(riga3), this), 0, Qt::AlignHCenter);

    auto* pSi = new QPushButton(QStringLiteral("Sì"), this);
    auto* pNo = new QPushButton(QStringLiteral("No"), this);
    // Return answers Yes unless the other button has the focus; Escape answers No.
    pSi->setDefault(true);
    connect(pSi, &QPushButton::clicked, this, [this] { Rispondi(platform::Answer::Yes); });
    connect(pNo, &QPushButton::clicked, this, [this] { Rispondi(platform::Answer::No); });
    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addStretch();
    pPulsanti->addWidget(pSi);
    pPulsanti->addWidget(pNo);
    pPulsanti->addStretch();

    m_pCasella = new QCheckBox(QString::fromUtf8(testoCasella), this);
    m_pCasella->setChecked(false);

    auto* pAlto = new QHBoxLayout;
    pAlto->addWidget(pIcona);
    pAlto->addLayout(pTesti, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pAlto);
    pLayout->addLayout(pPulsanti);
    pLayout->addWidget(m_pCasella);
    // A question, not a window to resize: window managers then draw no resize handle under it.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CConfermaAssociazione::caption() const
{
    return QStringLiteral("Associazione degli Zip");
}

QString CConfermaAssociazione::Testo()
{
    // Joins the same constants the labels use, so the transcript carries the wording of the
    // window.
    return QString::fromUtf8(riga1) + QLatin1Char('\n') + QString::fromUtf8(riga2) + QLatin1Char('\n') +
           QString::fromUtf8(riga3);
}

QString CConfermaAssociazione::transcriptText() const
{
    return Testo();
}

int CConfermaAssociazione::execInteractive()
{
    // Closing the dialog answers No.
    *m_pRisposta = platform::Answer::No;
    *m_pNonMostrare = false;
    // Escape and the close button reach reject() without Rispondi, so the box is read here;
    // otherwise its tick would be lost. After a click on No this stores the same state a second
    // time.
    connect(this, &QDialog::rejected, this, [this] { *m_pNonMostrare = m_pCasella->isChecked(); });
    return exec();
}

int CConfermaAssociazione::applyAnswer(const platform::DialogAnswer& answer)
{
    // An answer that says nothing about the box leaves it as the constructor set it, unticked.
    if (answer.hasCheckBox)
        m_pCasella->setChecked(answer.checkBox);
    // Ok counts as Yes, and every other button value becomes No.
    const bool bSi = answer.button == platform::Answer::Yes || answer.button == platform::Answer::Ok;
    Rispondi(bSi ? platform::Answer::Yes : platform::Answer::No);
    // accept() and reject() set the result even on a dialog that was never shown, so this is
    // Accepted for Yes and Rejected for No.
    return result();
}

void CConfermaAssociazione::Rispondi(platform::Answer risposta)
{
    *m_pNonMostrare = m_pCasella->isChecked();
    *m_pRisposta = risposta;
    if (risposta == platform::Answer::Yes)
        accept();
    else
        reject();
}
