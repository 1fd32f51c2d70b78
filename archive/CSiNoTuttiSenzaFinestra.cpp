/*
 * Puts the overwrite question to the dialog service without building a widget. Static functions
 * compose the text and map an answer to a mode, so they can be used without an object; applyAnswer
 * stores that mode through the caller's pointer, which must outlive the question.
 */
#include "CSiNoTuttiSenzaFinestra.h"

#include "Testi.h"

CSiNoTuttiSenzaFinestra::CSiNoTuttiSenzaFinestra(const QString& strPercorso, Sovrascrittura* pModo)
    : m_strPercorso(strPercorso), m_pModo(pModo)
{
}

Sovrascrittura CSiNoTuttiSenzaFinestra::ChiediSovrascrittura(const QString& strPercorso)
{
    // Holds No until an answer is applied, so the file is kept if none comes.
    Sovrascrittura modo = Sovrascrittura::No;
    CSiNoTuttiSenzaFinestra domanda(strPercorso, &modo);
    platform::UiService::current().runDialog(domanda);
    return modo;
}

QString CSiNoTuttiSenzaFinestra::Didascalia()
{
    return QStringLiteral("Attenzione !");
}

QString CSiNoTuttiSenzaFinestra::Nome(const QString& strPercorso)
{
    return strPercorso + QLatin1Char('\n');
}

QString CSiNoTuttiSenzaFinestra::Domanda()
{
    return Stringa(Testo::DomandaSovrascrivere);
}

Sovrascrittura CSiNoTuttiSenzaFinestra::Modo(const platform::DialogAnswer& risposta)
{
    switch (risposta.button) {
    case platform::Answer::Ok:
    case platform::Answer::Yes:
        return Sovrascrittura::Si;
    case platform::Answer::YesToAll:
        return Sovrascrittura::SiTutti;
    case platform::Answer::NoToAll:
        return Sovrascrittura::NoNessuno;
    // No and Cancel leave the switch for the shared return below, as would a value that has no
    // case.
    case platform::Answer::No:
    case platform::Answer::Cancel:
        break;
    }
    return Sovrascrittura::No;
}

QString CSiNoTuttiSenzaFinestra::caption() const
{
    return Didascalia();
}

QString CSiNoTuttiSenzaFinestra::transcriptText() const
{
    return Nome(m_strPercorso) + Domanda();
}

int CSiNoTuttiSenzaFinestra::execInteractive()
{
    // Nobody can click here, so a default answer takes the same path as a supplied one and a mode
    // is stored either way.
    return applyAnswer(platform::DialogAnswer{});
}

int CSiNoTuttiSenzaFinestra::applyAnswer(const platform::DialogAnswer& answer)
{
    *m_pModo = Modo(answer);
    return static_cast<int>(*m_pModo);
}
