/*
 * Answers the password question without creating a widget. execInteractive passes a default answer
 * to applyAnswer, so both ways of running it share one path, and the caller's string changes only
 * on OK.
 */
#include "CPasswordSenzaFinestra.h"

#include "CAvvertimentoPasswordSenzaFinestra.h"

CPasswordSenzaFinestra::CPasswordSenzaFinestra(QString* pPassword) : m_pPassword(pPassword) {}

QString CPasswordSenzaFinestra::Didascalia()
{
    return QStringLiteral("Password");
}

QString CPasswordSenzaFinestra::Testo()
{
    return QStringLiteral("Inserisci la Password");
}

QString CPasswordSenzaFinestra::caption() const
{
    return Didascalia();
}

QString CPasswordSenzaFinestra::transcriptText() const
{
    return Testo();
}

int CPasswordSenzaFinestra::execInteractive()
{
    return applyAnswer(platform::DialogAnswer{});
}

int CPasswordSenzaFinestra::applyAnswer(const platform::DialogAnswer& answer)
{
    // Returning before the assignment keeps the caller's previous password when the question is
    // closed.
    if (answer.button != platform::Answer::Ok)
        return platform::DialogRejected;
    *m_pPassword = answer.text;
    if (CAvvertimentoPasswordSenzaFinestra::DaMostrare()) {
        CAvvertimentoPasswordSenzaFinestra nota;
        platform::UiService::current().runDialog(nota);
    }
    return platform::DialogAccepted;
}
