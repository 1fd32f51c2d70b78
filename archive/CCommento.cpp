/*
 * A modal dialog for editing a comment as plain text, usable by a person or by a prepared answer.
 * Both ways end in the same accept or reject, so the caller reads the result and then the text in
 * the same manner. The text lives in the edit field alone, and nothing is stored outside the
 * dialog.
 */
#include "CCommento.h"

#include "Testi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Shared by the dialog's label and the transcript, so the two wordings stay equal.
const char* const etichettaSoggetto = "Stai commentando:";
// How long the help balloon stays, as the other balloons of the program.
constexpr int durataGuidaMs = 3000;
}  // namespace

CCommento::CCommento(const QString& strSoggetto, const QString& strTesto, QWidget* pParent)
    : QDialog(pParent), m_strSoggetto(strSoggetto)
{
    // A virtual call inside a constructor reaches this class's version, not one from a derived
    // class.
    setWindowTitle(caption());

    m_pTesto = new QTextEdit(this);
    // Pasted formatting is dropped, as the comment is read back as plain text.
    m_pTesto->setAcceptRichText(false);
    // Tab goes on to the buttons, as in every other field of a dialog.
    m_pTesto->setTabChangesFocus(true);
    m_pTesto->setPlainText(strTesto);

    auto* pSoggetto = new QHBoxLayout;
    pSoggetto->addWidget(new QLabel(QString::fromUtf8(etichettaSoggetto), this));
    pSoggetto->addWidget(new QLabel(m_strSoggetto, this), 1);

    auto* pSalva = new QPushButton(QStringLiteral("Salva"), this);
    auto* pAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    auto* pGuida = new QPushButton(QStringLiteral("Guida"), this);
    // Enter inside the text field still starts a new line; the default button reacts to it when
    // the focus is elsewhere.
    pSalva->setDefault(true);
    connect(pSalva, &QPushButton::clicked, this, &CCommento::Salva);
    connect(pAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pGuida, &QPushButton::clicked, this, &CCommento::Guida);
    auto* pPulsanti = new QHBoxLayout;
    pPulsanti->addWidget(pGuida);
    pPulsanti->addStretch();
    pPulsanti->addWidget(pSalva);
    pPulsanti->addWidget(pAnnulla);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pSoggetto);
    pLayout->addWidget(m_pTesto, 1);
    pLayout->addLayout(pPulsanti);
}

QString CCommento::caption() const
{
    return QStringLiteral("Aggiungi un Commento");
}

QString CCommento::transcriptText() const
{
    return QString::fromUtf8(etichettaSoggetto) + QLatin1Char(' ') + m_strSoggetto;
}

int CCommento::execInteractive()
{
    return exec();
}

// Plays a prepared answer without showing the dialog. An answer without text keeps the initial
// comment, Ok and Yes save, and any other button cancels. The code returned is the one accept or
// reject has just set.
int CCommento::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.hasText)
        m_pTesto->setPlainText(answer.text);
    if (answer.button == platform::Answer::Ok || answer.button == platform::Answer::Yes)
        Salva();
    else
        reject();
    return result();
}

QString CCommento::Testo() const
{
    // The lines in order, each line break kept as "\n".
    return m_pTesto->toPlainText();
}

void CCommento::Salva()
{
    accept();
}

void CCommento::Guida()
{
    // The balloon is anchored at the dialog's top right corner, converted to screen coordinates.
    QToolTip::showText(mapToGlobal(QPoint(width(), 0)), Stringa(Testo::GuidaCommento), this, QRect(), durataGuidaMs);
}
