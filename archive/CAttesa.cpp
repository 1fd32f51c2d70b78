#include "CAttesa.h"

#include "IInterazioneOperazione.h"

CAttesa::CAttesa(IInterazioneOperazione& interazione) : m_interazione(interazione)
{
    m_interazione.IniziaAttesa();
}

CAttesa::~CAttesa()
{
    m_interazione.FineAttesa();
}

QString CAttesa::Didascalia()
{
    return QStringLiteral("Lumvane Kerbo : Lavori in Corso");
}
