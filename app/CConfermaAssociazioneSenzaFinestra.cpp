/*
 * Puts the association question without creating a widget. Chiedi builds the question on the stack
 * and hands it to the current UI service; whether that calls execInteractive or applyAnswer, the
 * outcome is written in applyAnswer, through the caller's pointers.
 */
#include "CConfermaAssociazioneSenzaFinestra.h"

namespace {
// The same wording stands in CConfermaAssociazione.cpp; change both together, or the two questions
// differ.
const char* const riga1 = "Vuoi associare gli  Zip a Lumvane Kerbo in modo";
const char* const riga2 = "che vengano aperti automaticamente ?";
const char* const riga3 = "(Scelta consigliata)";
const char* const testoCasella = "Non mostrare questo messaggio al prossimo avvio";
}  // namespace

CConfermaAssociazioneSenzaFinestra::CConfermaAssociazioneSenzaFinestra(platform::Answer* pRisposta, bool* pNonMostrare)
    : m_pRisposta(pRisposta), m_pNonMostrare(pNonMostrare)
{
}

void CConfermaAssociazioneSenzaFinestra::Chiedi(platform::Answer* pRisposta, bool* pNonMostrare)
{
    CConfermaAssociazioneSenzaFinestra domanda(pRisposta, pNonMostrare);
    // The result code can be dropped because the answer has already been stored through pRisposta.
    platform::UiService::current().runDialog(domanda);
}

QString CConfermaAssociazioneSenzaFinestra::Didascalia()
{
    return QStringLiteral("Associazione degli Zip");
}

QString CConfermaAssociazioneSenzaFinestra::Testo()
{
    return QString::fromUtf8(riga1) + QLatin1Char('\n') + QString::fromUtf8(riga2) + QLatin1Char('\n') +
           QString::fromUtf8(riga3);
}

QString CConfermaAssociazioneSenzaFinestra::TestoCasella()
{
    return QString::fromUtf8(testoCasella);
}

QString CConfermaAssociazioneSenzaFinestra::caption() const
{
    return Didascalia();
}

QString CConfermaAssociazioneSenzaFinestra::transcriptText() const
{
    return Testo();
}

int CConfermaAssociazioneSenzaFinestra::execInteractive()
{
    // Relies on a default DialogAnswer holding neither Yes nor Ok as its button, which makes the
    // answer No.
    return applyAnswer(platform::DialogAnswer{});
}

int CConfermaAssociazioneSenzaFinestra::applyAnswer(const platform::DialogAnswer& answer)
{
    *m_pNonMostrare = answer.hasCheckBox && answer.checkBox;
    const bool bSi = answer.button == platform::Answer::Yes || answer.button == platform::Answer::Ok;
    *m_pRisposta = bSi ? platform::Answer::Yes : platform::Answer::No;
    return bSi ? platform::DialogAccepted : platform::DialogRejected;
}
