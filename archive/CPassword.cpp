/*
 * Shows two masked fields and hands the password over only when they hold the same text. A click
 * on OK reaches Conferma through accept, while an answer given by program reaches it through
 * applyAnswer, so both pass the same comparison. Conferma writes the caller's string, shows the
 * password note if it is due and then closes the dialog. Cancelling leaves the caller's string
 * untouched.
 */
#include "CPassword.h"

#include "CAvvertimentoPassword.h"
#include "Testi.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const gruppo = "Inserisci la Password";
}

// The pointer is kept, not owned, and is written through when OK succeeds, so the caller's string
// must outlive the dialog.
CPassword::CPassword(QString* pPassword, QWidget* pParent) : QDialog(pParent), m_pPassword(pPassword)
{
    setWindowTitle(caption());
    auto* pGruppo = new QGroupBox(QString::fromUtf8(gruppo), this);
    m_pPasswordCampo = new QLineEdit(pGruppo);
    m_pPasswordCampo->setObjectName(QStringLiteral("1027"));
    m_pPasswordCampo->setEchoMode(QLineEdit::Password);
    m_pConferma = new QLineEdit(pGruppo);
    m_pConferma->setObjectName(QStringLiteral("1028"));
    m_pConferma->setEchoMode(QLineEdit::Password);
    auto* pCampi = new QFormLayout(pGruppo);
    pCampi->addRow(QStringLiteral("Password"), m_pPasswordCampo);
    pCampi->addRow(QStringLiteral("Conferma"), m_pConferma);

    auto* pPulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pPulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pPulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    // Connected to the override, not to QDialog::accept, which would close the dialog without
    // comparing the fields.
    connect(pPulsanti, &QDialogButtonBox::accepted, this, &CPassword::accept);
    connect(pPulsanti, &QDialogButtonBox::rejected, this, &CPassword::reject);

    auto* pLayout = new QVBoxLayout(this);
    // Of a size of its own: window managers then draw no resize handle under its buttons.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->addWidget(pGruppo);
    pLayout->addWidget(pPulsanti);
}

QString CPassword::caption() const
{
    return QStringLiteral("Password");
}

QString CPassword::transcriptText() const
{
    return QString::fromUtf8(gruppo);
}

int CPassword::execInteractive()
{
    return exec();
}

int CPassword::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok) {
        reject();
        return result();
    }
    // One answer fills both fields, so they match. An answer without text leaves the fields as
    // they are and compares their present contents.
    if (answer.hasText) {
        m_pPasswordCampo->setText(answer.text);
        m_pConferma->setText(answer.text);
    }
    // A refused OK leaves the dialog open for the next answer.
    if (!Conferma())
        return platform::UiService::current().runDialog(*this);
    return result();
}

void CPassword::accept()
{
    Conferma();
}

// Two empty fields are equal, so an empty password is accepted.
bool CPassword::Conferma()
{
    if (m_pPasswordCampo->text() != m_pConferma->text()) {
        platform::UiService::current().messageBox(platform::MessageIcon::Warning, Stringa(Testo::TitoloPasswordDiverse),
                                                  Stringa(Testo::PasswordDiverse));
        return false;
    }
    *m_pPassword = m_pPasswordCampo->text();
    if (CAvvertimentoPassword::DaMostrare()) {
        CAvvertimentoPassword nota(this);
        platform::UiService::current().runDialog(nota);
    }
    // The base version is called by name: accept() here would come back to Conferma without end.
    QDialog::accept();
    return true;
}
