/*
 * Asks for the archive's password and keeps it until the caller takes it. Chiedi hands the
 * question to the UI service, which has it answered through execInteractive or applyAnswer; both
 * store the text only when they return Accepted.
 */
#include "CPasswordAutoestro.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>

QString CPasswordAutoestro::caption() const
{
    return QStringLiteral("Password");
}

QString CPasswordAutoestro::transcriptText() const
{
    return QStringLiteral("Lo Zip è protetto da una password. Inserisci la password :");
}

int CPasswordAutoestro::execInteractive()
{
    bool bAccettata = false;
    const QString strPassword =
        QInputDialog::getText(nullptr, caption(), transcriptText(), QLineEdit::Password, QString(), &bAccettata);
    // The flag tells a cancelled question from an empty line that was confirmed.
    if (!bAccettata)
        return QDialog::Rejected;
    m_strPassword = strPassword;
    return QDialog::Accepted;
}

int CPasswordAutoestro::applyAnswer(const platform::DialogAnswer& answer)
{
    if (answer.button != platform::Answer::Ok)
        return QDialog::Rejected;
    m_strPassword = answer.text;
    return QDialog::Accepted;
}

QString CPasswordAutoestro::Chiedi()
{
    CPasswordAutoestro domanda;
    // To the caller a cancelled question and a confirmed empty password look the same: both give
    // an empty string.
    if (platform::UiService::current().runDialog(domanda) != QDialog::Accepted)
        return {};
    return domanda.Password();
}
