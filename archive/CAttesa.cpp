/*
 * Brackets an operation between IniziaAttesa and FineAttesa; the count rises before the first and
 * falls after the second, so InCorso covers both calls.
 */
#include "CAttesa.h"

#include "IInterazioneOperazione.h"

CAttesa::CAttesa(IInterazioneOperazione& interazione) : m_interazione(interazione)
{
    ++s_nAttive;
    m_interazione.IniziaAttesa();
}

CAttesa::~CAttesa()
{
    m_interazione.FineAttesa();
    --s_nAttive;
}

QString CAttesa::Didascalia()
{
    return QStringLiteral("Lumvane Kerbo : Lavori in Corso");
}
